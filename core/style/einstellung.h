#pragma once
#include <cstdint>
#include <string>

namespace tf {

// The page style record. Field order is the order of the settings file.
struct Einstellung {
    std::string Name;
    std::int16_t BibLink = 0;
    std::int16_t BibAusricht = 0;
    std::string BibQuelle;
    std::int16_t BibFenster = 0;
    std::string BibUebers;
    std::int16_t Frei1 = 0;
    std::int16_t SbGrund = 0;
    std::int16_t Sb3DLinie1 = 0;
    std::int16_t SbPfeil = 0;
    std::int16_t Sb3DLinie4 = 0;
    std::int16_t SbFace = 0;
    std::int16_t Sb3DLinie2 = 0;
    std::int16_t Sb3DLinie3 = 0;
    std::int16_t SbHintergrund = 0;
    std::int16_t Schriftfamilie = 0;
    std::int16_t Schriftfarbe = 0;
    std::int16_t SchriftGross = 0;
    std::int16_t Hintergrundfarbe = 0;
    std::int16_t TextAusricht = 0;
    std::int16_t LeerVorLosung = 0;
    std::int16_t LeerVorLehrtext = 0;
    std::int16_t LeerNachLehrtext = 0;
    std::int16_t TitelSchriftfarbe = 0;
    std::int16_t Titel1Farbe = 0;
    std::int16_t Titel2Farbe = 0;
    std::int16_t ZeileKalender = 0;
    std::int16_t ZeileTagZurueck = 0;
    std::int16_t Druckformat = 0;
    std::int16_t Pfeilfarbe = 0;
    std::int16_t KalZeile1 = 0;
    std::int16_t KalZeile2 = 0;
    std::int16_t Linkfarbe = 0;
    std::int16_t LinkAusricht = 0;
    std::int16_t StartseiteLink = 0;
    std::string Startseite;
    std::int16_t StartseiteFenster = 0;
    std::int16_t FramesetNachladen = 0;
    std::string Frameset;

    bool operator==(const Einstellung&) const = default;
};

// Every field but Frei1 to its standard value; Name becomes empty.
void StandardwerteSetzen(Einstellung& e);

// A record with the standard values (Frei1 = 0).
Einstellung StandardEinstellung();

// Repair after loading: values outside the accepted sets are replaced, texts trimmed.
// Name is left alone; callers handle it (current record: emptied; preset: trimmed).
void EinstellungReparieren(Einstellung& e);

} // namespace tf

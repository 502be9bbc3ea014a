#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/zeichensatz.h" // OhneRandLeerzeichen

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

// A consequence between two switches: when `Feld` holds `Wert`, `Folge` must hold
// `Folgewert`. A user change of `Feld` to `Wert` sets `Folge`; loading repairs a record that
// breaks it.
struct Folgeregel {
    std::int16_t Einstellung::*Feld;
    std::int16_t Wert;
    std::int16_t Einstellung::*Folge;
    std::int16_t Folgewert;
};

// The one table of such consequences: print pages need the first title row, so clearing
// "Mit Zeile "Zum Kalender"" also clears "Mit Druckformatseiten".
inline constexpr Folgeregel kFolgeregeln[] = {
    {&Einstellung::ZeileKalender, 0, &Einstellung::Druckformat, 0},
};

// Every field but Frei1 to its standard value; Name becomes empty.
void StandardwerteSetzen(Einstellung& e);

// A record with the standard values (Frei1 = 0).
Einstellung StandardEinstellung();

// Repair after loading: values outside the accepted sets are replaced, texts trimmed, the
// consequences of kFolgeregeln applied.
// Name is left alone; callers handle it (current record: emptied; preset: trimmed).
void EinstellungReparieren(Einstellung& e);

// How a field is reset and repaired.
enum class Feldregel : std::uint8_t {
    Name,       // reset to empty; repair leaves it to the caller
    Reserviert, // Frei1: neither reset nor repaired
    Bereich,    // kept within Min..Max, otherwise Ersatz
    Pfeil,      // kept when 1 or 9, otherwise Ersatz
    Text,       // trimmed of spaces; blank becomes StandardText
};

// One field of Einstellung. Exactly one of Text and Zahl is set.
struct EinstellungFeld {
    std::string_view Name;
    std::string Einstellung::*Text = nullptr;
    std::int16_t Einstellung::*Zahl = nullptr;
    Feldregel Regel = Feldregel::Bereich;
    std::string_view StandardText; // strings
    std::int16_t Standard = 0;     // integers
    std::int16_t Min = 0;          // accepted range (Bereich)
    std::int16_t Max = 0;
    std::int16_t Ersatz = 0; // replacement for a value outside the accepted set
};

// The 39 fields in declared order; drives reset, repair, the settings file and printing.
std::span<const EinstellungFeld> EinstellungFelder();

// The field's value as text: strings unchanged (UTF-8), integers in decimal.
std::string FeldwertText(const Einstellung& e, const EinstellungFeld& f);

// Names of the fields in which a and b differ, in declared order.
std::vector<std::string_view> AbweichendeFelder(const Einstellung& a, const Einstellung& b);

// True when every field but Name is within its accepted values, the four texts are trimmed
// and not empty, and Druckformat is 1 only while ZeileKalender is 1.
bool EinstellungGueltig(const Einstellung& e);

} // namespace tf

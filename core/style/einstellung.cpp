/*
 * Describes each field of Einstellung once, as a name, a member pointer and a rule, and runs
 * reset, repair, validation, comparison and printing as loops over that one table. Fields are
 * reached through member pointers, Text for strings and Zahl for integers. Adding a field
 * therefore means a struct member plus a table entry in the same position. Repair and validation
 * apply the field rules first and kFolgeregeln afterwards.
 */
#include "core/style/einstellung.h"

#include <array>

namespace tf {
namespace {

using E = Einstellung;

// Builds a descriptor; Min, Max and Ersatz default to 0 and are only read by ZahlZulaessig for the
// Bereich and Pfeil rules.
constexpr EinstellungFeld Feld(std::string_view name, std::string E::*text, std::int16_t E::*zahl,
                               Feldregel regel, std::string_view standardText,
                               std::int16_t standard = 0, std::int16_t min = 0,
                               std::int16_t max = 0, std::int16_t ersatz = 0) {
    EinstellungFeld f{};
    f.Name = name;
    f.Text = text;
    f.Zahl = zahl;
    f.Regel = regel;
    f.StandardText = standardText;
    f.Standard = standard;
    f.Min = min;
    f.Max = max;
    f.Ersatz = ersatz;
    return f;
}

// String: trimmed; blank becomes the standard text.
constexpr EinstellungFeld TextFeld(std::string_view name, std::string E::*text,
                                   std::string_view standard) {
    return Feld(name, text, nullptr, Feldregel::Text, standard);
}

// Integer kept within min..max, otherwise `ersatz`.
constexpr EinstellungFeld ZahlFeld(std::string_view name, std::int16_t E::*zahl,
                                   std::int16_t standard, std::int16_t min, std::int16_t max,
                                   std::int16_t ersatz) {
    return Feld(name, nullptr, zahl, Feldregel::Bereich, {}, standard, min, max, ersatz);
}

// Check box: 0 or 1, anything else becomes 0.
constexpr EinstellungFeld Schalter(std::string_view name, std::int16_t E::*zahl,
                                   std::int16_t standard) {
    return ZahlFeld(name, zahl, standard, 0, 1, 0);
}

// Colour index 1..140; out of range becomes the standard colour.
constexpr EinstellungFeld Farbe(std::string_view name, std::int16_t E::*zahl,
                                std::int16_t standard) {
    // For a colour the replacement equals the standard, so Hintergrundfarbe holding 0 or 141
    // repairs to 9, while a Schalter repairs to 0 whatever its standard.
    return ZahlFeld(name, zahl, standard, 1, 140, standard);
}

// Scrollbar colour: 0 (standard colour) or 1..140, otherwise 0.
constexpr EinstellungFeld Rollbalken(std::string_view name, std::int16_t E::*zahl) {
    return ZahlFeld(name, zahl, 0, 0, 140, 0);
}

// Alignment 0..2, otherwise 0.
constexpr EinstellungFeld Ausrichtung(std::string_view name, std::int16_t E::*zahl) {
    return ZahlFeld(name, zahl, 0, 0, 2, 0);
}

// Entry order must match the member order of Einstellung, since the settings file reads and writes
// fields in this order. Name is a text member but has rule Name, so repair skips it. Frei1 is
// Reserviert, so reset and repair leave it.
constexpr std::array<EinstellungFeld, 39> kFelder = {
    Feld("Name", &E::Name, nullptr, Feldregel::Name, ""),
    Schalter("BibLink", &E::BibLink, 1),
    Ausrichtung("BibAusricht", &E::BibAusricht),
    TextFeld("BibQuelle", &E::BibQuelle, "../../bibel/"),
    ZahlFeld("BibFenster", &E::BibFenster, 2, 0, 4, 2),
    TextFeld("BibUebers", &E::BibUebers, "UE/"),
    Feld("Frei1", nullptr, &E::Frei1, Feldregel::Reserviert, {}),
    Rollbalken("SbGrund", &E::SbGrund),
    Rollbalken("Sb3DLinie1", &E::Sb3DLinie1),
    Rollbalken("SbPfeil", &E::SbPfeil),
    Rollbalken("Sb3DLinie4", &E::Sb3DLinie4),
    Rollbalken("SbFace", &E::SbFace),
    Rollbalken("Sb3DLinie2", &E::Sb3DLinie2),
    Rollbalken("Sb3DLinie3", &E::Sb3DLinie3),
    Rollbalken("SbHintergrund", &E::SbHintergrund),
    ZahlFeld("Schriftfamilie", &E::Schriftfamilie, 0, 0, 3, 0),
    Farbe("Schriftfarbe", &E::Schriftfarbe, 1),
    Schalter("SchriftGross", &E::SchriftGross, 0),
    Farbe("Hintergrundfarbe", &E::Hintergrundfarbe, 9),
    Ausrichtung("TextAusricht", &E::TextAusricht),
    Schalter("LeerVorLosung", &E::LeerVorLosung, 1),
    Schalter("LeerVorLehrtext", &E::LeerVorLehrtext, 1),
    Schalter("LeerNachLehrtext", &E::LeerNachLehrtext, 1),
    Farbe("TitelSchriftfarbe", &E::TitelSchriftfarbe, 1),
    Farbe("Titel1Farbe", &E::Titel1Farbe, 40),
    Farbe("Titel2Farbe", &E::Titel2Farbe, 51),
    Schalter("ZeileKalender", &E::ZeileKalender, 1),
    Schalter("ZeileTagZurueck", &E::ZeileTagZurueck, 1),
    Schalter("Druckformat", &E::Druckformat, 0),
    Feld("Pfeilfarbe", nullptr, &E::Pfeilfarbe, Feldregel::Pfeil, {}, 1, 1, 9, 1),
    Schalter("KalZeile1", &E::KalZeile1, 1),
    Schalter("KalZeile2", &E::KalZeile2, 1),
    Farbe("Linkfarbe", &E::Linkfarbe, 95),
    Ausrichtung("LinkAusricht", &E::LinkAusricht),
    Schalter("StartseiteLink", &E::StartseiteLink, 0),
    TextFeld("Startseite", &E::Startseite, "../../index.html"),
    ZahlFeld("StartseiteFenster", &E::StartseiteFenster, 2, 0, 3, 2),
    Schalter("FramesetNachladen", &E::FramesetNachladen, 0),
    TextFeld("Frameset", &E::Frameset, "../../index.html"),
};

// Pfeil accepts only the two ends, not the values between: for Pfeilfarbe (Min 1, Max 9) a stored
// 5 is repaired to 1. Every other rule accepts any integer, which leaves Frei1 untouched.
bool ZahlZulaessig(const EinstellungFeld& f, std::int16_t wert) {
    switch (f.Regel) {
    case Feldregel::Bereich:
        return wert >= f.Min && wert <= f.Max;
    case Feldregel::Pfeil:
        return wert == f.Min || wert == f.Max;
    default:
        return true;
    }
}

// Non-empty and equal in length to its trimmed form, so " x" and "x " both fail.
bool TextZulaessig(std::string_view text) {
    return !text.empty() && OhneRandLeerzeichen(text).size() == text.size();
}

} // namespace

std::span<const EinstellungFeld> EinstellungFelder() {
    return kFelder;
}

std::string FeldwertText(const Einstellung& e, const EinstellungFeld& f) {
    // Exactly one member pointer is set and picks the branch; an integer -1 gives "-1".
    return f.Text ? e.*f.Text : std::to_string(e.*f.Zahl);
}

std::vector<std::string_view> AbweichendeFelder(const Einstellung& a, const Einstellung& b) {
    std::vector<std::string_view> namen;
    for (const auto& f : kFelder) {
        // Compares every field, Name and Frei1 included, unlike repair and validation.
        const bool gleich = f.Text ? a.*f.Text == b.*f.Text : a.*f.Zahl == b.*f.Zahl;
        if (!gleich)
            namen.push_back(f.Name);
    }
    return namen;
}

void StandardwerteSetzen(Einstellung& e) {
    for (const auto& f : kFelder) {
        // Frei1 keeps whatever the record held; in StandardEinstellung it is 0 only through the
        // member initializer.
        if (f.Regel == Feldregel::Reserviert)
            continue;
        if (f.Text)
            e.*f.Text = std::string(f.StandardText);
        else
            e.*f.Zahl = f.Standard;
    }
}

Einstellung StandardEinstellung() {
    Einstellung e;
    StandardwerteSetzen(e);
    return e;
}

void EinstellungReparieren(Einstellung& e) {
    for (const auto& f : kFelder) {
        if (f.Regel == Feldregel::Text) {
            const std::string_view getrimmt = OhneRandLeerzeichen(e.*f.Text);
            // A blank or all-space text takes the standard, e.g. BibQuelle "  " becomes
            // "../../bibel/"; otherwise the trimmed text is stored.
            e.*f.Text = getrimmt.empty() ? std::string(f.StandardText) : std::string(getrimmt);
        } else if (f.Zahl && !ZahlZulaessig(f, e.*f.Zahl)) {
            e.*f.Zahl = f.Ersatz;
        }
    }
    // Runs after the field pass so a repaired switch counts: ZeileKalender 5 becomes 0 by its
    // Schalter rule, then Druckformat is forced to 0.
    for (const Folgeregel& regel : kFolgeregeln)
        if (e.*regel.Feld == regel.Wert)
            e.*regel.Folge = regel.Folgewert;
}

bool EinstellungGueltig(const Einstellung& e) {
    // Name passes both tests unchecked: its rule is not Text and it has no integer member.
    for (const auto& f : kFelder) {
        if (f.Regel == Feldregel::Text && !TextZulaessig(e.*f.Text))
            return false;
        if (f.Zahl && !ZahlZulaessig(f, e.*f.Zahl))
            return false;
    }
    // Nothing is repaired here; a record with ZeileKalender 0 and Druckformat 1 is simply invalid.
    for (const Folgeregel& regel : kFolgeregeln)
        if (e.*regel.Feld == regel.Wert && e.*regel.Folge != regel.Folgewert)
            return false;
    return true;
}

} // namespace tf

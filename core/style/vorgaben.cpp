/*
 * Implements the presets state: the current style, a presets array whose element 0 is an empty
 * record, and a list of stored names kept sorted by a case-insensitive code-point comparison.
 * Every stored name starts with an 18-character sort key that is hidden when names are shown;
 * built-in and user presets share NamensPraefix, while run presets carry a date-time key. Adding
 * or overwriting goes through UnterNamenAblegen and VorgabeAnhaengen, which grow the array and
 * insert into the list, and a selected list position is resolved to its preset by exact name
 * through ErsteVorgabe. The 23 built-in presets and the first-start state are built here from
 * constant tables.
 */
#include "core/style/vorgaben.h"

#include <algorithm>
#include <array>

#include "core/base/datum.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace {

// Folds only single upper-case letters; everything else, including ß (U+00DF) and U+00D7, comes
// back unchanged. The Latin-1 range maps by adding 0x20, e.g. U+00C4 Ä becomes U+00E4 ä.
char32_t KleinBuchstabe(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z')
        return cp + 0x20;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 0x20;
    switch (cp) {
    case 0x160:
        return 0x161; // Š
    case 0x152:
        return 0x153; // Œ
    case 0x17D:
        return 0x17E; // Ž
    // The lower case of Ÿ lies in Latin-1 at U+00FF rather than next to it, so it needs its own
    // case.
    case 0x178:
        return 0xFF; // Ÿ
    default:
        return cp;
    }
}

} // namespace

// Works on decoded code points, so a multi-byte letter counts as one character and compares by its
// value: "Beige" < "blau" because 'b' folds equal and 'e' < 'l', and "Grau" < "Grau in Grau"
// because the shorter text is a prefix of the longer.
int ListenTextVergleich(std::string_view a, std::string_view b) {
    const std::u32string ua = Utf8ZuU32(a);
    const std::u32string ub = Utf8ZuU32(b);
    const std::size_t n = std::min(ua.size(), ub.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t ka = KleinBuchstabe(ua[i]);
        const char32_t kb = KleinBuchstabe(ub[i]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (ua.size() == ub.size())
        return 0;
    return ua.size() < ub.size() ? -1 : 1;
}

// Counts code points by stepping over each lead byte and its continuation bytes, so a multi-byte
// character in the key counts once; "99990000000000    Blau" yields "Blau". A name of exactly 18
// characters also yields an empty text.
std::string AngezeigterName(std::string_view gespeichert) {
    std::size_t zeichen = 0;
    std::size_t i = 0;
    while (i < gespeichert.size() && zeichen < kNamensSchluesselLaenge) {
        ++i;
        // Skip continuation bytes of the same code point.
        while (i < gespeichert.size() &&
               (static_cast<unsigned char>(gespeichert[i]) & 0xC0) == 0x80)
            ++i;
        ++zeichen;
    }
    if (zeichen < kNamensSchluesselLaenge)
        return {};
    return std::string(gespeichert.substr(i));
}

Zeitpunkt ZeitpunktLokal(std::time_t t) {
    Zeitpunkt z;
    // std::localtime returns null when the time cannot be converted; the Zeitpunkt then keeps its
    // all-zero defaults.
    if (const std::tm* tm = std::localtime(&t)) {
        z = Zeitpunkt{tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday,
                      tm->tm_hour,        tm->tm_min,     tm->tm_sec};
    }
    return z;
}

std::string LaufVorgabeName(int jahr, const Zeitpunkt& z) {
    const std::string datum = DatumKurz(Datum{z.Jahr, z.Monat, z.Tag});
    std::string zeit;
    ZweiStellenAnhaengen(zeit, z.Stunde);
    zeit += ':';
    ZweiStellenAnhaengen(zeit, z.Minute);
    zeit += ':';
    ZweiStellenAnhaengen(zeit, z.Sekunde);
    // Dropping the separators from "DD.MM.YYYY" and "hh:mm:ss" leaves 14 digits; with the four
    // spaces before "für" they form the 18-character sort key, so the shown name starts at "für".
    std::string schluessel;
    for (char c : datum + zeit)
        if (c != '.' && c != ':')
            schluessel += c;
    return schluessel + "    für " + std::to_string(jahr) + ": " + datum + " " + zeit;
}

// vorgaben_(1) creates the empty element 0, so U() starts at 0 and presets are numbered from 1.
EinstellungsStand::EinstellungsStand() : aktuell_(StandardEinstellung()), vorgaben_(1) {}

std::vector<std::string> EinstellungsStand::AngezeigteNamen() const {
    std::vector<std::string> namen;
    namen.reserve(list1_.size());
    for (const auto& n : list1_)
        namen.push_back(AngezeigterName(n));
    return namen;
}

// Only List1 is kept sorted; Vorgaben just grows at the end. upper_bound puts the new name after
// every name comparing equal, keeping insertion order among equals. A selection at or after the
// insertion point moves down one: with auswahl_ 3 and the name inserted at 2, auswahl_ becomes 4;
// -1 stays -1.
void EinstellungsStand::VorgabeAnhaengen(const Einstellung& vorgabe) {
    vorgaben_.push_back(vorgabe);
    const auto stelle = std::upper_bound(
        list1_.begin(), list1_.end(), vorgabe.Name,
        [](const std::string& a, const std::string& b) { return ListenTextVergleich(a, b) < 0; });
    const int position = static_cast<int>(stelle - list1_.begin());
    list1_.insert(stelle, vorgabe.Name);
    if (auswahl_ >= position)
        ++auswahl_;
}

std::vector<Einstellung>::iterator EinstellungsStand::ErsteVorgabe(std::string_view name) {
    // Starts at element 1 to skip the empty record, and compares bytes exactly, unlike the
    // case-insensitive list order.
    return std::find_if(vorgaben_.begin() + 1, vorgaben_.end(),
                        [&](const Einstellung& v) { return v.Name == name; });
}

bool EinstellungsStand::AuswahlSetzen(int position) {
    if (position < 0 || position >= static_cast<int>(list1_.size())) {
        auswahl_ = -1;
        return false;
    }
    auswahl_ = position;
    const std::string& name = list1_[static_cast<std::size_t>(position)];
    const auto treffer = ErsteVorgabe(name);
    // When no preset carries the listed name, the position stays selected but the current style is
    // not changed and false is returned.
    if (treffer == vorgaben_.end())
        return false;
    aktuell_ = *treffer;
    return true;
}

bool EinstellungsStand::VorgabeAnwendenNachName(std::string_view name) {
    // Linear scan in list order on shown names, so the sort key is ignored and the first hit wins
    // even when later entries show the same name.
    for (std::size_t i = 0; i < list1_.size(); ++i)
        if (AngezeigterName(list1_[i]) == name)
            return AuswahlSetzen(static_cast<int>(i));
    return false;
}

std::string EinstellungsStand::Namensvorschlag() const {
    if (auswahl_ < 0)
        return {};
    return AngezeigterName(list1_[static_cast<std::size_t>(auswahl_)]);
}

bool EinstellungsStand::NameVorhanden(std::string_view angezeigterName) const {
    // The list lookup is an exact byte match, so a name that differs only in case counts as
    // absent.
    const std::string gespeichert =
        std::string(NamensPraefix) + std::string(OhneRandLeerzeichen(angezeigterName));
    return ListenPosition(gespeichert) >= 0;
}

int EinstellungsStand::ListenPosition(std::string_view name) const {
    const auto it = std::find(list1_.begin(), list1_.end(), name);
    return it == list1_.end() ? -1 : static_cast<int>(it - list1_.begin());
}

// Overwriting keeps the name, and so the list entry and its position; only a new name reaches
// List1 through VorgabeAnhaengen.
void EinstellungsStand::UnterNamenAblegen(const std::string& name) {
    const auto treffer = ErsteVorgabe(name);
    Einstellung kopie = aktuell_;
    kopie.Name = name;
    if (treffer != vorgaben_.end())
        *treffer = std::move(kopie);
    else
        VorgabeAnhaengen(kopie);
}

bool EinstellungsStand::AktuelleSpeichern(std::string_view angezeigterName) {
    const std::string_view name = OhneRandLeerzeichen(angezeigterName);
    if (name.empty())
        return false;
    const std::string gespeichert = std::string(NamensPraefix) + std::string(name);
    UnterNamenAblegen(gespeichert);
    // Selecting through AuswahlSetzen copies the stored preset back into the current style, which
    // gives the current style the stored Name.
    AuswahlSetzen(ListenPosition(gespeichert));
    return true;
}

bool EinstellungsStand::MarkierteLoeschen() {
    if (auswahl_ < 0)
        return false;
    // The name is copied before erase, because erase shifts the list and a reference would then
    // see the following entry.
    const std::string name = list1_[static_cast<std::size_t>(auswahl_)];
    list1_.erase(list1_.begin() + auswahl_);
    auswahl_ = -1;
    const auto treffer = ErsteVorgabe(name);
    if (treffer != vorgaben_.end())
        vorgaben_.erase(treffer);
    return true;
}

void EinstellungsStand::StandardZuruecksetzen() {
    StandardwerteSetzen(aktuell_);
    auswahl_ = -1;
}

void EinstellungsStand::RollbalkenZuruecksetzen() {
    // Iterates over pointers to the eight scrollbar members so that each is set to 0 through
    // aktuell_.*feld.
    for (std::int16_t Einstellung::*feld :
         {&Einstellung::SbGrund, &Einstellung::Sb3DLinie1, &Einstellung::SbPfeil,
          &Einstellung::Sb3DLinie4, &Einstellung::SbFace, &Einstellung::Sb3DLinie2,
          &Einstellung::Sb3DLinie3, &Einstellung::SbHintergrund})
        aktuell_.*feld = 0;
    auswahl_ = -1;
}

void EinstellungsStand::LaufVermerken(int jahr, const Zeitpunkt& zeit) {
    const std::string name = LaufVorgabeName(jahr, zeit);
    UnterNamenAblegen(name);
    // Sets auswahl_ directly instead of calling AuswahlSetzen, so the preset is not copied back
    // and the current style keeps its own Name.
    auswahl_ = ListenPosition(name);
}

int EinstellungsStand::LetzterLauf(int jahr) const {
    // "DDMMYYYYhhmmss    für <jahr>: ...": the key sorts by day first, so it is turned into
    // "YYYYMMDDhhmmss" to find the newest.
    const std::string kennung = "    für " + std::to_string(jahr) + ": ";
    int beste = -1;
    std::string besterSchluessel;
    for (std::size_t i = 0; i < list1_.size(); ++i) {
        const std::string_view n = list1_[i];
        // Only names with 14 leading digits followed by exactly "    für <jahr>: " are candidates;
        // entries of other years fail the text match.
        if (n.size() < 14 + kennung.size() || n.substr(14, kennung.size()) != kennung ||
            n.substr(0, 14).find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        std::string schluessel(n.substr(4, 4));
        schluessel += n.substr(2, 2);
        schluessel += n.substr(0, 2);
        schluessel += n.substr(8, 6);
        // The strict comparison keeps the earlier list position when two entries carry the same
        // date and time.
        if (beste < 0 || schluessel > besterSchluessel) {
            beste = static_cast<int>(i);
            besterSchluessel = std::move(schluessel);
        }
    }
    return beste;
}

namespace {

// One row per colour preset; kFarben[i] and kLayout[i] together make built-in preset i + 1.
struct Farbzeile {
    const char* Name;
    std::int16_t Hintergrund, Schrift, Link, TitelSchrift, Titel1, Titel2, Pfeil, Familie, Gross;
};

// Presets 1 to 18: colours and fonts.
constexpr std::array<Farbzeile, 18> kFarben = {{
    {"z.B.: Beige", 9, 1, 95, 1, 36, 47, 1, 0, 0},
    {"z.B.: Blau", 9, 1, 95, 1, 91, 105, 1, 0, 0},
    {"z.B.: Gelbgrün", 9, 1, 95, 1, 70, 69, 1, 0, 0},
    {"z.B.: Grau", 9, 1, 95, 1, 4, 6, 1, 0, 0},
    {"z.B.: Hell", 9, 1, 95, 1, 51, 57, 1, 0, 0},
    {"z.B.: Lavendel", 9, 1, 95, 1, 112, 114, 1, 0, 0},
    {"z.B.: Lemon", 9, 1, 95, 1, 40, 51, 1, 0, 0},
    {"z.B.: Orange", 9, 1, 95, 1, 14, 16, 1, 0, 0},
    {"z.B.: Zentriert hell", 9, 1, 95, 1, 51, 51, 1, 0, 0},
    {"z.B.: Schreibmaschine", 9, 1, 95, 1, 51, 57, 1, 2, 0},
    {"z.B.: Reduziert", 9, 1, 95, 1, 9, 9, 1, 0, 0},
    {"z.B.: Reduziert rechtsbündig", 17, 1, 80, 1, 17, 17, 1, 0, 0},
    {"z.B.: Zeitung", 9, 1, 1, 1, 3, 6, 1, 1, 1},
    {"z.B.: Standard Dunkelblau", 92, 9, 122, 1, 103, 109, 1, 1, 1},
    {"z.B.: Schwarz Neon", 1, 65, 95, 18, 1, 1, 9, 0, 0},
    {"z.B.: Schwarz und Grün", 1, 65, 18, 1, 65, 64, 1, 0, 0},
    {"z.B.: Grau in Grau", 6, 2, 1, 1, 3, 4, 1, 0, 0},
    {"z.B.: Braun", 9, 1, 95, 1, 22, 42, 1, 0, 0},
}};

// Layout values for the same presets; kNormal is the row most of them share.
struct Layoutzeile {
    std::int16_t TextAusricht, LinkAusricht, LeerVorLosung, LeerVorLehrtext, ZeileKalender,
        ZeileTagZurueck, Druckformat, KalZeile1, KalZeile2, StartseiteLink;
};

constexpr Layoutzeile kNormal = {0, 0, 1, 1, 1, 1, 0, 1, 1, 0};

// Presets 1 to 18: layout.
constexpr std::array<Layoutzeile, 18> kLayout = {{
    kNormal,
    kNormal,
    kNormal,
    kNormal,
    kNormal,
    kNormal,
    kNormal,
    kNormal,
    {1, 1, 1, 1, 0, 1, 0, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 2, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 0},
    kNormal,
    {0, 0, 1, 1, 1, 1, 1, 1, 0, 0},
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 0},
    kNormal,
    kNormal,
}};

// The seven values go to seven scrollbar fields; SbFace is not set and keeps its standard value.
struct Rollbalkenzeile {
    const char* Name;
    std::int16_t Grund, Linie1, Pfeil, Linie4, Linie2, Linie3, Hintergrund;
};

// Presets 19 to 23: scrollbar examples.
constexpr std::array<Rollbalkenzeile, 5> kRollbalken = {{
    {"z.B.: Scrollbar Blau 2D", 97, 1, 0, 1, 97, 97, 91},
    {"z.B.: Scrollbar Blau 2D stark", 97, 1, 9, 1, 1, 1, 91},
    {"z.B.: Scrollbar Blau 3D", 105, 0, 0, 0, 0, 0, 0},
    {"z.B.: Scrollbar Blau 3D flach", 105, 111, 0, 104, 105, 105, 0},
    {"z.B.: Scrollbar Blau 3D tief", 105, 1, 9, 100, 100, 9, 0},
}};

// Fields shared by all built-in presets; the rest is the standard style.
Einstellung EingebauteBasis(const char* name) {
    Einstellung e = StandardEinstellung();
    // The shared NamensPraefix key makes built-in and user presets sort among each other by shown
    // name.
    e.Name = std::string(NamensPraefix) + name;
    e.BibLink = 0;
    return e;
}

} // namespace

std::vector<Einstellung> EingebauteVorgaben() {
    std::vector<Einstellung> liste;
    // The first loop builds presets 1 to 18 from the paired tables; the second builds 19 to 23,
    // which keep the standard colours and layout apart from both title colours and the scrollbar
    // fields.
    for (std::size_t i = 0; i < kFarben.size(); ++i) {
        const Farbzeile& f = kFarben[i];
        const Layoutzeile& l = kLayout[i];
        Einstellung e = EingebauteBasis(f.Name);
        e.Hintergrundfarbe = f.Hintergrund;
        e.Schriftfarbe = f.Schrift;
        e.Linkfarbe = f.Link;
        e.TitelSchriftfarbe = f.TitelSchrift;
        e.Titel1Farbe = f.Titel1;
        e.Titel2Farbe = f.Titel2;
        e.Pfeilfarbe = f.Pfeil;
        e.Schriftfamilie = f.Familie;
        e.SchriftGross = f.Gross;
        e.TextAusricht = l.TextAusricht;
        e.LinkAusricht = l.LinkAusricht;
        e.LeerVorLosung = l.LeerVorLosung;
        e.LeerVorLehrtext = l.LeerVorLehrtext;
        e.ZeileKalender = l.ZeileKalender;
        e.ZeileTagZurueck = l.ZeileTagZurueck;
        e.Druckformat = l.Druckformat;
        e.KalZeile1 = l.KalZeile1;
        e.KalZeile2 = l.KalZeile2;
        e.StartseiteLink = l.StartseiteLink;
        liste.push_back(std::move(e));
    }
    for (const Rollbalkenzeile& r : kRollbalken) {
        Einstellung e = EingebauteBasis(r.Name);
        e.Titel1Farbe = 91;
        e.Titel2Farbe = 105;
        e.SbGrund = r.Grund;
        e.Sb3DLinie1 = r.Linie1;
        e.SbPfeil = r.Pfeil;
        e.Sb3DLinie4 = r.Linie4;
        e.Sb3DLinie2 = r.Linie2;
        e.Sb3DLinie3 = r.Linie3;
        e.SbHintergrund = r.Hintergrund;
        liste.push_back(std::move(e));
    }
    return liste;
}

EinstellungsStand ErsterStartStand() {
    EinstellungsStand stand;
    for (const Einstellung& v : EingebauteVorgaben())
        stand.VorgabeAnhaengen(v);
    // With every name sharing NamensPraefix the list is alphabetical by shown name: Beige, Blau,
    // Braun, Gelbgrün, Grau, Grau in Grau, Hell, Lavendel, Lemon, so position 8 is "z.B.: Lemon",
    // which AuswahlSetzen also copies into the current style.
    stand.AuswahlSetzen(kErsterStartAuswahl);
    return stand;
}

} // namespace tf

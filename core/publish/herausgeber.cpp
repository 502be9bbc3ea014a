/*
 * Reads, checks, writes and expands the publisher settings file. HerausgeberAuswerten walks the
 * bytes line by line and accepts one [Herausgeber] section of key = value lines. Each value goes
 * to the setter in the kFelder table, whose readers HerausgeberText uses to write the keys back in
 * table order. HerausgeberLesen and HerausgeberSpeichern connect these to the file on disk: saving
 * first rereads the existing file to keep its adresse and zertifizierungsstelle, then parses its
 * own output before writing. Abrufadresse turns the stored or built-in template into the address
 * for one year.
 */
#include "core/publish/herausgeber.h"

#include <array>
#include <optional>
#include <vector>

#include "core/base/datei.h"
#include "core/base/datum.h"
#include "core/generator/adressen_werte.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

// The publisher's addresses, all on the host the build knows.
constexpr std::string_view kAbrufvorlage =
    "https://" TF_HERAUSGEBER_HOST "/fileadmin/media-losungen/download/Losung_{JAHR}_XML.zip";
constexpr std::string_view kBedingungen = "https://" TF_HERAUSGEBER_HOST "/nutzungsbedingungen/";
constexpr std::string_view kDownloadseite = "https://" TF_HERAUSGEBER_HOST "/download/";

// The only section name the file may hold; it is compared after the brackets are removed.
constexpr std::string_view kAbschnitt = "Herausgeber";
constexpr std::string_view kPlatzhalter = "{JAHR}";
// The byte limit for both parsing and reading from disk: 64 × 1024 = 65536 bytes, the size
// kZuGross names.
constexpr std::uintmax_t kGroessteDatei = 64u * 1024u;
constexpr const char* kZuGross = "Die Datei Herausgeber.conf ist zu groß (mehr als 64 kB).";

// Every value error carries 0 as its position; HerausgeberAuswerten later replaces it with the
// reader's position and puts the line number in the text.
Herausgeberergebnis Ungueltig(std::string text) {
    return {Herausgeberfehler::WertUngueltig, 0, std::move(text)};
}

// A free text (a file, an address): anything but control characters and broken UTF-8.
Herausgeberergebnis TextSetzen(std::string& feld, std::string_view schluessel,
                               std::string_view wert) {
    // An empty value passes both checks, so an empty text clears the field.
    if (HatSteuerzeichen(wert) || !IstUtf8(wert))
        return Ungueltig("Die Angabe " + Angefuehrt(schluessel) +
                         " enthält Steuerzeichen oder ungültiges UTF-8.");
    feld = wert;
    return {};
}

// The download template: https only (a file of the year must not come unverified), with the
// year's place in it. Empty means the built-in template.
Herausgeberergebnis AdresseSetzen(std::string& feld, std::string_view wert) {
    if (!wert.empty()) {
        if (!wert.starts_with("https://") || wert.size() == 8)
            return Ungueltig("Die Angabe „adresse“ muss eine https-Adresse sein "
                             "(„https://…“); unverschlüsselt wird nichts geladen.");
        if (wert.find(kPlatzhalter) == std::string_view::npos)
            return Ungueltig("Die Angabe „adresse“ muss „{JAHR}“ enthalten, die Stelle der "
                             "Jahreszahl.");
        // Only spaces and tabs are refused here; other control characters are left to TextSetzen.
        if (wert.find_first_of(" \t") != std::string_view::npos)
            return Ungueltig("Die Angabe „adresse“ darf keine Leerzeichen enthalten.");
    }
    return TextSetzen(feld, "adresse", wert);
}

// Accepts exactly JJJJ-MM-TT: ten characters, dashes at offsets 4 and 7 and digits elsewhere. The
// year must be at least 1, the month 1 to 12, and the day no larger than TageImMonat for that year
// and month. "2026-12-01" builds teile = {2026, 12, 1} and passes; "2026-13-01" fails on the
// month.
bool IstTagesdatum(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return false;
    int teile[3] = {0, 0, 0};
    // Offset and length of the year, month and day in the string.
    const std::array<std::pair<std::size_t, std::size_t>, 3> stellen = {{{0, 4}, {5, 2}, {8, 2}}};
    for (std::size_t i = 0; i < stellen.size(); ++i)
        for (std::size_t k = 0; k < stellen[i].second; ++k) {
            const char c = s[stellen[i].first + k];
            if (c < '0' || c > '9')
                return false;
            teile[i] = teile[i] * 10 + (c - '0');
        }
    return teile[0] >= 1 && teile[1] >= 1 && teile[1] <= 12 && teile[2] >= 1 &&
           teile[2] <= TageImMonat(teile[0], teile[1]);
}

// Only the exact lowercase words pass. An empty value is refused, so a switch written without a
// value is an error, not a default.
Herausgeberergebnis SchalterSetzen(bool& feld, std::string_view schluessel, std::string_view wert) {
    if (wert != "ja" && wert != "nein")
        return Ungueltig("Die Angabe " + Angefuehrt(schluessel) + " ist „ja“ oder „nein“, nicht " +
                         Angefuehrt(wert) + ".");
    feld = wert == "ja";
    return {};
}

// One key of the file: how it is written (empty = not written) and read.
struct Feld {
    std::string_view Schluessel;
    // Gives the field's text for HerausgeberText; switches become "ja" or "nein".
    std::string (*Lesen)(const Herausgeberangaben&);
    // Every setter in kFelder checks before it stores, so a refused value leaves the field as it
    // was.
    Herausgeberergebnis (*Setzen)(Herausgeberangaben&, std::string_view);
};

// This order is the order of the keys in a written file, and this table is the only list of known
// keys for both reading and writing.
const std::array<Feld, 6> kFelder = {{
    {"adresse", [](const Herausgeberangaben& a) { return a.Adresse; },
     [](Herausgeberangaben& a, std::string_view w) { return AdresseSetzen(a.Adresse, w); }},
    {"zertifizierungsstelle", [](const Herausgeberangaben& a) { return a.Zertifizierungsstelle; },
     [](Herausgeberangaben& a, std::string_view w) {
         return TextSetzen(a.Zertifizierungsstelle, "zertifizierungsstelle", w);
     }},
    {"bedingungen_angenommen",
     [](const Herausgeberangaben& a) { return a.BedingungenAngenommen; },
     [](Herausgeberangaben& a, std::string_view w) -> Herausgeberergebnis {
         // Empty means not accepted and is stored as is; anything else must pass IstTagesdatum.
         if (!w.empty() && !IstTagesdatum(w))
             return Ungueltig("Die Angabe „bedingungen_angenommen“ ist ein Datum der Form "
                              "JJJJ-MM-TT, nicht " +
                              Angefuehrt(w) + ".");
         a.BedingungenAngenommen = w;
         return {};
     }},
    {"bedingungen_adresse", [](const Herausgeberangaben& a) { return a.BedingungenAdresse; },
     [](Herausgeberangaben& a, std::string_view w) {
         return TextSetzen(a.BedingungenAdresse, "bedingungen_adresse", w);
     }},
    {"erinnern",
     [](const Herausgeberangaben& a) { return std::string(a.Erinnern ? "ja" : "nein"); },
     [](Herausgeberangaben& a, std::string_view w) {
         return SchalterSetzen(a.Erinnern, "erinnern", w);
     }},
    {"automatisch",
     [](const Herausgeberangaben& a) { return std::string(a.Automatisch ? "ja" : "nein"); },
     [](Herausgeberangaben& a, std::string_view w) {
         return SchalterSetzen(a.Automatisch, "automatisch", w);
     }},
}};

// Exact, case-sensitive match. The pointer is into kFelder, which lives as long as the program, so
// its Schluessel view may be kept.
const Feld* FeldSuchen(std::string_view schluessel) {
    for (const Feld& f : kFelder)
        if (f.Schluessel == schluessel)
            return &f;
    return nullptr;
}

// The path goes on the first line and the reason on the second.
std::string DateiFehlerText(const fs::path& datei, std::string_view grund) {
    return "Die Datei Herausgeber.conf ist fehlerhaft: " + datei.string() + "\n" +
           std::string(grund);
}

} // namespace

std::string StandardAbrufvorlage() { return std::string(kAbrufvorlage); }
std::string BedingungenAdresse() { return std::string(kBedingungen); }
std::string DownloadSeite() { return std::string(kDownloadseite); }

fs::path HerausgeberdateiPfad(const Profilorte& orte) { return orte.Ordner / "Herausgeber.conf"; }

Herausgeberdatei HerausgeberAuswerten(std::string_view bytes) {
    // Size is checked before anything else. A leading UTF-8 byte order mark is dropped, so a file
    // saved with one still parses.
    if (bytes.size() > kGroessteDatei)
        return Herausgeberergebnis{Herausgeberfehler::ZuGross, 0, kZuGross};
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    // Starts from the default Angaben, so a key that is absent keeps its default.
    Herausgeberdatei datei;
    Zeilenleser leser(bytes);
    std::string_view zeile;
    bool imAbschnitt = false;
    int abschnittszeile = 0;
    // Keys already set, used to refuse a second line for the same key.
    std::vector<std::string_view> gesehen;
    // Wraps an error with the reader's current position and a message that names the current line.
    auto fehler = [&](Herausgeberfehler f, std::string text) {
        return Herausgeberdatei(
            Herausgeberergebnis{f, leser.Anfang(), ZeilenMeldung(leser.Nummer(), text)});
    };
    while (leser.Naechste(zeile)) {
        if (!IstUtf8(zeile))
            return fehler(Herausgeberfehler::KeinUtf8, "Die Zeile ist kein gültiges UTF-8.");
        // Tab is the only control character allowed; DEL (0x7F) also counts as a control
        // character.
        for (const char c : zeile)
            if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F))
                return fehler(Herausgeberfehler::WertUngueltig, "Die Zeile enthält Steuerzeichen.");
        const std::string_view z = Beschnitten(zeile);
        // Blank lines, and lines starting with # or ;, are comments.
        if (z.empty() || z.front() == '#' || z.front() == ';')
            continue;
        if (z.front() == '[') {
            // A line that starts with [ but does not end with ] keeps its whole text as its name.
            // So "[Herausgeber" never equals kAbschnitt and is refused.
            const std::string_view name =
                z.size() >= 2 && z.back() == ']' ? Beschnitten(z.substr(1, z.size() - 2)) : z;
            if (name != kAbschnitt)
                return fehler(Herausgeberfehler::AbschnittUnbekannt,
                              "Die Datei kennt nur den Abschnitt „[Herausgeber]“.");
            // A second [Herausgeber] line is refused, and the message names the line of the first.
            if (imAbschnitt)
                return fehler(Herausgeberfehler::AbschnittUnbekannt,
                              "Der Abschnitt „[Herausgeber]“ steht schon in Zeile " +
                                  std::to_string(abschnittszeile) + ".");
            imAbschnitt = true;
            abschnittszeile = leser.Nummer();
            continue;
        }
        // Only the first = splits key from value, so a value may itself contain =.
        const std::size_t gleich = z.find('=');
        if (gleich == std::string_view::npos)
            return fehler(Herausgeberfehler::OhneGleichheitszeichen,
                          "Erwartet wird „Angabe = Wert“ oder „[Herausgeber]“.");
        // The = test comes first, so a plain word before the section gets the missing-= message
        // rather than this one.
        if (!imAbschnitt)
            return fehler(Herausgeberfehler::OhneAbschnitt,
                          "Vor der Zeile „[Herausgeber]“ steht eine Angabe.");
        const std::string_view schluessel = Beschnitten(z.substr(0, gleich));
        const Feld* f = FeldSuchen(schluessel);
        if (!f)
            return fehler(Herausgeberfehler::SchluesselUnbekannt,
                          "Die Angabe " + Angefuehrt(schluessel) + " ist unbekannt.");
        // Compares the table's own key strings, so a duplicate is found however the key was
        // spaced.
        for (const std::string_view s : gesehen)
            if (s == f->Schluessel)
                return fehler(Herausgeberfehler::SchluesselDoppelt,
                              "Die Angabe " + Angefuehrt(schluessel) + " steht doppelt.");
        gesehen.push_back(f->Schluessel);
        // The setter's own error kind is kept; only its text gains the line.
        if (const Herausgeberergebnis e = f->Setzen(datei.Angaben, Beschnitten(z.substr(gleich + 1)));
            !e)
            return fehler(e.Fehler, e.Beschreibung);
    }
    // Reaching the end without a section is no error: an empty or comment-only file gives the
    // defaults.
    return datei;
}

Herausgeberdatei HerausgeberLesen(const Profilorte& orte) {
    // Only a missing file means "no settings". Too large and unreadable are errors, and a parse
    // error's text gets the path in front via DateiFehlerText.
    const fs::path pfad = HerausgeberdateiPfad(orte);
    std::string bytes;
    const Dateiergebnis e = DateiLesen(pfad, bytes, kGroessteDatei);
    if (e.Fehler == Dateifehler::Fehlt)
        return {};
    if (e.Fehler == Dateifehler::ZuGross)
        return Herausgeberergebnis{Herausgeberfehler::ZuGross, 0, DateiFehlerText(pfad, kZuGross)};
    if (!e)
        return Herausgeberergebnis{Herausgeberfehler::NichtLesbar, 0,
                                   "Die Datei Herausgeber.conf kann nicht gelesen werden: " +
                                       pfad.string()};
    Herausgeberdatei d = HerausgeberAuswerten(bytes);
    if (!d)
        d.Beschreibung = DateiFehlerText(pfad, d.Beschreibung);
    return d;
}

std::string HerausgeberText(const Herausgeberangaben& angaben) {
    // Writes a fixed comment header, the section line and then one line per table entry; every key
    // is written, even with an empty value.
    std::string s =
        "# Der Herausgeber der Losungen: woher „tagesfunke fetch“ einen Jahrgang lädt, die\n"
        "# angenommenen Nutzungsbedingungen und die Erinnerung im Winter.\n"
        "# „adresse“ (mit {JAHR}, nur https) und „zertifizierungsstelle“ dürfen von Hand\n"
        "# geändert werden; leer heißt: die eingebaute Adresse und die Zertifikate des Systems.\n"
        "\n[Herausgeber]\n";
    for (const Feld& f : kFelder) {
        s += f.Schluessel;
        const std::string wert = f.Lesen(angaben);
        // An empty value is written as "key =" with no trailing space.
        s += wert.empty() ? " =" : " = ";
        s += wert;
        s += '\n';
    }
    return s;
}

Herausgeberergebnis HerausgeberSpeichern(const Profilorte& orte, Herausgeberangaben angaben) {
    const fs::path pfad = HerausgeberdateiPfad(orte);
    // What the user wrote by hand stays; a broken file is not overwritten, since its hand-written
    // values would be lost with it.
    std::string alt;
    // Any result other than Fehlt, including a read error, goes through HerausgeberLesen. A
    // failure there stops the save, so a broken or unreadable file is never replaced.
    if (const Dateiergebnis e = DateiLesen(pfad, alt, kGroessteDatei);
        e.Fehler != Dateifehler::Fehlt) {
        const Herausgeberdatei vorher = HerausgeberLesen(orte);
        if (!vorher)
            return vorher;
        // Only these two come from disk; the terms and switches come from the caller. A key
        // missing on disk reads as empty here and replaces the caller's value.
        angaben.Adresse = vorher.Angaben.Adresse;
        angaben.Zertifizierungsstelle = vorher.Angaben.Zertifizierungsstelle;
    }
    const std::string text = HerausgeberText(angaben);
    // Parsing its own output first means a value that would not read back, such as a malformed
    // date, is refused before anything is written.
    if (const Herausgeberdatei probe = HerausgeberAuswerten(text); !probe)
        return probe;
    // The folder is created before the write, for the first save.
    if (const Dateiergebnis o = PrivatenOrdnerAnlegen(pfad.parent_path()); !o)
        return {Herausgeberfehler::NichtGeschrieben, 0, o.Beschreibung};
    const Dateiergebnis e = DateiSicherErsetzen(pfad, text, Dateirechte::Privat);
    // NichtGesichert is not treated as a failure here; every other file error is.
    if (!e && e.Fehler != Dateifehler::NichtGesichert)
        return {Herausgeberfehler::NichtGeschrieben, 0,
                "Die Datei Herausgeber.conf kann nicht geschrieben werden: " + pfad.string()};
    return {};
}

std::string Abrufadresse(const Herausgeberangaben& angaben, int jahr) {
    // Each {JAHR} becomes the decimal year, and the search resumes after the inserted digits. For
    // ".../Losung_{JAHR}_XML.zip" and 2027 the address ends in "Losung_2027_XML.zip".
    std::string adresse = angaben.Adresse.empty() ? StandardAbrufvorlage() : angaben.Adresse;
    const std::string zahl = std::to_string(jahr);
    for (std::size_t p = adresse.find(kPlatzhalter); p != std::string::npos;
         p = adresse.find(kPlatzhalter, p + zahl.size()))
        adresse.replace(p, kPlatzhalter.size(), zahl);
    return adresse;
}

} // namespace tf::publish

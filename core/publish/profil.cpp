/*
 * Reads, checks and writes the publishing profile file, a sectioned "key = value" text. The table
 * kFelder pairs each file key with a reader and a setter, and every path uses it. ProfileAuswerten
 * feeds each line's value to a setter, ProfilPruefen runs each field's written text back through
 * its setter, and ProfilZeilen writes fields in table order. ProfileLesen loads the bytes through
 * DateiLesen before parsing. ProfileSpeichern checks every profile before it replaces the file
 * with private rights. The rest maps protocols to names and ports, finds the per-user paths and
 * builds connection data without the password.
 */
#include "core/publish/profil.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "core/base/datei.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

// 1 << 20 is 1048576 bytes. ProfileLesen passes it to DateiLesen as the limit, and
// ProfileAuswerten checks it again on the bytes it is given.
constexpr std::uintmax_t kGroessteProfildatei = 1u << 20;
// The upper bound for both time-outs, in seconds.
constexpr int kLaengsteFrist = 3600;

// The offset is 0 here. ProfileAuswerten rebuilds the error through its fehler lambda, which puts
// in the line's offset and number.
Profilergebnis Ungueltig(std::string text) {
    return {Profilfehler::WertUngueltig, 0, std::move(text)};
}

// Only plain decimal digits are taken, with no sign or spaces. At most six digits keeps n far from
// int overflow. For example, "080" gives 80, while "0" and "" give nothing. Callers that allow an
// empty value must handle it before calling this.
std::optional<int> ZahlLesen(std::string_view s, int groesste) {
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    int n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > groesste)
        return std::nullopt;
    return n;
}

// A free text field (user, folder, address, key file): anything but control characters.
Profilergebnis TextSetzen(std::string& feld, std::string_view schluessel, std::string_view wert) {
    if (HatSteuerzeichen(wert) || !IstUtf8(wert))
        return Ungueltig("Die Angabe " + Angefuehrt(schluessel) +
                         " enthält Steuerzeichen oder ungültiges UTF-8.");
    feld = wert;
    return {};
}

// The remote folder: a free text without "." or ".." parts and without a backslash. Servers
// resolve such paths each their own way, so that a listing could show one folder while files
// are removed in another. A lone "." (the login folder) means nothing else than it seems to.
Profilergebnis OrdnerSetzen(std::string& feld, std::string_view wert) {
    // Control characters and bad UTF-8 are handed to TextSetzen, so the message matches every
    // other text field.
    if (HatSteuerzeichen(wert) || !IstUtf8(wert))
        return TextSetzen(feld, "ordner", wert); // refused as every text field
    if (wert.find('\\') != std::string_view::npos)
        return Ungueltig("Der Ordner " + Angefuehrt(wert) +
                         " enthält einen „\\“; Ordner werden mit „/“ getrennt.");
    // The text is split at each "/" and every part is checked. For "/var/./www" the parts are "",
    // "var" and ".", so it is refused at ".". The empty part in front of a leading "/" passes.
    if (wert != ".") {
        std::string_view rest = wert;
        while (!rest.empty()) {
            // find gives npos when there is no further "/", and min turns that into the size, so
            // the last part is the whole rest.
            const std::size_t schnitt = std::min(rest.find('/'), rest.size());
            const std::string_view teil = rest.substr(0, schnitt);
            if (teil == "." || teil == "..")
                return Ungueltig("Der Ordner " + Angefuehrt(wert) + " enthält den Teil " +
                                 Angefuehrt(teil) +
                                 "; geben Sie ihn ohne Umweg an, etwa „/var/www/losung“.");
            // Skipping schnitt + 1 also drops the "/" itself. The min stops at the end for the
            // last part, so "a/" ends the loop after "a".
            rest.remove_prefix(std::min(schnitt + 1, rest.size()));
        }
    }
    return TextSetzen(feld, "ordner", wert);
}

// An empty text sets 0, the standard time-out. Any other text must be a number from 1 to
// kLaengsteFrist.
Profilergebnis FristSetzen(int& feld, std::string_view wert) {
    if (wert.empty()) {
        feld = 0;
        return {};
    }
    const auto n = ZahlLesen(wert, kLaengsteFrist);
    if (!n)
        return Ungueltig("Die Frist " + Angefuehrt(wert) + " ist keine Zahl von 1 bis " +
                         std::to_string(kLaengsteFrist) + " (Sekunden).");
    feld = *n;
    return {};
}

// One entry of a profile: its key in the file, whether it must be there, how its text is
// read from a profile (empty = not written), and how it is set from a text.
struct Feld {
    std::string_view Schluessel;
    bool Pflicht;
    // Returning an empty string means the field is left out of the file. ProfilPruefen counts an
    // empty string as missing when the field is required.
    std::string (*Lesen)(const Profil&);
    Profilergebnis (*Setzen)(Profil&, std::string_view);
};

// The table order is the order ProfilZeilen writes fields in. It is also the order in which a
// missing required field is reported. Four entries are required: protokoll, host, benutzer and
// ordner.
const std::array<Feld, 13> kFelder = {{
    {"protokoll", true, [](const Profil& p) { return std::string(ProtokollName(p.Art)); },
     [](Profil& p, std::string_view w) -> Profilergebnis {
         const auto art = ProtokollAusName(w);
         if (!art)
             return Ungueltig("Das Protokoll " + Angefuehrt(w) +
                              " ist unbekannt (erlaubt: sftp, ftps, ftp, webdav).");
         p.Art = *art;
         return {};
     }},
    {"https", false,
     [](const Profil& p) {
         // The https key is written only for WebDAV. When a section ends, the reader sets Https to
         // true for every other protocol.
         return p.Art == Protokoll::Webdav ? std::string(p.Https ? "ja" : "nein") : std::string();
     },
     [](Profil& p, std::string_view w) -> Profilergebnis {
         if (w != "ja" && w != "nein")
             return Ungueltig("Die Angabe „https“ ist „ja“ oder „nein“, nicht " + Angefuehrt(w) +
                              ".");
         p.Https = w == "ja";
         return {};
     }},
    {"host", true, [](const Profil& p) { return p.Host; },
     [](Profil& p, std::string_view w) -> Profilergebnis {
         // The check runs byte by byte, so multi-byte UTF-8 characters pass it. Their validity is
         // checked as a whole on the next step.
         for (const char c : w)
             if (c == ' ' || c == '/' || c == '@' || static_cast<unsigned char>(c) < 0x20 ||
                 c == 0x7F)
                 return Ungueltig("Der Host darf keine Leer- oder Steuerzeichen und kein „/“ "
                                  "oder „@“ enthalten.");
         if (!IstUtf8(w))
             return Ungueltig("Der Host ist kein gültiges UTF-8.");
         p.Host = w;
         return {};
     }},
    {"port", false,
     [](const Profil& p) { return p.Port ? std::to_string(p.Port) : std::string(); },
     [](Profil& p, std::string_view w) -> Profilergebnis {
         // An empty port resets the field to 0, the protocol's standard port (see Standardport).
         if (w.empty()) {
             p.Port = 0;
             return {};
         }
         const auto n = ZahlLesen(w, 65535);
         if (!n)
             return Ungueltig("Der Port " + Angefuehrt(w) + " ist keine Zahl von 1 bis 65535.");
         // The cast keeps the value, because ZahlLesen bounds it at 65535.
         p.Port = static_cast<std::uint16_t>(*n);
         return {};
     }},
    {"benutzer", true, [](const Profil& p) { return p.Benutzer; },
     [](Profil& p, std::string_view w) { return TextSetzen(p.Benutzer, "benutzer", w); }},
    {"ordner", true, [](const Profil& p) { return p.Ordner; },
     [](Profil& p, std::string_view w) { return OrdnerSetzen(p.Ordner, w); }},
    {"adresse", false, [](const Profil& p) { return p.Adresse; },
     [](Profil& p, std::string_view w) { return TextSetzen(p.Adresse, "adresse", w); }},
    {"schluessel", false, [](const Profil& p) { return p.Schluesseldatei; },
     [](Profil& p, std::string_view w) { return TextSetzen(p.Schluesseldatei, "schluessel", w); }},
    {"zertifizierungsstelle", false, [](const Profil& p) { return p.Zertifizierungsstelle; },
     [](Profil& p, std::string_view w) {
         return TextSetzen(p.Zertifizierungsstelle, "zertifizierungsstelle", w);
     }},
    {"verbindungsfrist", false,
     [](const Profil& p) {
         return p.Verbindungsfrist ? std::to_string(p.Verbindungsfrist) : std::string();
     },
     [](Profil& p, std::string_view w) { return FristSetzen(p.Verbindungsfrist, w); }},
    {"stillstandsfrist", false,
     [](const Profil& p) {
         return p.Stillstandsfrist ? std::to_string(p.Stillstandsfrist) : std::string();
     },
     [](Profil& p, std::string_view w) { return FristSetzen(p.Stillstandsfrist, w); }},
    {"wiederholungen", false,
     [](const Profil& p) {
         return p.Wiederholungen ? std::to_string(p.Wiederholungen) : std::string();
     },
     [](Profil& p, std::string_view w) -> Profilergebnis {
         // Unlike the port and the time-outs, an empty value is not caught first, so ZahlLesen
         // refuses it.
         const auto n = ZahlLesen(w, 1000);
         if (!n)
             return Ungueltig("Die Zahl der Wiederholungen " + Angefuehrt(w) +
                              " ist keine Zahl von 1 bis 1000.");
         p.Wiederholungen = *n;
         return {};
     }},
    {"mindestrate", false,
     [](const Profil& p) { return p.Mindestrate ? std::to_string(p.Mindestrate) : std::string(); },
     [](Profil& p, std::string_view w) -> Profilergebnis {
         const auto n = ZahlLesen(w, 1000000);
         if (!n)
             return Ungueltig("Die Mindestrate " + Angefuehrt(w) +
                              " ist keine Zahl von 1 bis 1000000 (kB/s).");
         p.Mindestrate = *n;
         return {};
     }},
}};

// A linear search with an exact, case-sensitive key match. Unknown keys give nullptr.
const Feld* FeldSuchen(std::string_view schluessel) {
    for (const Feld& f : kFelder)
        if (f.Schluessel == schluessel)
            return &f;
    return nullptr;
}

// The key is lower-cased for ASCII letters only and compared whole. "Password" is refused, while
// "passwort2" falls through to the unknown-key check.
bool IstPasswortschluessel(std::string_view s) {
    std::string klein(s);
    for (char& c : klein)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const std::string_view p : {"passwort", "password", "passwd", "pass", "kennwort"})
        if (klein == p)
            return true;
    return false;
}

// Comparing the name with its trimmed form catches leading or trailing whitespace. Brackets are
// refused because the name is written inside a "[Name]" line.
std::optional<std::string> NamensFehler(std::string_view name) {
    if (name.empty())
        return "Der Profilname fehlt.";
    if (Beschnitten(name) != name || HatSteuerzeichen(name) || !IstUtf8(name) ||
        name.find_first_of("[]") != std::string_view::npos)
        return "Der Profilname darf keine eckigen Klammern, keine Steuerzeichen und keine "
               "Leerzeichen am Anfang oder Ende enthalten.";
    return std::nullopt;
}

// The first required field whose key is not among `gesehen`.
std::optional<std::string_view> FehlendePflichtangabe(const std::vector<std::string_view>& gesehen) {
    // gesehen holds the table's own key views, so std::find compares text against text. The first
    // required key in table order that is not found is returned.
    for (const Feld& f : kFelder)
        if (f.Pflicht && std::find(gesehen.begin(), gesehen.end(), f.Schluessel) == gesehen.end())
            return f.Schluessel;
    return std::nullopt;
}

std::string HeimordnerErmitteln() {
    // A non-empty HOME comes first, then the passwd entry of the real user id. The result is empty
    // if neither gives a folder.
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

std::string_view ProtokollName(Protokoll art) {
    switch (art) {
    case Protokoll::Sftp:
        return "sftp";
    case Protokoll::Ftps:
        return "ftps";
    case Protokoll::Ftp:
        return "ftp";
    case Protokoll::Webdav:
        return "webdav";
    }
    // Reached only for a value outside the four enumerators.
    return "sftp";
}

// The inverse of ProtokollName, by exact and case-sensitive comparison, so "SFTP" gives nothing.
std::optional<Protokoll> ProtokollAusName(std::string_view name) {
    for (const Protokoll p : {Protokoll::Sftp, Protokoll::Ftps, Protokoll::Ftp, Protokoll::Webdav})
        if (ProtokollName(p) == name)
            return p;
    return std::nullopt;
}

std::uint16_t Standardport(Protokoll art, bool https) {
    switch (art) {
    case Protokoll::Sftp:
        return 22;
    case Protokoll::Ftps:
    case Protokoll::Ftp:
        return 21;
    case Protokoll::Webdav:
        return https ? 443 : 80;
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

bool Unverschluesselt(const Profil& p) {
    return p.Art == Protokoll::Ftp || (p.Art == Protokoll::Webdav && !p.Https);
}

namespace {

// ProfilfeldSetzen as the file is read: what the file holds and was written by us stays
// readable, whatever later choices are refused when a field is set.
Profilergebnis FeldSetzen(Profil& p, std::string_view schluessel, std::string_view wert) {
    const Feld* f = FeldSuchen(schluessel);
    if (!f)
        return {Profilfehler::SchluesselUnbekannt, 0,
                "Die Angabe " + Angefuehrt(schluessel) + " ist unbekannt."};
    // The value is trimmed before the empty check, so "host =   " counts as an empty required
    // field.
    wert = Beschnitten(wert);
    if (f->Pflicht && wert.empty())
        return {Profilfehler::PflichtangabeFehlt, 0,
                "Die Angabe " + Angefuehrt(schluessel) + " ist leer."};
    return f->Setzen(p, wert);
}

} // namespace

std::string OeffentlicherSchluesselText(std::string_view datei) {
    return Angefuehrt(datei) + " ist der öffentliche Schlüssel; wählen Sie die Datei ohne .pub.";
}

Profilergebnis ProfilfeldSetzen(Profil& p, std::string_view schluessel, std::string_view wert) {
    // The public half of a key pair where the private one belongs: said now, not at the
    // first connection.
    if (schluessel == "schluessel" && Beschnitten(wert).ends_with(".pub"))
        return Ungueltig(OeffentlicherSchluesselText(Beschnitten(wert)));
    return FeldSetzen(p, schluessel, wert);
}

std::string ProfilfeldLesen(const Profil& p, std::string_view schluessel) {
    const Feld* f = FeldSuchen(schluessel);
    // An unknown key gives the same empty text as a field that is not written.
    return f ? f->Lesen(p) : std::string();
}

Profilergebnis ProfilPruefen(const Profil& p) {
    if (const auto fehler = NamensFehler(p.Name))
        return {Profilfehler::NameUngueltig, 0, *fehler};
    for (const Feld& f : kFelder) {
        // A field's written text is fed back into its own setter. So a profile built in memory
        // must meet the same rules as one read from the file.
        const std::string text = f.Lesen(p);
        if (text.empty()) {
            // An empty text is allowed only for optional fields. For example, Port 0 writes
            // nothing and is skipped.
            if (f.Pflicht)
                return {Profilfehler::PflichtangabeFehlt, 0,
                        "Im Profil " + Angefuehrt(p.Name) + " fehlt die Angabe " +
                            Angefuehrt(f.Schluessel) + "."};
            continue;
        }
        // The reader trims values, so a value with whitespace at either end would not come back
        // unchanged.
        if (Beschnitten(text) != text)
            return Ungueltig("Die Angabe " + Angefuehrt(f.Schluessel) +
                             " beginnt oder endet mit einem Leerzeichen.");
        // The setter works on a copy, so p stays unchanged and can remain const.
        Profil kopie = p;
        if (Profilergebnis e = f.Setzen(kopie, text); !e)
            return e;
    }
    return {};
}

Profilliste ProfileAuswerten(std::string_view bytes) {
    Profilliste liste;
    // The size is checked before the byte order mark is removed, so the mark counts towards the
    // limit.
    if (bytes.size() > kGroessteProfildatei)
        return Profilergebnis{Profilfehler::ZuGross, 0,
                              "Die Profildatei ist zu groß (mehr als 1 MB)."};
    // A UTF-8 byte order mark at the start is dropped, so the first line parses like any other.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    Zeilenleser leser(bytes);
    std::string_view zeile;
    // aktuell points into liste.Profile and is set again right after each emplace_back, because
    // the vector may move its elements.
    Profil* aktuell = nullptr;
    int abschnittszeile = 0;
    std::size_t abschnittsanfang = 0;
    std::map<std::string, int, std::less<>> namen;     // name -> line of its section
    std::vector<std::string_view> gesehen;             // keys of the current section
    // Errors report the current line's number in the text and its start as the offset.
    auto fehler = [&](Profilfehler f, std::string text) {
        return Profilliste(Profilergebnis{f, leser.Anfang(), ZeilenMeldung(leser.Nummer(), text)});
    };
    // This closes the current section at each new section and at the end. It forces Https to true
    // for protocols other than WebDAV, so a stray "https = nein" there has no effect. A missing
    // required field is reported at the section's own line, not the current one.
    auto abschliessen = [&]() -> std::optional<Profilliste> {
        if (!aktuell)
            return std::nullopt;
        if (aktuell->Art != Protokoll::Webdav)
            aktuell->Https = true;
        if (const auto fehlt = FehlendePflichtangabe(gesehen))
            return Profilliste(Profilergebnis{
                Profilfehler::PflichtangabeFehlt, abschnittsanfang,
                ZeilenMeldung(abschnittszeile, "Im Profil " + Angefuehrt(aktuell->Name) +
                                                   " fehlt die Angabe " + Angefuehrt(*fehlt) +
                                                   ".")});
        return std::nullopt;
    };

    while (leser.Naechste(zeile)) {
        if (!IstUtf8(zeile))
            return fehler(Profilfehler::KeinUtf8, "Die Zeile ist kein gültiges UTF-8.");
        // Tabs are allowed. Every other byte below 0x20, and 0x7F, refuses the line.
        for (const char c : zeile)
            if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F))
                return fehler(Profilfehler::WertUngueltig, "Die Zeile enthält Steuerzeichen.");
        const std::string_view z = Beschnitten(zeile);
        // Blank lines and lines starting with "#" or ";" are skipped.
        if (z.empty() || z.front() == '#' || z.front() == ';')
            continue;
        if (z.front() == '[') {
            if (z.back() != ']' || z.size() < 2)
                return fehler(Profilfehler::AbschnittKaputt,
                              "Eine Abschnittszeile hat die Form „[Name]“.");
            // The previous section is closed before the new name is checked. So a missing field
            // there is reported ahead of any problem with this line.
            if (auto e = abschliessen())
                return *e;
            const std::string_view name = Beschnitten(z.substr(1, z.size() - 2));
            if (const auto f = NamensFehler(name))
                return fehler(Profilfehler::NameUngueltig, *f);
            // The map's transparent std::less<> lets find take the string_view without building a
            // string.
            if (const auto it = namen.find(name); it != namen.end())
                return fehler(Profilfehler::NameDoppelt, "Das Profil " + Angefuehrt(name) +
                                                             " steht schon in Zeile " +
                                                             std::to_string(it->second) + ".");
            namen.emplace(std::string(name), leser.Nummer());
            // The name stored for the profile is the trimmed text between the brackets.
            liste.Profile.emplace_back().Name = name;
            aktuell = &liste.Profile.back();
            abschnittszeile = leser.Nummer();
            abschnittsanfang = leser.Anfang();
            gesehen.clear();
            continue;
        }
        const std::size_t gleich = z.find('=');
        if (gleich == std::string_view::npos)
            return fehler(Profilfehler::OhneGleichheitszeichen,
                          "Erwartet wird „Angabe = Wert“ oder „[Name]“.");
        const std::string_view schluessel = Beschnitten(z.substr(0, gleich));
        const std::string_view wert = Beschnitten(z.substr(gleich + 1));
        // Password keys are refused even before the first section. This check runs before the
        // section and unknown-key checks.
        if (IstPasswortschluessel(schluessel))
            return fehler(Profilfehler::Passwort,
                          "Ein Passwort gehört nicht in die Profildatei; es wird im "
                          "Schlüsselbund gespeichert (tagesfunke profile password NAME) oder "
                          "steht in ~/.netrc.");
        if (!aktuell)
            return fehler(Profilfehler::OhneAbschnitt,
                          "Vor der ersten Zeile „[Name]“ steht eine Angabe.");
        const Feld* f = FeldSuchen(schluessel);
        if (!f)
            return fehler(Profilfehler::SchluesselUnbekannt,
                          "Die Angabe " + Angefuehrt(schluessel) + " ist unbekannt.");
        // A key may appear once per section. gesehen is cleared at each section line.
        for (const std::string_view s : gesehen)
            if (s == f->Schluessel)
                return fehler(Profilfehler::SchluesselDoppelt,
                              "Die Angabe " + Angefuehrt(schluessel) + " steht im Profil " +
                                  Angefuehrt(aktuell->Name) + " doppelt.");
        // The table's key is stored, not the line's text, so the view stays valid for the whole
        // parse.
        gesehen.push_back(f->Schluessel);
        // FeldSetzen skips the ".pub" check that ProfilfeldSetzen makes, so a file holding such a
        // key file still loads.
        const Profilergebnis e = FeldSetzen(*aktuell, f->Schluessel, wert);
        if (!e)
            return fehler(e.Fehler, e.Beschreibung);
    }
    // The last section has no following section line, so it is closed here.
    if (auto e = abschliessen())
        return *e;
    return liste;
}

Profilliste ProfileLesen(const fs::path& datei) {
    std::string bytes;
    const Dateiergebnis e = DateiLesen(datei, bytes, kGroessteProfildatei);
    // A missing file is an empty list with no error, the state before the first save.
    if (e.Fehler == Dateifehler::Fehlt)
        return {};
    if (e.Fehler == Dateifehler::ZuGross)
        return Profilergebnis{Profilfehler::ZuGross, 0,
                              "Die Profildatei ist zu groß (mehr als 1 MB)."};
    if (!e)
        return Profilergebnis{Profilfehler::NichtLesbar, 0,
                              "Die Profildatei kann nicht gelesen werden: " + datei.string()};
    return ProfileAuswerten(bytes);
}

// Fields with an empty text are left out, in table order. The result is "key = value" lines only.
std::string ProfilZeilen(const Profil& p) {
    std::string s;
    for (const Feld& f : kFelder) {
        const std::string wert = f.Lesen(p);
        if (wert.empty())
            continue;
        s += f.Schluessel;
        s += " = ";
        s += wert;
        s += '\n';
    }
    return s;
}

std::string ProfileText(const std::vector<Profil>& profile) {
    // These header lines start with "#", which the reader skips.
    std::string s = "# Profile zum Veröffentlichen der Tagesfunke (tagesfunke profile, Fenster "
                    "„Veröffentlichen“).\n"
                    "# Passwörter stehen nie hier, sondern im Schlüsselbund oder in ~/.netrc.\n";
    for (const Profil& p : profile) {
        // A blank line goes before each section; the reader skips it.
        s += "\n[";
        s += p.Name;
        s += "]\n";
        s += ProfilZeilen(p);
    }
    return s;
}

Profilergebnis ProfileSpeichern(const fs::path& datei, const std::vector<Profil>& profile) {
    std::map<std::string_view, int> namen;
    // Every profile is checked, and names must be unique, before anything is written. So a bad
    // list leaves the old file as it was.
    for (const Profil& p : profile) {
        if (Profilergebnis e = ProfilPruefen(p); !e)
            return e;
        if (++namen[p.Name] > 1)
            return {Profilfehler::NameDoppelt, 0,
                    "Das Profil " + Angefuehrt(p.Name) + " steht doppelt in der Liste."};
    }
    // The file names servers and users: the user's alone, in a folder of the user's alone.
    if (datei.has_parent_path())
        if (const Dateiergebnis o = PrivatenOrdnerAnlegen(datei.parent_path()); !o)
            return {Profilfehler::NichtGeschrieben, 0, o.Beschreibung};
    // Replaced but its folder not flushed: the file is there, as good as any other save.
    const Dateiergebnis e = DateiSicherErsetzen(datei, ProfileText(profile), Dateirechte::Privat);
    if (!e && e.Fehler != Dateifehler::NichtGesichert)
        return {Profilfehler::NichtGeschrieben, 0,
                "Die Profildatei kann nicht geschrieben werden: " + datei.string()};
    return {};
}

// Returns the first profile whose name matches exactly, or nullptr.
const Profil* ProfilSuchen(const std::vector<Profil>& profile, std::string_view name) {
    for (const Profil& p : profile)
        if (p.Name == name)
            return &p;
    return nullptr;
}

// All program files sit under one fixed folder name below the configuration folder. The two system
// paths stay empty when no home folder is known.
Profilorte ProfilorteUnter(const fs::path& konfigurationsordner, const fs::path& heimordner) {
    Profilorte o;
    o.Ordner = konfigurationsordner / "Editor für Tagesfunke";
    o.Profildatei = o.Ordner / "Profile.conf";
    o.BekannteHosts = o.Ordner / "bekannte_hosts";
    o.Zertifikatsnadeln = o.Ordner / "zertifikate";
    o.Standordner = o.Ordner / "Veroeffentlicht";
    if (!heimordner.empty()) {
        o.SystemBekannteHosts = heimordner / ".ssh" / "known_hosts";
        o.Netrc = heimordner / ".netrc";
    }
    return o;
}

Profilorte ProfilorteErmitteln() {
    const fs::path heim = HeimordnerErmitteln();
    fs::path konfiguration;
    // XDG_CONFIG_HOME is used only when it is set, non-empty and absolute. Otherwise the code
    // falls back to ~/.config.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && fs::path(x).is_absolute())
        konfiguration = x;
    else if (!heim.empty())
        konfiguration = heim / ".config";
    return ProfilorteUnter(konfiguration, heim);
}

std::string ProfildateiFehlerText(const fs::path& datei, const Profilergebnis& e) {
    return "Die Profildatei ist fehlerhaft: " + datei.string() + "\n" + e.Beschreibung;
}

// The new profile p is overwritten field by field with the five values the frontends do not edit.
void VerborgeneFelderUebernehmen(Profil& p, const Profil& alt) {
    p.Zertifizierungsstelle = alt.Zertifizierungsstelle;
    p.Verbindungsfrist = alt.Verbindungsfrist;
    p.Stillstandsfrist = alt.Stillstandsfrist;
    p.Wiederholungen = alt.Wiederholungen;
    p.Mindestrate = alt.Mindestrate;
}

// The port is copied as it is, 0 included. The two time-outs are set only when above 0, so the
// defaults of Verbindungsangaben stay in place otherwise.
Verbindungsangaben VerbindungsangabenErstellen(const Profil& p, const Profilorte& orte) {
    Verbindungsangaben a;
    a.Art = p.Art;
    a.Host = p.Host;
    a.Port = p.Port;
    a.Benutzer = p.Benutzer;
    a.Ordner = p.Ordner;
    a.Https = p.Https;
    a.Schluesseldatei = p.Schluesseldatei;
    a.Zertifizierungsstellen = p.Zertifizierungsstelle;
    a.EigeneBekannteHosts = orte.BekannteHosts;
    a.SystemBekannteHosts = orte.SystemBekannteHosts;
    a.Zertifikatsnadeln = orte.Zertifikatsnadeln;
    if (p.Verbindungsfrist > 0)
        a.Verbindungsfrist = std::chrono::seconds(p.Verbindungsfrist);
    if (p.Stillstandsfrist > 0)
        a.Stillstandsfrist = std::chrono::seconds(p.Stillstandsfrist);
    return a;
}

} // namespace tf::publish

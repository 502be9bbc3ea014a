/*
 * Keeps the user's pinned TLS certificate fingerprints in a text file of "host port fingerprint"
 * lines. NadelnLaden reads the file and passes its bytes to NadelnLesen, which checks each line
 * and collects the pins. GepinnterFingerabdruck looks a pin up, and NadelSpeichern loads the list,
 * merges one pin and writes the whole list back through NadelnSchreiben. Hosts are lowercased on
 * every way in, so lookups and merges ignore case.
 */
#include "core/publish/curl/zertifikatsnadeln.h"

#include <charconv>
#include <system_error>

#include "core/publish/curl/servertext.h"

namespace tf::publish {
namespace {

// Only ASCII letters change; other bytes, such as UTF-8 in a host name, pass through as they are.
std::string Klein(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The standard base64 alphabet without '=', since the fingerprints carry no padding.
bool IstBase64Zeichen(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Splits at runs of blanks and tabs and never yields an empty field: "a  b\t" gives "a" and "b".
std::vector<std::string_view> Felder(std::string_view zeile) {
    std::vector<std::string_view> f;
    std::size_t i = 0;
    while (i < zeile.size()) {
        while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t'))
            ++i;
        const std::size_t anfang = i;
        while (i < zeile.size() && zeile[i] != ' ' && zeile[i] != '\t')
            ++i;
        if (i > anfang)
            f.push_back(zeile.substr(anfang, i - anfang));
    }
    return f;
}

} // namespace

bool IstFingerabdruck(std::string_view text) {
    constexpr std::string_view kVorsatz = "SHA256:";
    // 32 bytes of SHA-256 are 256 bits, which base64 without padding writes in 43 characters (256
    // / 6 rounded up).
    if (text.size() != kVorsatz.size() + 43 || !text.starts_with(kVorsatz))
        return false;
    for (const char c : text.substr(kVorsatz.size()))
        if (!IstBase64Zeichen(c))
            return false;
    return true;
}

Nadelliste NadelnLesen(std::string_view bytes) {
    Nadelliste liste;
    std::size_t pos = 0;
    std::size_t nummer = 0;
    // A last line without '\n' still counts, and a trailing '\n' ends the loop without an extra
    // empty line.
    while (pos < bytes.size()) {
        std::size_t ende = bytes.find('\n', pos);
        if (ende == std::string_view::npos)
            ende = bytes.size();
        std::string_view zeile = bytes.substr(pos, ende - pos);
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // an editor.
        ++nummer;
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.remove_suffix(1);
        const std::vector<std::string_view> f = Felder(zeile);
        if (!f.empty() && !f[0].starts_with('#')) {
            auto fehler = [&](const std::string& grund) {
                // The returned list carries only the failure, with the byte offset of the line's
                // start; pins read so far are dropped.
                Nadelliste l(Nadelfehler::Zeile, pos,
                             "Die Zertifikatsnadeln sind in Zeile " + std::to_string(nummer) +
                                 " unverständlich: " + grund + ".");
                return l;
            };
            if (f.size() != 3)
                return fehler("erwartet werden Host, Port und Fingerabdruck");
            unsigned port = 0;
            // from_chars must consume the whole field, so "99x" is refused; "-1" fails to parse,
            // and 0 is refused by the range check.
            const auto [p, ec] = std::from_chars(f[1].data(), f[1].data() + f[1].size(), port);
            if (ec != std::errc{} || p != f[1].data() + f[1].size() || port == 0 || port > 65535)
                return fehler("der Port „" + Anzeigbar(f[1], 20) + "“ ist keine Zahl von 1 bis 65535");
            if (!IstFingerabdruck(f[2]))
                return fehler("„" + Anzeigbar(f[2], 60) + "“ ist kein SHA-256-Fingerabdruck");
            Zertifikatsnadel n{Klein(f[0]), static_cast<std::uint16_t>(port), std::string(f[2])};
            bool ersetzt = false;
            // A later line for the same host and port overwrites the earlier pin in place, keeping
            // the order of first appearance.
            for (Zertifikatsnadel& alt : liste.Nadeln)
                if (alt.Host == n.Host && alt.Port == n.Port) {
                    alt = n;
                    ersetzt = true;
                }
            if (!ersetzt)
                liste.Nadeln.push_back(std::move(n));
        }
        pos = ende + 1;
    }
    return liste;
}

std::string NadelnSchreiben(const std::vector<Zertifikatsnadel>& nadeln) {
    // The header starts with '#', so NadelnLesen skips it when the file is read back.
    std::string out = "# Bestätigte Serverzertifikate: Host Port SHA-256-Fingerabdruck\n";
    for (const Zertifikatsnadel& n : nadeln)
        out += n.Host + " " + std::to_string(n.Port) + " " + n.Fingerabdruck + "\n";
    return out;
}

Nadelliste NadelnLaden(const std::filesystem::path& datei) {
    if (datei.empty())
        return {};
    std::string inhalt;
    const Dateiergebnis gelesen = DateiLesen(datei, inhalt, 1 << 20);
    // A missing file is an empty list rather than a failure, so saving the first pin can create
    // it.
    if (gelesen.Fehler == Dateifehler::Fehlt)
        return {};
    if (!gelesen)
        return {Nadelfehler::Datei, 0,
                "Die Zertifikatsnadeln in „" + datei.string() + "“ können nicht gelesen werden."};
    Nadelliste l = NadelnLesen(inhalt);
    if (!l)
        l.Beschreibung.insert(l.Beschreibung.find(" sind"), " in „" + datei.string() + "“");
    return l;
}

std::string GepinnterFingerabdruck(const std::vector<Zertifikatsnadel>& nadeln, std::string_view host,
                                   std::uint16_t port) {
    const std::string klein = Klein(host);
    for (const Zertifikatsnadel& n : nadeln)
        if (n.Host == klein && n.Port == port)
            return n.Fingerabdruck;
    return {};
}

Ergebnis<Nadelfehler> NadelSpeichern(const std::filesystem::path& datei, Zertifikatsnadel nadel) {
    Nadelliste l = NadelnLaden(datei);
    // Returning before any write leaves an unreadable or malformed file as it is, instead of
    // replacing it with a single pin.
    if (!l)
        return {l.Fehler, l.Offset, l.Beschreibung};
    nadel.Host = Klein(nadel.Host);
    bool ersetzt = false;
    for (Zertifikatsnadel& n : l.Nadeln)
        if (n.Host == nadel.Host && n.Port == nadel.Port) {
            n = nadel;
            ersetzt = true;
        }
    if (!ersetzt)
        l.Nadeln.push_back(nadel);
    // A path without a parent folder skips creating the folder; with one, the folder is made
    // private before the file is replaced.
    Dateiergebnis geschrieben = datei.has_parent_path()
                                    ? PrivatenOrdnerAnlegen(datei.parent_path())
                                    : Dateiergebnis{};
    if (geschrieben)
        geschrieben = DateiErsetzen(datei, NadelnSchreiben(l.Nadeln), Dateirechte::Privat);
    if (!geschrieben)
        return {Nadelfehler::Datei, 0,
                "Der Fingerabdruck konnte nicht in „" + datei.string() + "“ gespeichert werden."};
    return {};
}

} // namespace tf::publish

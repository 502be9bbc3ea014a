/*
 * Keeps, per profile and destination, a record of the published files, each with its SHA-256, size
 * and two optional times, as a text file plus an append-only journal. A run opens a Standjournal
 * and appends a line for each file uploaded or removed, so a killed run loses nothing. StandLesen
 * reads the record and then replays the journal over it. StandSchreiben writes the whole record
 * anew and only then drops the journal. The year queries use StandLaden to tell which profiles
 * have published a given year.
 */
#include "core/publish/stand.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/base/datei.h"
#include "core/publish/bestand.h"
#include "core/publish/profil.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

// Version 1 records carry no times. Both versions are read, but StandText always writes version 2.
constexpr std::string_view kKopf1 = "tagesfunke-stand 1";
constexpr std::string_view kKopf2 = "tagesfunke-stand 2";
constexpr std::string_view kZiel = "ziel ";
// Size bound of 64 MiB (64 << 20 bytes), passed to every DateiLesen of a record or journal here.
constexpr std::uintmax_t kGroessterStand = 64u << 20;

// Exactly 64 lowercase hex digits. An uppercase digest is rejected.
bool IstSha256(std::string_view s) {
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The next field up to a blank; false when there is none or it is empty.
bool Feld(std::string_view& rest, std::string_view& feld) {
    // A field needs a blank after it, so Feld never takes the last part of a line (the path),
    // which may itself hold blanks. For "abc 12 x y", two calls give "abc" and "12" and leave "x
    // y".
    const std::size_t a = rest.find(' ');
    if (a == 0 || a == std::string_view::npos)
        return false;
    feld = rest.substr(0, a);
    rest.remove_prefix(a + 1);
    return true;
}

std::optional<std::uint64_t> Zahl(std::string_view s) {
    // At most 19 digits, so n * 10 + digit cannot overflow 64 bits, since nineteen nines lie below
    // 2^64. A sign or a blank is rejected.
    if (s.empty() || s.size() > 19)
        return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// "-" or a number of at most 19 digits that a time of 64 bits holds.
bool Zeitfeld(std::string_view s, std::optional<std::int64_t>& zeit) {
    if (s == "-") {
        zeit.reset();
        return true;
    }
    const auto n = Zahl(s);
    // Values above the int64 maximum are refused rather than turned negative by the cast.
    if (!n || *n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    zeit = static_cast<std::int64_t>(*n);
    return true;
}

// Targets and paths hold no control characters (a line end among them would not come back).
bool OhneSteuerzeichen(std::string_view s) {
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Version 1: "<sha256> <size> <path>"; version 2: "<sha256> <size> <remote> <local> <path>".
bool EintragLesen(std::string_view zeile, int version, std::string& pfad, Standeintrag& e) {
    // Fields are taken in order: sha, size and, in version 2, remote and local time. Whatever
    // remains is the path, which must not be empty.
    std::string_view sha, groesse;
    if (!Feld(zeile, sha) || !Feld(zeile, groesse) || !IstSha256(sha))
        return false;
    const auto n = Zahl(groesse);
    if (!n)
        return false;
    e = Standeintrag{*n, std::string(sha), std::nullopt, std::nullopt};
    if (version == 2) {
        std::string_view fern, lokal;
        if (!Feld(zeile, fern) || !Feld(zeile, lokal) || !Zeitfeld(fern, e.FernZeit) ||
            !Zeitfeld(lokal, e.LokalZeit))
            return false;
    }
    if (zeile.empty() || !OhneSteuerzeichen(zeile))
        return false;
    pfad = zeile;
    return true;
}

std::string Zeittext(const std::optional<std::int64_t>& zeit) {
    // Negative times are written as "-" and so are read back as nullopt.
    return zeit && *zeit >= 0 ? std::to_string(*zeit) : std::string("-");
}

std::string EintragText(std::string_view pfad, const Standeintrag& e) {
    std::string s = e.Sha256;
    s += ' ';
    s += std::to_string(e.Groesse);
    s += ' ';
    s += Zeittext(e.FernZeit);
    s += ' ';
    s += Zeittext(e.LokalZeit);
    s += ' ';
    s += pfad;
    return s;
}

// A profile name as a file name: letters, digits, "_", "-" and inner dots stay, every other
// byte is written "%XX".
std::string Dateiname(std::string_view profilname) {
    // Example: "mein profil" becomes "mein%20profil". A leading dot is escaped as "%2E", so no
    // file name can be "." or "..".
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string name;
    for (std::size_t i = 0; i < profilname.size(); ++i) {
        const auto c = static_cast<unsigned char>(profilname[i]);
        const bool frei = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-' || (c == '.' && i > 0);
        if (frei) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
        }
    }
    return name;
}

} // namespace

void JournalAnwenden(std::string_view bytes, std::string_view ziel, Stand& s) {
    // Everything after the last line end is a torn line of a killed run and is ignored. A journal
    // without any line end changes nothing.
    const std::size_t ende = bytes.rfind('\n');
    if (ende == std::string_view::npos)
        return;
    Zeilenleser leser(bytes.substr(0, ende + 1));
    std::string_view zeile;
    // The first line must name this very target, otherwise the whole journal is ignored.
    if (!leser.Naechste(zeile) || zeile.substr(0, kZiel.size()) != kZiel ||
        zeile.substr(kZiel.size()) != ziel)
        return;
    while (leser.Naechste(zeile)) {
        const std::string_view art = zeile.substr(0, 2);
        // Later lines win: "* p" followed by "- p" leaves p out. Entries that fail to parse are
        // skipped one by one, unlike StandAuswerten, which drops the whole record.
        if (art == "* " || art == "+ ") {
            std::string pfad;
            Standeintrag e;
            if (EintragLesen(zeile.substr(2), art == "* " ? 2 : 1, pfad, e))
                s.Dateien[pfad] = std::move(e);
        } else if (art == "- " && zeile.size() > 2) {
            if (const auto it = s.Dateien.find(zeile.substr(2)); it != s.Dateien.end())
                s.Dateien.erase(it);
        }
    }
}

std::string Zielkennung(const Verbindungsangaben& a) {
    // WebDAV without HTTPS gets "+http", so it and its HTTPS counterpart get separate ids and
    // therefore separate record files.
    std::string s(ProtokollName(a.Art));
    if (a.Art == Protokoll::Webdav && !a.Https)
        s += "+http";
    s += "://";
    s += a.Benutzer;
    s += '@';
    s += a.Host;
    s += ':';
    // Port 0 means the default, so an omitted port and an explicitly given default port yield the
    // same id.
    s += std::to_string(a.Port ? a.Port : Standardport(a.Art, a.Https));
    // Puts a '/' before a folder that lacks one. An empty folder yields a trailing "/".
    if (a.Ordner.empty() || a.Ordner.front() != '/')
        s += '/';
    s += a.Ordner;
    return s;
}

std::string StandText(const Stand& s) {
    std::string t(kKopf2);
    t += '\n';
    t += kZiel;
    t += s.Ziel;
    t += '\n';
    for (const auto& [pfad, e] : s.Dateien) {
        t += EintragText(pfad, e);
        t += '\n';
    }
    return t;
}

Stand StandAuswerten(std::string_view bytes) {
    Stand s;
    Zeilenleser leser(bytes);
    std::string_view zeile;
    // Any malformed line, or a target holding control characters, makes the whole result an empty
    // record.
    if (!leser.Naechste(zeile) || (zeile != kKopf1 && zeile != kKopf2))
        return {};
    const int version = zeile == kKopf1 ? 1 : 2;
    if (!leser.Naechste(zeile) || zeile.substr(0, kZiel.size()) != kZiel)
        return {};
    s.Ziel = zeile.substr(kZiel.size());
    if (!OhneSteuerzeichen(s.Ziel))
        return {};
    while (leser.Naechste(zeile)) {
        std::string pfad;
        Standeintrag e;
        if (!EintragLesen(zeile, version, pfad, e))
            return {};
        s.Dateien[pfad] = std::move(e);
    }
    return s;
}

fs::path Profilstandordner(const Profilorte& orte, std::string_view profilname) {
    return orte.Standordner / Dateiname(profilname);
}

fs::path Standdatei(const Profilorte& orte, std::string_view profilname, std::string_view ziel) {
    // Only the first 16 hex digits of the SHA-256 of the target id name the file, as "<16
    // hex>.stand" in the profile's folder. Each destination of one profile thus has its own
    // record.
    const std::string hash = Sha256Hex(ziel);
    return Profilstandordner(orte, profilname) / (hash.substr(0, 16) + ".stand");
}

fs::path AlteStanddatei(const Profilorte& orte, std::string_view profilname) {
    return orte.Standordner / (Dateiname(profilname) + ".stand");
}

fs::path Journaldatei(const fs::path& standdatei) {
    fs::path j = standdatei;
    j += ".journal";
    return j;
}

// A missing or unreadable file, or a record of another target, leaves an empty record. The journal
// is still replayed over it, so the work of a run that never reached StandSchreiben is kept.
Stand StandLesen(const fs::path& standdatei, std::string_view ziel) {
    std::string bytes;
    Stand s;
    if (DateiLesen(standdatei, bytes, kGroessterStand))
        s = StandAuswerten(bytes);
    if (s.Ziel != ziel)
        s = Stand{};
    s.Ziel = ziel;
    if (DateiLesen(Journaldatei(standdatei), bytes, kGroessterStand))
        JournalAnwenden(bytes, ziel, s);
    return s;
}

Stand StandLaden(const Profilorte& orte, std::string_view profilname, std::string_view ziel) {
    const fs::path datei = Standdatei(orte, profilname, ziel);
    std::error_code ec;
    // The per-target record is used as soon as it or its journal exists. Otherwise the old single
    // per-profile file is read, and StandLesen empties it if it names another target.
    if (fs::exists(datei, ec) || fs::exists(Journaldatei(datei), ec))
        return StandLesen(datei, ziel);
    return StandLesen(AlteStanddatei(orte, profilname), ziel);
}

void AltenStandEntfernen(const Profilorte& orte, std::string_view profilname,
                         std::string_view ziel) {
    const fs::path alt = AlteStanddatei(orte, profilname);
    std::string bytes;
    // The old record goes only when it names this target, so an old record of another destination
    // stays.
    if (!DateiLesen(alt, bytes, kGroessterStand) || StandAuswerten(bytes).Ziel != ziel)
        return;
    DateiEntfernen(alt);
    DateiEntfernen(Journaldatei(alt));
}

bool StandSchreiben(const fs::path& standdatei, const Stand& s) {
    PrivatenOrdnerAnlegen(standdatei.parent_path());
    // Not flushed to the device means not sure to survive a power cut: the journal stays, so
    // that the next run reads the same again.
    if (!DateiSicherErsetzen(standdatei, StandText(s), Dateirechte::Privat))
        return false;
    // Dropping the journal after the replace, not before, keeps its lines until a record holding
    // them is in place.
    DateiEntfernen(Journaldatei(standdatei));
    return true;
}

Standjournal::~Standjournal() {
    Schliessen();
}

bool Standjournal::Oeffnen(const fs::path& standdatei, std::string_view ziel) {
    Schliessen();
    PrivatenOrdnerAnlegen(standdatei.parent_path());
    const fs::path j = Journaldatei(standdatei);
    // A journal of another target (or a torn first line) is started afresh.
    std::string alt;
    // passend holds when the journal exists and starts with exactly "ziel <target>\n".
    const bool passend = DateiLesen(j, alt, kGroessterStand) &&
                         alt.rfind(std::string(kZiel) + std::string(ziel) + "\n", 0) == 0;
    // O_APPEND puts every line at the end, and O_TRUNC (only when not passend) empties a foreign
    // or torn journal. O_NOFOLLOW refuses a symbolic link. The fchmod that follows is needed
    // because open applies 0600 only when it creates the file.
    fd_ = ::open(j.c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (passend ? 0 : O_TRUNC),
                 0600);
    if (fd_ < 0)
        return false;
    ::fchmod(fd_, 0600);
    // A torn last line of a killed run must not swallow the next one.
    if (passend && !alt.empty() && alt.back() != '\n')
        Zeile("");
    // A fresh journal starts with the target line that JournalAnwenden checks.
    if (!passend)
        Zeile(std::string(kZiel) + std::string(ziel));
    return true;
}

void Standjournal::Hochgeladen(std::string_view pfad, const Standeintrag& e) {
    Zeile("* " + EintragText(pfad, e));
}

void Standjournal::Entfernt(std::string_view pfad) {
    Zeile("- " + std::string(pfad));
}

void Standjournal::Schliessen() {
    if (fd_ >= 0)
        ::close(fd_);
    // With fd_ reset, a second Schliessen and any Zeile after it do nothing.
    fd_ = -1;
}

void Standjournal::Zeile(const std::string& zeile) {
    if (fd_ < 0)
        return;
    const std::string s = zeile + "\n";
    std::string_view rest = s;
    while (!rest.empty()) {
        // write may take only part of the string or be interrupted, so the loop retries until
        // everything is written. It stops silently on any other error or on a zero-byte write, and
        // a lost line is not reported.
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

void StaendeEntfernen(const Profilorte& orte, std::string_view profilname) {
    std::error_code ec;
    // Removes the records of every destination of the profile, plus the old single record and its
    // journal. Errors are ignored.
    fs::remove_all(Profilstandordner(orte, profilname), ec);
    const fs::path alt = AlteStanddatei(orte, profilname);
    fs::remove(alt, ec);
    fs::remove(Journaldatei(alt), ec);
}

std::vector<int> VeroeffentlichteJahre(const Profil& p, const Profilorte& orte) {
    return JahreImStand(
        StandLaden(orte, p.Name, Zielkennung(VerbindungsangabenErstellen(p, orte))));
}

std::vector<int> JahreImStand(const Stand& s) {
    std::vector<int> jahre;
    for (const auto& [pfad, e] : s.Dateien) {
        // Only paths whose first segment has four characters count. "2024/01/x.html" gives 2024,
        // while "archiv/..." and "24/..." are skipped, as is a non-numeric first segment.
        const std::size_t schraeg = pfad.find('/');
        if (schraeg != 4)
            continue;
        const auto jahr = Zahl(std::string_view(pfad).substr(0, 4));
        // Only adjacent repeats are dropped, so each year appears once only when the paths of one
        // year come one after another.
        if (jahr && (jahre.empty() || jahre.back() != static_cast<int>(*jahr)))
            jahre.push_back(static_cast<int>(*jahr));
    }
    return jahre;
}

const Profil* VeroeffentlichtMit(const std::vector<Profil>& profile, const Profilorte& orte,
                                 int jahr) {
    // Returns the first profile, in the given order, whose present destination's record holds the
    // year, or nullptr. binary_search assumes the years ascend.
    for (const Profil& p : profile) {
        const std::vector<int> jahre = VeroeffentlichteJahre(p, orte);
        if (std::binary_search(jahre.begin(), jahre.end(), jahr))
            return &p;
    }
    return nullptr;
}

std::vector<const Profil*> VeroeffentlichtMitAllen(const std::vector<Profil>& profile,
                                                  const Profilorte& orte, int jahr) {
    // When the record of the profile's present destination was last written (a run appends to
    // the journal and folds it into the record at its end); the old single record otherwise.
    const auto zuletzt = [&](const Profil& p) {
        const fs::path datei =
            Standdatei(orte, p.Name, Zielkennung(VerbindungsangabenErstellen(p, orte)));
        // Starts at the minimum, so a profile with none of the three files sorts last.
        fs::file_time_type zeit = fs::file_time_type::min();
        for (const fs::path& f : {datei, Journaldatei(datei), AlteStanddatei(orte, p.Name)}) {
            std::error_code ec;
            const fs::file_time_type t = fs::last_write_time(f, ec);
            if (!ec)
                zeit = std::max(zeit, t);
        }
        return zeit;
    };
    std::vector<std::pair<fs::file_time_type, const Profil*>> treffer;
    for (const Profil& p : profile) {
        const std::vector<int> jahre = VeroeffentlichteJahre(p, orte);
        if (std::binary_search(jahre.begin(), jahre.end(), jahr))
            treffer.emplace_back(zuletzt(p), &p);
    }
    // Newest record first. stable_sort keeps the given profile order among equal times.
    std::stable_sort(treffer.begin(), treffer.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const Profil*> alle;
    for (const auto& [zeit, p] : treffer)
        alle.push_back(p);
    return alle;
}

} // namespace tf::publish

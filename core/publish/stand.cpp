#include "core/publish/stand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/datei.h"
#include "core/publish/profil.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kKopf = "tagesfunke-stand 1";
constexpr std::string_view kZiel = "ziel ";
constexpr std::uintmax_t kGroessterStand = 64u << 20;

bool IstSha256(std::string_view s) {
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// "<sha256> <size> <path>"
bool EintragLesen(std::string_view zeile, std::string& pfad, Standeintrag& e) {
    const std::size_t a = zeile.find(' ');
    if (a == std::string_view::npos)
        return false;
    const std::size_t b = zeile.find(' ', a + 1);
    if (b == std::string_view::npos || b == a + 1 || b - a - 1 > 19 || b + 1 >= zeile.size())
        return false;
    const std::string_view sha = zeile.substr(0, a);
    const std::string_view groesse = zeile.substr(a + 1, b - a - 1);
    if (!IstSha256(sha))
        return false;
    std::uint64_t n = 0;
    for (const char c : groesse) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    e.Sha256 = sha;
    e.Groesse = n;
    pfad = zeile.substr(b + 1);
    return true;
}

std::string EintragText(std::string_view pfad, const Standeintrag& e) {
    std::string s = e.Sha256;
    s += ' ';
    s += std::to_string(e.Groesse);
    s += ' ';
    s += pfad;
    return s;
}

// Applies the journal's complete lines to `s` when it names the same target.
void JournalAnwenden(std::string_view bytes, std::string_view ziel, Stand& s) {
    const std::size_t ende = bytes.rfind('\n');
    if (ende == std::string_view::npos)
        return;
    Zeilenleser leser(bytes.substr(0, ende + 1));
    std::string_view zeile;
    if (!leser.Naechste(zeile) || zeile.substr(0, kZiel.size()) != kZiel ||
        zeile.substr(kZiel.size()) != ziel)
        return;
    while (leser.Naechste(zeile)) {
        if (zeile.substr(0, 2) == "+ ") {
            std::string pfad;
            Standeintrag e;
            if (EintragLesen(zeile.substr(2), pfad, e))
                s.Dateien[pfad] = std::move(e);
        } else if (zeile.substr(0, 2) == "- " && zeile.size() > 2) {
            if (const auto it = s.Dateien.find(zeile.substr(2)); it != s.Dateien.end())
                s.Dateien.erase(it);
        }
    }
}

} // namespace

std::string Zielkennung(const Verbindungsangaben& a) {
    std::string s(ProtokollName(a.Art));
    if (a.Art == Protokoll::Webdav && !a.Https)
        s += "+http";
    s += "://";
    s += a.Benutzer;
    s += '@';
    s += a.Host;
    s += ':';
    s += std::to_string(a.Port ? a.Port : Standardport(a.Art, a.Https));
    if (a.Ordner.empty() || a.Ordner.front() != '/')
        s += '/';
    s += a.Ordner;
    return s;
}

std::string StandText(const Stand& s) {
    std::string t(kKopf);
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
    if (!leser.Naechste(zeile) || zeile != kKopf)
        return {};
    if (!leser.Naechste(zeile) || zeile.substr(0, kZiel.size()) != kZiel)
        return {};
    s.Ziel = zeile.substr(kZiel.size());
    while (leser.Naechste(zeile)) {
        std::string pfad;
        Standeintrag e;
        if (!EintragLesen(zeile, pfad, e))
            return {};
        s.Dateien[pfad] = std::move(e);
    }
    return s;
}

fs::path Journaldatei(const fs::path& standdatei) {
    fs::path j = standdatei;
    j += ".journal";
    return j;
}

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

bool StandSchreiben(const fs::path& standdatei, const Stand& s) {
    std::error_code ec;
    fs::create_directories(standdatei.parent_path(), ec);
    // Not flushed to the device means not sure to survive a power cut: the journal stays, so
    // that the next run reads the same again.
    if (!DateiSicherErsetzen(standdatei, StandText(s)))
        return false;
    DateiEntfernen(Journaldatei(standdatei));
    return true;
}

Standjournal::~Standjournal() {
    Schliessen();
}

bool Standjournal::Oeffnen(const fs::path& standdatei, std::string_view ziel) {
    Schliessen();
    std::error_code ec;
    fs::create_directories(standdatei.parent_path(), ec);
    const fs::path j = Journaldatei(standdatei);
    // A journal of another target (or a torn first line) is started afresh.
    std::string alt;
    const bool passend = DateiLesen(j, alt, kGroessterStand) &&
                         alt.rfind(std::string(kZiel) + std::string(ziel) + "\n", 0) == 0;
    fd_ = ::open(j.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (passend ? 0 : O_TRUNC),
                 0600);
    if (fd_ < 0)
        return false;
    // A torn last line of a killed run must not swallow the next one.
    if (passend && !alt.empty() && alt.back() != '\n')
        Zeile("");
    if (!passend)
        Zeile(std::string(kZiel) + std::string(ziel));
    return true;
}

void Standjournal::Hochgeladen(std::string_view pfad, const Standeintrag& e) {
    Zeile("+ " + EintragText(pfad, e));
}

void Standjournal::Entfernt(std::string_view pfad) {
    Zeile("- " + std::string(pfad));
}

void Standjournal::Schliessen() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Standjournal::Zeile(const std::string& zeile) {
    if (fd_ < 0)
        return;
    const std::string s = zeile + "\n";
    std::string_view rest = s;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace tf::publish

namespace tf::publish {

void StandEntfernen(const fs::path& standdatei) {
    std::error_code ec;
    fs::remove(standdatei, ec);
    fs::remove(Journaldatei(standdatei), ec);
}

const Profil* VeroeffentlichtMit(const std::vector<Profil>& profile, const Profilorte& orte,
                                 int jahr) {
    const std::string ordner = std::to_string(jahr) + "/";
    for (const Profil& p : profile) {
        const Stand s =
            StandLesen(Standdatei(orte, p.Name), Zielkennung(VerbindungsangabenErstellen(p, orte)));
        const auto erster = s.Dateien.lower_bound(ordner);
        if (erster != s.Dateien.end() && erster->first.compare(0, ordner.size(), ordner) == 0)
            return &p;
    }
    return nullptr;
}

} // namespace tf::publish

/*
 * Guards a publishing target twice: a `flock` on a local file keeps out other runs on the same
 * computer, and a claim file on the server keeps out runs elsewhere. A claim's whole content is
 * its name: prefix, start second, renewal second, process id, start identifier and computer name,
 * joined by '_'. Fernsperre::Nehmen uploads its own claim and then lists the root folder until
 * that claim appears. It judges the other claims with SperreBeurteilen and then either backs off
 * or removes the dead claims and holds. While holding, Faellig and Erneuern re-upload the claim
 * under a newer renewal time, and Freigeben removes it; Sperrumgebung supplies the clocks,
 * liveness check and waiting, defaulting to the system ones.
 */
#include "core/publish/sperre.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <set>
#include <thread>

#include "core/base/datei.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPraefix = "tagesfunke-sperre_";

// Wall-clock seconds since the epoch; these fill the Seit and Erneuert fields of a claim name.
std::int64_t Sekunden() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A number as SperrvermerkName writes it: digits without a leading zero (or "0").
bool Ziffern(std::string_view s) {
    // At most 18 digits, so Zahl cannot overflow int64. Rejecting a leading zero keeps reading and
    // writing symmetric: "07" would read as 7 but be written back as "7".
    return !s.empty() && s.size() <= 18 &&
           s.find_first_not_of("0123456789") == std::string_view::npos &&
           (s[0] != '0' || s.size() == 1);
}

// Precondition: only digits, as Ziffern checks; "123" gives 1, 12, 123.
std::int64_t Zahl(std::string_view s) {
    std::int64_t n = 0;
    for (const char c : s)
        n = n * 10 + (c - '0');
    return n;
}

// ASCII letters and digits, plus the characters in `zeichen`; an empty `s` passes.
bool Erlaubt(std::string_view s, std::string_view zeichen) {
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              zeichen.find(c) != std::string_view::npos))
            return false;
    return true;
}

// The first line of a small file of the system, without its line end; empty when unreadable.
std::string Systemzeile(const char* pfad) {
    // A file that does not open yields an empty line.
    std::ifstream ein(pfad);
    std::string zeile;
    std::getline(ein, zeile);
    return zeile;
}

// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat).
std::string Startzeit(std::int64_t prozess) {
    // Empty when the process is gone or its stat line is too short.
    const std::string stat = Systemzeile(("/proc/" + std::to_string(prozess) + "/stat").c_str());
    // The command name (field 2) is in parentheses and may hold blanks: count after its end.
    std::size_t p = stat.rfind(')');
    if (p == std::string::npos)
        return {};
    // Each step moves p to the blank before field `feld`; when feld reaches 22, the field after p
    // is the start time.
    int feld = 2;
    while (feld < 22 && p != std::string::npos) {
        p = stat.find(' ', p + 1);
        ++feld;
    }
    if (p == std::string::npos)
        return {};
    const std::size_t ende = stat.find(' ', p + 1);
    return stat.substr(p + 1, ende == std::string::npos ? std::string::npos : ende - p - 1);
}

// The first eight non-hyphen characters of the boot id, a '-', and the process start time, with
// "0" for either part that is missing or malformed. Together with the pid, this tells a reused pid
// apart from the run that wrote a claim.
std::string Startkennung(std::int64_t prozess) {
    std::string boot;
    for (const char c : Systemzeile("/proc/sys/kernel/random/boot_id"))
        if (c != '-' && boot.size() < 8)
            boot += c;
    const std::string start = Startzeit(prozess);
    return (boot.empty() ? std::string("0") : boot) + "-" +
           (Ziffern(start) ? start : std::string("0"));
}

// BOOTTIME keeps counting while the computer sleeps, so renewal deadlines include sleep. Realtime
// is only the fallback.
std::chrono::milliseconds Bootzeit() {
    timespec t{};
    if (::clock_gettime(CLOCK_BOOTTIME, &t) != 0)
        ::clock_gettime(CLOCK_REALTIME, &t);
    return std::chrono::seconds(t.tv_sec) +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(t.tv_nsec));
}

// The expiry in whole seconds, to compare with claim ages, which are in seconds.
constexpr std::int64_t kVerfallSekunden =
    std::chrono::duration_cast<std::chrono::seconds>(kVerfallszeit).count();

// Only letters, digits, '-' and '.' survive (others become '-'), and the length is capped, so the
// name can never contain '_' and SperrvermerkLesen accepts it. The buffer starts zeroed and
// gethostname gets one byte less, so it stays terminated.
std::string Rechnername() {
    char puffer[256] = {};
    if (::gethostname(puffer, sizeof puffer - 1) != 0)
        return "unbekannt";
    std::string name;
    for (const char c : std::string_view(puffer).substr(0, kGroessterRechnername))
        name += Erlaubt(std::string_view(&c, 1), "-.") ? c : '-';
    return name.empty() ? std::string("unbekannt") : name;
}

// Local time as "dd.mm.yyyy hh:mm", for messages only.
std::string Zeitpunkt(std::int64_t sekunden) {
    const std::time_t t = static_cast<std::time_t>(sekunden);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char puffer[32];
    std::strftime(puffer, sizeof puffer, "%d.%m.%Y %H:%M", &tm);
    return puffer;
}

} // namespace

std::string SperrvermerkName(const Sperrvermerk& v) {
    return std::string(kPraefix) + std::to_string(v.Seit) + "_" + std::to_string(v.Erneuert) +
           "_" + std::to_string(v.Prozess) + "_" + v.Start + "_" + v.Rechner;
}

// The boot part of a start identifier: "a1b2c3d4-12345" gives "a1b2c3d4"; without a '-' it is the
// whole string.
std::string_view Bootkennung(std::string_view start) {
    return start.substr(0, start.find('-'));
}

std::optional<Sperrvermerk> SperrvermerkLesen(std::string_view name) {
    // A claim's temporary upload name (".tfpub-…" after the computer's name) is no claim.
    if (name.substr(0, kPraefix.size()) != kPraefix || IstHochladename(name))
        return std::nullopt;
    // Start and Rechner cannot contain '_' (only letters, digits, '-' and for Rechner '.'), so the
    // first four underscores separate the five fields and the rest is the computer name.
    name.remove_prefix(kPraefix.size());
    std::vector<std::string_view> teile;
    for (int i = 0; i < 4; ++i) {
        const std::size_t p = name.find('_');
        if (p == std::string_view::npos)
            return std::nullopt;
        teile.push_back(name.substr(0, p));
        name.remove_prefix(p + 1);
    }
    teile.push_back(name);
    // Accepts only what SperrvermerkName can produce. Any other file with the prefix is not a
    // claim and is never judged or removed.
    if (!Ziffern(teile[0]) || !Ziffern(teile[1]) || !Ziffern(teile[2]) || teile[3].empty() ||
        teile[3].size() > kGroessteStartkennung || !Erlaubt(teile[3], "-") || teile[4].empty() ||
        teile[4].size() > kGroessterRechnername || !Erlaubt(teile[4], "-."))
        return std::nullopt;
    return Sperrvermerk{Zahl(teile[0]), Zahl(teile[1]), Zahl(teile[2]), std::string(teile[3]),
                        std::string(teile[4])};
}

bool IstSperrname(std::string_view name) {
    return SperrvermerkLesen(name).has_value();
}

// Nehmen passes the same second for both.
Sperrvermerk EigenerSperrvermerk(std::int64_t seit, std::int64_t jetzt) {
    const std::int64_t prozess = ::getpid();
    return {seit, jetzt, prozess, Startkennung(prozess), Rechnername()};
}

// Signal 0 only probes; EPERM still means the process exists. A zombie counts as ended, and a
// differing start identifier means the pid now belongs to another process.
bool ProzessLebt(std::int64_t prozess, std::string_view start) {
    if (prozess <= 0)
        return false;
    if (::kill(static_cast<pid_t>(prozess), 0) != 0 && errno == ESRCH)
        return false;
    // A killed process whose parent has not collected it yet (a zombie) runs no more.
    const std::string stat = Systemzeile(("/proc/" + std::to_string(prozess) + "/stat").c_str());
    const std::size_t klammer = stat.rfind(')');
    // After ") " comes the state field; 'Z' and 'X' are zombie and dead.
    if (klammer != std::string::npos && klammer + 2 < stat.size() &&
        (stat[klammer + 2] == 'Z' || stat[klammer + 2] == 'X'))
        return false;
    return Startkennung(prozess) == start;
}

Sperrurteil SperreBeurteilen(const std::vector<Ferneintrag>& eintraege, const Sperrvermerk& eigen,
                             const std::function<bool(std::int64_t, std::string_view)>& lebt) {
    // The first pass finds this run's own claim; the server's time for it serves as "now" when
    // measuring other claims' ages.
    Sperrurteil u;
    std::set<std::string> lebend;
    const std::string eigenerName = SperrvermerkName(eigen);
    std::optional<std::int64_t> serverJetzt;
    for (const Ferneintrag& e : eintraege)
        if (!e.Ordner && e.Name == eigenerName) {
            u.EigenerGesehen = true;
            serverJetzt = e.Zeit;
        }
    for (const Ferneintrag& e : eintraege) {
        if (e.Ordner)
            continue;
        const std::optional<Sperrvermerk> v = SperrvermerkLesen(e.Name);
        // Any claim of this same process, including its name from before a renewal, is neither a
        // rival nor an orphan.
        if (!v || (v->Prozess == eigen.Prozess && v->Start == eigen.Start &&
                   v->Rechner == eigen.Rechner))
            continue;
        // The server's clock where it lists times; the names' only where it lists none.
        const std::int64_t alter =
            serverJetzt && e.Zeit ? *serverJetzt - *e.Zeit : eigen.Erneuert - v->Erneuert;
        // On the same computer since the same boot, liveness is checked directly. Elsewhere a
        // claim ends only when its age exceeds the expiry: with own at 1000 and another at 400, an
        // expiry of 600 still counts it alive.
        const bool hier =
            v->Rechner == eigen.Rechner && Bootkennung(v->Start) == Bootkennung(eigen.Start);
        const bool beendet = hier ? !lebt(v->Prozess, v->Start) : alter > kVerfallSekunden;
        if (beendet) {
            u.Verwaist.push_back(e.Name);
            continue;
        }
        lebend.insert(e.Name);
        // The oldest live claim holds the target. At equal Seit the first listed wins, so two runs
        // that started in the same second each see the other as holder and both back off.
        if (!u.Inhaber || v->Seit < u.Inhaber->Seit) {
            u.Inhaber = v;
            u.InhaberAlter = alter;
        }
    }
    // A name listed twice (only a broken server does that) is removed only when no entry of
    // it is alive, and once.
    std::sort(u.Verwaist.begin(), u.Verwaist.end());
    u.Verwaist.erase(std::unique(u.Verwaist.begin(), u.Verwaist.end()), u.Verwaist.end());
    std::erase_if(u.Verwaist, [&](const std::string& n) { return lebend.count(n) > 0; });
    return u;
}

// A negative age from differing clocks shows as 0 minutes.
std::string GesperrtText(const Sperrvermerk& inhaber, std::int64_t alter) {
    const std::int64_t minuten = std::max<std::int64_t>(0, alter) / 60;
    return "Auf dieses Ziel veröffentlicht gerade ein anderer Lauf: Rechner „" + inhaber.Rechner +
           "“, Prozess " + std::to_string(inhaber.Prozess) + ", seit " +
           Zeitpunkt(inhaber.Seit) + " (zuletzt vor " + std::to_string(minuten) +
           (minuten == 1 ? " Minute" : " Minuten") +
           " gemeldet). Warten Sie, bis er fertig ist. Ein Lauf, der nicht mehr läuft, gibt "
           "das Ziel " +
           std::to_string(std::chrono::duration_cast<std::chrono::minutes>(kVerfallszeit).count()) +
           " Minuten nach seiner letzten Meldung frei.";
}

Sperrumgebung Systemumgebung() {
    Sperrumgebung u;
    u.Vermerk = &EigenerSperrvermerk;
    u.Wanduhr = &Sekunden;
    u.Bootuhr = &Bootzeit;
    u.Lebt = &ProzessLebt;
    u.Warten = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    return u;
}

// ---- LokaleSperre

LokaleSperre::~LokaleSperre() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The lock lasts while fd_ stays open, and the kernel drops it when the process ends. The pid
// written into the file only feeds the message of a run that is turned away.
bool LokaleSperre::Nehmen(const fs::path& datei, std::string& text) {
    PrivatenOrdnerAnlegen(datei.parent_path());
    fd_ = ::open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        text = "Die Sperrdatei " + datei.string() + " lässt sich nicht anlegen.";
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0 && ::write(fd_, pid.data(), pid.size()) < 0)
            text.clear();
        return true;
    }
    std::string inhalt;
    // At most 64 bytes of the holder's pid, trimmed of its line end, for the message.
    DateiLesen(datei, inhalt, 64);
    while (!inhalt.empty() && (inhalt.back() == '\n' || inhalt.back() == '\r'))
        inhalt.pop_back();
    text = "Auf dieses Ziel veröffentlicht gerade ein anderer Lauf dieses Rechners" +
           (inhalt.empty() ? std::string() : " (Prozess " + inhalt + ")") +
           ". Warten Sie, bis er fertig ist.";
    ::close(fd_);
    // Reset so the destructor does not close the descriptor a second time.
    fd_ = -1;
    return false;
}

// ---- Fernsperre

Fernsperre::Fernsperre(Gegenstelle& g, fs::path ablage, Sperrumgebung umgebung)
    : g_(g), ablage_(std::move(ablage)), u_(std::move(umgebung)) {
    // Each function the caller left empty falls back to the system one, so tests can replace any
    // subset.
    const Sperrumgebung system = Systemumgebung();
    if (!u_.Vermerk)
        u_.Vermerk = system.Vermerk;
    if (!u_.Wanduhr)
        u_.Wanduhr = system.Wanduhr;
    if (!u_.Bootuhr)
        u_.Bootuhr = system.Bootuhr;
    if (!u_.Lebt)
        u_.Lebt = system.Lebt;
    if (!u_.Warten)
        u_.Warten = system.Warten;
}

Fernsperre::~Fernsperre() = default;

// Writes a readable message file locally and uploads it under the claim name into the root folder,
// then deletes the local copy. A failed batch is returned as is; otherwise the file's own result
// is. That result stays a Protokoll failure if Fertig is never called.
Uebertragungsergebnis Fernsperre::Aufstellen(const Sperrvermerk& v) {
    PrivatenOrdnerAnlegen(ablage_);
    // Only the holder of the local lock writes it; it is gone again once it is up.
    const fs::path datei = ablage_ / "sperrvermerk";
    const std::string inhalt = "Editor für Tagesfunke: Veröffentlichen läuft seit " +
                               Zeitpunkt(v.Seit) + " auf dem Rechner " + v.Rechner +
                               " (Prozess " + std::to_string(v.Prozess) + "), zuletzt gemeldet " +
                               Zeitpunkt(v.Erneuert) + ".\n";
    if (!DateiErsetzen(datei, inhalt, Dateirechte::Privat))
        return {Uebertragungsfehler::Lokal, 0,
                "Die Sperrdatei lässt sich nicht anlegen: " + datei.string()};
    Uebertragungsergebnis datei_ergebnis{Uebertragungsfehler::Protokoll, 0,
                                         "Der Server hat die Sperrdatei nicht bestätigt."};
    Stapelbericht bericht;
    bericht.Fertig = [&](std::size_t, const Uebertragungsergebnis& e) { datei_ergebnis = e; };
    const Uebertragungsergebnis stapel =
        g_.Hochladen({Hochladeauftrag{"", SperrvermerkName(v), datei, inhalt.size()}}, bericht);
    DateiEntfernen(datei);
    return stapel ? datei_ergebnis : stapel;
}

// Results are ignored: a claim that cannot be removed expires instead.
void Fernsperre::Abbauen(const std::vector<std::string>& namen) {
    if (namen.empty())
        return;
    std::vector<Entfernauftrag> auftraege;
    for (const std::string& n : namen)
        auftraege.push_back({"", n});
    Stapelbericht bericht;
    bericht.Fertig = [](std::size_t, const Uebertragungsergebnis&) {};
    g_.Entfernen(auftraege, bericht);
}

// A fresh upload may show up late in a listing, so it is listed up to kSichtversuche times with
// kSichtpause between. A failing listing is returned at once.
Uebertragungsergebnis Fernsperre::Sehen(const Sperrvermerk& v,
                                        const std::function<Auflistung()>& auflisten,
                                        Sperrurteil& urteil) {
    for (int versuch = 0;; ++versuch) {
        const Auflistung liste = auflisten();
        if (!liste)
            return liste;
        urteil = SperreBeurteilen(liste.Eintraege, v, u_.Lebt);
        if (urteil.EigenerGesehen)
            return {};
        if (versuch + 1 >= kSichtversuche)
            return {Uebertragungsfehler::Fehlt, 0,
                    "Der Server zeigt die eigene Sperrdatei nicht in seiner Liste an, daher lässt "
                    "sich nicht sicher sehen, ob ein anderer Lauf gerade auf dieses Ziel "
                    "veröffentlicht. Der Lauf hört auf; versuchen Sie es später noch einmal."};
        u_.Warten(kSichtpause);
    }
}

Fernsperre::Ausgang Fernsperre::Nehmen(Uebertragungsergebnis& ergebnis,
                                       const std::function<Auflistung()>& wurzelAuflisten) {
    const std::int64_t jetzt = u_.Wanduhr();
    const Sperrvermerk v = u_.Vermerk(jetzt, jetzt);
    const std::chrono::milliseconds beginn = u_.Bootuhr();
    // Claim first, look second: two runs starting together then each see the other's claim, so
    // neither can miss its rival.
    if (ergebnis = Aufstellen(v); !ergebnis)
        return Ausgang::Fehler;
    eigen_ = v;
    // Both times are on the boot clock, for Faellig and Erneuern.
    erneuert_ = versucht_ = beginn;
    Sperrurteil u;
    ergebnis = Sehen(v, wurzelAuflisten ? wurzelAuflisten : [this] { return g_.Auflisten(""); }, u);
    if (!ergebnis) {
        // Down again where the connection still allows it; else it expires.
        Abbauen({SperrvermerkName(v)});
        eigen_.reset();
        return Ausgang::Fehler;
    }
    if (u.Inhaber) {
        Abbauen({SperrvermerkName(v)});
        eigen_.reset();
        ergebnis = {Uebertragungsfehler::Gesperrt, 0, GesperrtText(*u.Inhaber, u.InhaberAlter)};
        return Ausgang::Gesperrt;
    }
    // Orphans are removed only once this run holds the target.
    verwaist_ = u.Verwaist;
    Abbauen(verwaist_);
    return Ausgang::Gehalten;
}

bool Fernsperre::Faellig() const {
    if (!eigen_)
        return false;
    const std::chrono::milliseconds jetzt = u_.Bootuhr();
    // Due after the renewal interval since the last attempt, or once half the expiry has passed
    // since the last confirmed renewal; in the second case Erneuern stops the run.
    return jetzt - versucht_ >= kErneuerungsabstand || jetzt - erneuert_ >= kVerfallszeit / 2;
}

Uebertragungsergebnis Fernsperre::Erneuern() {
    if (!eigen_)
        return {};
    const std::chrono::milliseconds jetzt = u_.Bootuhr();
    // After half the expiry without a confirmed renewal, this run stops rather than compete with a
    // run that may already take over.
    if (jetzt - erneuert_ >= kVerfallszeit / 2)
        return {Uebertragungsfehler::Gesperrt, 0,
                "Die Sperre auf dem Server ließ sich seit " +
                    std::to_string(std::chrono::duration_cast<std::chrono::minutes>(jetzt - erneuert_).count()) +
                    " Minuten nicht erneuern (etwa weil der Rechner schlief oder die Verbindung "
                    "fehlte). Ein anderer Lauf darf das Ziel inzwischen übernehmen, daher hört "
                    "das Hochladen hier auf. Starten Sie das Veröffentlichen erneut."};
    if (jetzt - versucht_ < kErneuerungsabstand)
        return {};
    Sperrvermerk neu = *eigen_;
    neu.Erneuert = u_.Wanduhr();
    // The time of a claim counts from before its upload: the server's time of it is later.
    versucht_ = jetzt;
    if (!Aufstellen(neu)) {
        // Due again kWiederholabstand from now: Faellig holds once now - versucht_ reaches
        // kErneuerungsabstand.
        versucht_ = jetzt - kErneuerungsabstand + kWiederholabstand;
        return {};
    }
    const std::string alt = SperrvermerkName(*eigen_);
    // A renewal within the same second gives the same name; removing the "old" one would remove
    // the new claim.
    const bool gleich = alt == SperrvermerkName(neu);
    eigen_ = neu;
    Sperrurteil u;
    const Uebertragungsergebnis gesehen = Sehen(neu, [this] { return g_.Auflisten(""); }, u);
    if (!gleich)
        Abbauen({alt}); // also when the run stops here: Freigeben takes down the new one
    if (!gesehen) {
        if (Voruebergehend(gesehen.Fehler)) { // the sync connects again; tried once more then
            versucht_ = jetzt - kErneuerungsabstand + kWiederholabstand;
            return {};
        }
        return {gesehen.Fehler, 0,
                gesehen.Fehler == Uebertragungsfehler::Fehlt
                    ? "Die erneuerte Sperrdatei fehlt in der Liste des Servers, daher kann ein "
                      "anderer Lauf das Ziel übernehmen. Das Hochladen hört hier auf; starten Sie "
                      "das Veröffentlichen später erneut."
                    : gesehen.Beschreibung};
    }
    // Only a claim seen in the listing moves the deadline forward.
    erneuert_ = jetzt;
    return {};
}

// Forgets the claim even when its removal fails; the leftover then expires on the server.
void Fernsperre::Freigeben() {
    if (eigen_)
        Abbauen({SperrvermerkName(*eigen_)});
    eigen_.reset();
}

} // namespace tf::publish

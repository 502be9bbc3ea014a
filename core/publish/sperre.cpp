#include "core/publish/sperre.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>

#include "core/base/datei.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPraefix = "tagesfunke-sperre_";

std::int64_t Sekunden() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Ziffern(std::string_view s) {
    return !s.empty() && s.size() <= 18 &&
           s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::int64_t Zahl(std::string_view s) {
    std::int64_t n = 0;
    for (const char c : s)
        n = n * 10 + (c - '0');
    return n;
}

bool Erlaubt(std::string_view s, std::string_view zeichen) {
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              zeichen.find(c) != std::string_view::npos))
            return false;
    return true;
}

// The first line of a small file of the system, without its line end; empty when unreadable.
std::string Systemzeile(const char* pfad) {
    std::ifstream ein(pfad);
    std::string zeile;
    std::getline(ein, zeile);
    return zeile;
}

// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat).
std::string Startzeit(std::int64_t prozess) {
    const std::string stat = Systemzeile(("/proc/" + std::to_string(prozess) + "/stat").c_str());
    // The command name (field 2) is in parentheses and may hold blanks: count after its end.
    std::size_t p = stat.rfind(')');
    if (p == std::string::npos)
        return {};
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

std::string Startkennung(std::int64_t prozess) {
    std::string boot;
    for (const char c : Systemzeile("/proc/sys/kernel/random/boot_id"))
        if (c != '-' && boot.size() < 8)
            boot += c;
    return (boot.empty() ? std::string("0") : boot) + "-" + Startzeit(prozess);
}

std::string Rechnername() {
    char puffer[256] = {};
    if (::gethostname(puffer, sizeof puffer - 1) != 0)
        return "unbekannt";
    std::string name;
    for (const char c : std::string_view(puffer))
        name += Erlaubt(std::string_view(&c, 1), "-.") ? c : '-';
    return name.empty() ? std::string("unbekannt") : name;
}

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

std::optional<Sperrvermerk> SperrvermerkLesen(std::string_view name) {
    if (name.substr(0, kPraefix.size()) != kPraefix)
        return std::nullopt;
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
    if (!Ziffern(teile[0]) || !Ziffern(teile[1]) || !Ziffern(teile[2]) || teile[3].empty() ||
        !Erlaubt(teile[3], "-") || teile[4].empty() || !Erlaubt(teile[4], "-."))
        return std::nullopt;
    return Sperrvermerk{Zahl(teile[0]), Zahl(teile[1]), Zahl(teile[2]), std::string(teile[3]),
                        std::string(teile[4])};
}

bool IstSperrname(std::string_view name) {
    return SperrvermerkLesen(name).has_value();
}

Sperrvermerk EigenerSperrvermerk(std::int64_t seit, std::int64_t jetzt) {
    const std::int64_t prozess = ::getpid();
    return {seit, jetzt, prozess, Startkennung(prozess), Rechnername()};
}

bool ProzessLebt(std::int64_t prozess, std::string_view start) {
    if (prozess <= 0)
        return false;
    if (::kill(static_cast<pid_t>(prozess), 0) != 0 && errno == ESRCH)
        return false;
    // A killed process whose parent has not collected it yet (a zombie) runs no more.
    const std::string stat = Systemzeile(("/proc/" + std::to_string(prozess) + "/stat").c_str());
    const std::size_t klammer = stat.rfind(')');
    if (klammer != std::string::npos && klammer + 2 < stat.size() &&
        (stat[klammer + 2] == 'Z' || stat[klammer + 2] == 'X'))
        return false;
    return Startkennung(prozess) == start;
}

Sperrurteil SperreBeurteilen(const std::vector<Ferneintrag>& eintraege, const Sperrvermerk& eigen,
                             std::int64_t jetzt,
                             const std::function<bool(std::int64_t, std::string_view)>& lebt) {
    Sperrurteil u;
    const std::int64_t verfall =
        std::chrono::duration_cast<std::chrono::seconds>(kVerfallszeit).count();
    for (const Ferneintrag& e : eintraege) {
        if (e.Ordner)
            continue;
        const std::optional<Sperrvermerk> v = SperrvermerkLesen(e.Name);
        if (!v || (v->Prozess == eigen.Prozess && v->Start == eigen.Start &&
                   v->Rechner == eigen.Rechner))
            continue;
        const bool hier = v->Rechner == eigen.Rechner;
        const bool beendet =
            hier ? !lebt(v->Prozess, v->Start) : jetzt - v->Erneuert > verfall;
        if (beendet)
            u.Verwaist.push_back(e.Name);
        else if (!u.Inhaber || v->Seit < u.Inhaber->Seit)
            u.Inhaber = v;
    }
    return u;
}

std::string GesperrtText(const Sperrvermerk& inhaber, std::int64_t jetzt) {
    const std::int64_t minuten = std::max<std::int64_t>(0, jetzt - inhaber.Erneuert) / 60;
    return "Auf dieses Ziel veröffentlicht gerade ein anderer Lauf: Rechner „" + inhaber.Rechner +
           "“, Prozess " + std::to_string(inhaber.Prozess) + ", seit " +
           Zeitpunkt(inhaber.Seit) + " (zuletzt vor " + std::to_string(minuten) +
           (minuten == 1 ? " Minute" : " Minuten") +
           " gemeldet). Warten Sie, bis er fertig ist. Ein Lauf, der nicht mehr läuft, gibt "
           "das Ziel " +
           std::to_string(std::chrono::duration_cast<std::chrono::minutes>(kVerfallszeit).count()) +
           " Minuten nach seiner letzten Meldung frei.";
}

// ---- LokaleSperre

LokaleSperre::~LokaleSperre() {
    if (fd_ >= 0)
        ::close(fd_);
}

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
    DateiLesen(datei, inhalt, 64);
    while (!inhalt.empty() && (inhalt.back() == '\n' || inhalt.back() == '\r'))
        inhalt.pop_back();
    text = "Auf dieses Ziel veröffentlicht gerade ein anderer Lauf dieses Rechners" +
           (inhalt.empty() ? std::string() : " (Prozess " + inhalt + ")") +
           ". Warten Sie, bis er fertig ist.";
    ::close(fd_);
    fd_ = -1;
    return false;
}

// ---- Fernsperre

Fernsperre::Fernsperre(Gegenstelle& g, fs::path ablage) : g_(g), ablage_(std::move(ablage)) {}

Fernsperre::~Fernsperre() = default;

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

Fernsperre::Ausgang Fernsperre::Nehmen(Uebertragungsergebnis& ergebnis,
                                       const std::function<Auflistung()>& wurzelAuflisten) {
    const std::int64_t jetzt = Sekunden();
    const Sperrvermerk v = EigenerSperrvermerk(jetzt, jetzt);
    if (ergebnis = Aufstellen(v); !ergebnis)
        return Ausgang::Fehler;
    eigen_ = v;
    erneuert_ = std::chrono::steady_clock::now();
    const Auflistung liste = wurzelAuflisten ? wurzelAuflisten() : g_.Auflisten("");
    if (!liste) {
        ergebnis = liste;
        // Down again where the connection still allows it; else it expires.
        Abbauen({SperrvermerkName(v)});
        eigen_.reset();
        return Ausgang::Fehler;
    }
    const Sperrurteil u = SperreBeurteilen(liste.Eintraege, v, jetzt, &ProzessLebt);
    if (u.Inhaber) {
        Abbauen({SperrvermerkName(v)});
        eigen_.reset();
        ergebnis = {Uebertragungsfehler::Gesperrt, 0, GesperrtText(*u.Inhaber, jetzt)};
        return Ausgang::Gesperrt;
    }
    verwaist_ = u.Verwaist;
    Abbauen(verwaist_);
    return Ausgang::Gehalten;
}

void Fernsperre::Erneuern() {
    if (!eigen_ || std::chrono::steady_clock::now() - erneuert_ < kErneuerungsabstand)
        return;
    Sperrvermerk neu = *eigen_;
    neu.Erneuert = Sekunden();
    erneuert_ = std::chrono::steady_clock::now();
    if (!Aufstellen(neu))
        return;
    const std::string alt = SperrvermerkName(*eigen_);
    eigen_ = neu;
    if (alt != SperrvermerkName(neu))
        Abbauen({alt});
}

void Fernsperre::Freigeben() {
    if (eigen_)
        Abbauen({SperrvermerkName(*eigen_)});
    eigen_.reset();
}

} // namespace tf::publish

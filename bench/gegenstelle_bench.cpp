// Timed command: one full publish of a local folder through a connection of ours (FTP, FTPS or
// WebDAV), the way the publishing sync drives it: connect, one listing of each remote folder,
// the missing folders created, then every file uploaded in one batch (the files of the
// subfolders first, the top-level files last). Meant for an empty remote folder, so that it
// can be timed against `lftp mirror -R` and `rclone sync` on the same link.
//
//   gegenstelle_bench --protokoll ftps|ftp|webdav|webdav-http --host H --port P
//                     --benutzer U --passwortdatei DATEI --ordner FERN --quelle LOKAL
//                     [--ca DATEI] [--parallel N]
//
// The password is the first line of DATEI (never on the command line). Prints one line with
// files, bytes, seconds and the time of each phase to stdout; exit 0 only when every file is
// online, 1 otherwise (with the first failure on stderr), 2 for a usage error.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/publish/curl/curl_gegenstelle.h"

namespace {

namespace fs = std::filesystem;
using namespace tf::publish;
using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::time_point seit) {
    return std::chrono::duration<double>(Uhr::now() - seit).count();
}

int Nutzung() {
    std::cerr << "gegenstelle_bench --protokoll ftps|ftp|webdav|webdav-http --host H --port P "
                 "--benutzer U --passwortdatei DATEI --ordner FERN --quelle LOKAL [--ca DATEI] "
                 "[--parallel N]\n";
    return 2;
}

// The remote folder of a file below `quelle` ("" for the top level), with '/'.
std::string Fernordner(const fs::path& quelle, const fs::path& datei) {
    return fs::relative(datei.parent_path(), quelle).lexically_normal().generic_string() == "."
               ? std::string()
               : fs::relative(datei.parent_path(), quelle).generic_string();
}

} // namespace

int main(int argc, char** argv) {
    Verbindungsangaben angaben;
    fs::path passwortdatei, quelle;
    std::string protokoll;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return Nutzung();
        const std::string w = argv[++i];
        if (a == "--protokoll")
            protokoll = w;
        else if (a == "--host")
            angaben.Host = w;
        else if (a == "--port")
            angaben.Port = static_cast<std::uint16_t>(std::atoi(w.c_str()));
        else if (a == "--benutzer")
            angaben.Benutzer = w;
        else if (a == "--passwortdatei")
            passwortdatei = w;
        else if (a == "--ordner")
            angaben.Ordner = w;
        else if (a == "--quelle")
            quelle = w;
        else if (a == "--ca")
            angaben.Zertifizierungsstellen = w;
        else if (a == "--parallel")
            angaben.Parallel = std::atoi(w.c_str());
        else
            return Nutzung();
    }
    if (protokoll == "ftps")
        angaben.Art = Protokoll::Ftps;
    else if (protokoll == "ftp")
        angaben.Art = Protokoll::Ftp;
    else if (protokoll == "webdav" || protokoll == "webdav-http") {
        angaben.Art = Protokoll::Webdav;
        angaben.Https = protokoll == "webdav";
    } else
        return Nutzung();
    if (angaben.Host.empty() || passwortdatei.empty() || quelle.empty() || !fs::is_directory(quelle))
        return Nutzung();
    {
        std::ifstream p(passwortdatei);
        std::string zeile;
        if (!std::getline(p, zeile)) {
            std::cerr << "Die Passwortdatei kann nicht gelesen werden.\n";
            return 2;
        }
        angaben.Passwort = zeile;
    }

    // The files, by folder; the top-level files go last (they link to the others).
    std::vector<Hochladeauftrag> auftraege, oben;
    std::set<std::string> ordner{""};
    std::uint64_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(quelle)) {
        if (e.is_directory()) {
            ordner.insert(fs::relative(e.path(), quelle).generic_string());
            continue;
        }
        if (!e.is_regular_file())
            continue;
        Hochladeauftrag a{Fernordner(quelle, e.path()), e.path().filename().string(), e.path(),
                          e.file_size()};
        bytes += a.Groesse;
        (a.Ordner.empty() ? oben : auftraege).push_back(std::move(a));
    }
    std::sort(auftraege.begin(), auftraege.end(), [](const auto& x, const auto& y) {
        return std::tie(x.Ordner, x.Name) < std::tie(y.Ordner, y.Name);
    });
    auftraege.insert(auftraege.end(), oben.begin(), oben.end());

    const auto anfang = Uhr::now();
    const auto g = angaben.Art == Protokoll::Webdav ? WebdavGegenstelleErzeugen(angaben)
                                                  : FtpGegenstelleErzeugen(angaben);
    const Verbindungsergebnis v = g->Verbinden();
    if (!v) {
        std::cerr << v.Beschreibung << "\n";
        return 1;
    }
    const double verbunden = Sekunden(anfang);

    // One listing per folder, all in one batch as the sync lists them.
    std::set<std::string> vorhanden;
    const std::vector<std::string> alle(ordner.begin(), ordner.end());
    const std::vector<Auflistung> listen = g->Auflistungen(alle);
    for (std::size_t i = 0; i < alle.size(); ++i) {
        if (!listen[i]) {
            std::cerr << listen[i].Beschreibung << "\n";
            return 1;
        }
        if (listen[i].Vorhanden)
            vorhanden.insert(alle[i]);
    }
    for (const std::string& o : ordner)
        if (!vorhanden.count(o))
            if (const Uebertragungsergebnis e = g->OrdnerAnlegen(o); !e) {
                std::cerr << e.Beschreibung << "\n";
                return 1;
            }
    const double vorbereitet = Sekunden(anfang);

    std::size_t fehlgeschlagen = 0, gemeldet = 0;
    std::string ersterFehler;
    Stapelbericht bericht;
    bericht.Fertig = [&](std::size_t, const Uebertragungsergebnis& e) {
        ++gemeldet;
        if (!e && fehlgeschlagen++ == 0)
            ersterFehler = e.Beschreibung;
    };
    const Uebertragungsergebnis h = g->Hochladen(auftraege, bericht);
    const double gesamt = Sekunden(anfang);
    std::cout << auftraege.size() << " Dateien, " << bytes << " Bytes, " << gesamt
              << " s (angemeldet nach " << verbunden << " s, Ordner nach " << vorbereitet
              << " s)\n";
    if (!h) {
        std::cerr << h.Beschreibung << "\n";
        return 1;
    }
    if (fehlgeschlagen > 0 || gemeldet != auftraege.size()) {
        std::cerr << fehlgeschlagen << " Dateien fehlgeschlagen, zuerst: " << ersterFehler << "\n";
        return 1;
    }
    return 0;
}

// Timed command: a full upload of a local folder tree (e.g. a generated year) through the SFTP
// connection, once per given depth of the pipeline, each run into a fresh remote folder.
// Prints one line per run: depth, files, bytes, the seconds of the connection, of creating the
// folders (one call each) and of the upload batch, and the files per second of the batch.
// Across a slow link: start the tests' sshd, put the delaying forwarder (bench/verzoegerer,
// e.g. 20 ms each way) in front of it, and give the forwarder's port and a known-hosts file
// that names the host key under that port.
//
//   sftp_hochladen --host H --port P --user U --key KEY --known-hosts FILE
//                  --remote DIR --local DIR [--parallel N[,N...]]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/publish/sftp/sftp_gegenstelle.h"

namespace fs = std::filesystem;
using namespace tf::publish;

namespace {

int Abbruch(const std::string& text) {
    std::cerr << text << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> o;
    for (int i = 1; i + 1 < argc; i += 2)
        o[argv[i]] = argv[i + 1];
    for (const char* pflicht : {"--host", "--port", "--user", "--key", "--known-hosts", "--remote", "--local"})
        if (!o.count(pflicht))
            return Abbruch(std::string("fehlt: ") + pflicht);
    std::vector<int> tiefen;
    std::istringstream liste(o.count("--parallel") ? o["--parallel"] : "0");
    for (std::string t; std::getline(liste, t, ',');)
        tiefen.push_back(std::stoi(t));

    const fs::path lokal = o["--local"];
    std::vector<Hochladeauftrag> dateien;
    std::set<std::string> ordner;
    std::uint64_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(lokal)) {
        if (!e.is_regular_file())
            continue;
        const fs::path rel = fs::relative(e.path(), lokal);
        const std::string verzeichnis = rel.parent_path().generic_string();
        dateien.push_back({verzeichnis, rel.filename().string(), e.path(), e.file_size()});
        for (fs::path p = rel.parent_path(); !p.empty(); p = p.parent_path())
            ordner.insert(p.generic_string());
        bytes += e.file_size();
    }

    int lauf = 0;
    for (const int tiefe : tiefen) {
        Verbindungsangaben a;
        a.Host = o["--host"];
        a.Port = static_cast<std::uint16_t>(std::stoi(o["--port"]));
        a.Benutzer = o["--user"];
        a.Schluesseldatei = o["--key"];
        a.SystemBekannteHosts = o["--known-hosts"];
        a.Ordner = o["--remote"] + "/lauf" + std::to_string(++lauf) + "-" + std::to_string(tiefe);
        a.Parallel = tiefe;
        const auto anfang = std::chrono::steady_clock::now();
        auto g = SftpGegenstelleErzeugen(a);
        if (const Verbindungsergebnis v = g->Verbinden(); !v)
            return Abbruch(v.Beschreibung);
        const auto verbunden = std::chrono::steady_clock::now();
        if (const Uebertragungsergebnis e = g->OrdnerAnlegen(""); !e)
            return Abbruch(e.Beschreibung);
        for (const std::string& d : ordner)
            if (const Uebertragungsergebnis e = g->OrdnerAnlegen(d); !e)
                return Abbruch(e.Beschreibung);
        const auto angelegt = std::chrono::steady_clock::now();
        std::size_t fehler = 0;
        Stapelbericht b;
        b.Fertig = [&](std::size_t, const Uebertragungsergebnis& e) { fehler += !e; };
        if (const Uebertragungsergebnis e = g->Hochladen(dateien, b); !e)
            return Abbruch(e.Beschreibung);
        const auto ende = std::chrono::steady_clock::now();
        auto sekunden = [](auto von, auto bis) { return std::chrono::duration<double>(bis - von).count(); };
        const double hoch = sekunden(angelegt, ende);
        std::printf("Tiefe %3d: %zu Dateien (%zu fehlgeschlagen), %llu Bytes: Verbinden %.2f s, "
                    "%zu Ordner %.2f s, Hochladen %.2f s = %.0f Dateien/s; gesamt %.2f s\n",
                    tiefe, dateien.size(), fehler, static_cast<unsigned long long>(bytes),
                    sekunden(anfang, verbunden), ordner.size() + 1, sekunden(verbunden, angelegt),
                    hoch, static_cast<double>(dateien.size()) / hoch, sekunden(anfang, ende));
        std::fflush(stdout);
    }
    return 0;
}

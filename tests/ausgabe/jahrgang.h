#pragma once
// A demo edition written by the command line into temporary program and data folders, for the
// checks that walk a generated year (the link check and the browser check).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "core/data/datendatei.h"
#include "core/style/einstellungsdatei.h"
#include "core/workspace/arbeitsbereich.h"

namespace tf::test {

namespace fs = std::filesystem;

class Demojahrgang {
  public:
    Demojahrgang() {
        std::random_device rd;
        wurzel_ = fs::temp_directory_path() /
                  ("tf_jahrgang_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(System());
        for (const std::string_view name : PflichtDateien)
            fs::copy_file(fs::path(TF_BINARY_DIR) / "System" / name, System() / name);
    }
    ~Demojahrgang() {
        std::error_code ec;
        fs::remove_all(wurzel_, ec);
    }
    Demojahrgang(const Demojahrgang&) = delete;
    Demojahrgang& operator=(const Demojahrgang&) = delete;

    fs::path Programm() const { return wurzel_ / "programm"; }
    fs::path System() const { return Programm() / "System"; }
    fs::path Daten() const { return wurzel_ / "Internet" / "losung"; }
    fs::path Jahrgang(int jahr) const { return Daten() / std::to_string(jahr); }

    // The style of the next runs, kept in the settings file as the window would keep it.
    bool StilSetzen(const Einstellung& stil) const {
        EinstellungsStand stand;
        stand.Aktuell() = stil;
        return StilSpeichern(System(), stand);
    }

    // Writes the year's edition with the command line; the demo data file of the year is built
    // when the build does not ship one. Empty on success, else what failed.
    std::string Erstellen(int jahr) const {
        const std::string j = std::to_string(jahr);
        const fs::path datei = DatendateiName(j);
        std::error_code ec;
        if (!fs::exists(System() / datei, ec)) {
            if (fs::exists(fs::path(TF_BINARY_DIR) / "System" / datei, ec))
                fs::copy_file(fs::path(TF_BINARY_DIR) / "System" / datei, System() / datei, ec);
            else if (Ausfuehren(Zitiert(fs::path(TF_BINARY_DIR) / "tools" / "demodaten_erzeugen") +
                                " " +
                                Zitiert(fs::path(TF_SOURCE_DIR) / "resources" / "demo" /
                                        "demolosungen.txt") +
                                " " + Zitiert(System()) + " " + j) != 0)
                return "demodaten_erzeugen failed for " + j;
        }
        const fs::path meldungen = wurzel_ / "generate.txt";
        const int code =
            Ausfuehren(Zitiert(fs::path(TF_BINARY_DIR) / "tagesfunke") + " --program-dir " +
                       Zitiert(Programm()) + " --data-dir " + Zitiert(Daten()) + " generate " + j +
                       " >" + Zitiert(meldungen) + " 2>&1");
        if (code == 0)
            return {};
        std::ifstream f(meldungen);
        return "tagesfunke generate " + j + " exited with " + std::to_string(code) + ": " +
               std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

  private:
    static std::string Zitiert(const fs::path& p) { return "'" + p.string() + "'"; }
    static int Ausfuehren(const std::string& befehl) {
        const int status = std::system(befehl.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path wurzel_;
};

} // namespace tf::test

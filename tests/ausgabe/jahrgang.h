#pragma once
// A demo edition written by the command line into temporary program and data folders, for the
// checks that walk a generated year (the link check and the browser check).
#include <filesystem>
#include <string>
#include <system_error>

#include "core/data/datendatei.h"
#include "core/style/einstellungsdatei.h"
#include "core/workspace/arbeitsbereich.h"
#include "tests/support/hilfen.h"

namespace tf::test {

class Demojahrgang {
  public:
    Demojahrgang() {
        fs::create_directories(System());
        for (const std::string_view name : kPflichtdateien)
            fs::copy_file(kGebaut / "System" / name, System() / name);
    }

    fs::path Programm() const { return ordner_.Pfad() / "programm"; }
    fs::path System() const { return Programm() / "System"; }
    fs::path Daten() const { return ordner_.Pfad() / "Internet" / "losung"; }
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
        if (std::string fehler = DatendateiAnlegen(jahr); !fehler.empty())
            return fehler;
        const std::string j = std::to_string(jahr);
        const Ausgabe lauf = TagesfunkeAufrufen(Programm(), Daten(), "generate " + j);
        return lauf.Code == 0 ? std::string() : "tagesfunke generate " + j + ": " + lauf.Fehler;
    }

    // Puts the year's data file into the System folder (the build's, or a demo one built now).
    // Empty on success, else what failed.
    std::string DatendateiAnlegen(int jahr) const {
        const std::string j = std::to_string(jahr);
        const fs::path datei = DatendateiName(j);
        std::error_code ec;
        if (!fs::exists(System() / datei, ec) &&
            !fs::copy_file(kGebaut / "System" / datei, System() / datei, ec)) {
            const Ausgabe demo = ProzessAusfuehren(
                ShellWort((kGebaut / "tools" / "demodaten_erzeugen").string()) + " " +
                ShellWort((fs::path(TF_SOURCE_DIR) / "resources" / "demo" / "demolosungen.txt")
                              .string()) +
                " " + ShellWort(System().string()) + " " + j);
            if (demo.Code != 0)
                return "demodaten_erzeugen " + j + ": " + demo.Fehler;
        }
        return {};
    }

  private:
    inline static const fs::path kGebaut = TF_BINARY_DIR;
    TempOrdner ordner_;
};

} // namespace tf::test

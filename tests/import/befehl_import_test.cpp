// `tagesfunke import FILE` as a script calls it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "vorlagen.h"

namespace tf {
namespace {

using namespace tf::test;

struct Lauf {
    int code;
    std::string out;
    std::string err;
};

Lauf Ausfuehren(const TempOrdner& tmp, const std::string& argumente) {
    const fs::path out = tmp.Pfad() / "out.txt";
    const fs::path err = tmp.Pfad() / "err.txt";
    const std::string befehl = "'" + std::string(TF_BINARY_DIR) + "/tagesfunke' --program-dir '" +
                               tmp.Pfad().string() + "' --data-dir '" +
                               (tmp.Pfad() / "daten").string() + "' " + argumente + " >'" +
                               out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(befehl.c_str());
    return Lauf{WIFEXITED(status) ? WEXITSTATUS(status) : -1, DateiLesen(out), DateiLesen(err)};
}

TEST(BefehlImport, WritesTheYearAndPrintsItsPath) {
    TempOrdner tmp;
    const fs::path quelle = tmp.Pfad() / "Losungen 2024.xml";
    DateiSchreiben(quelle, XmlErzeugen(JahrErzeugen(2024)));
    const Lauf l = Ausfuehren(tmp, "import '" + quelle.string() + "'");
    EXPECT_EQ(l.code, 0) << l.err;
    const fs::path datei = tmp.Pfad() / "System" / "Tägliche Losungen 2024 00.wwo";
    EXPECT_EQ(l.out, "Jahrgang 2024 importiert (366 Tage): " + datei.string() + "\n");
    EXPECT_EQ(l.err, "");
    EXPECT_TRUE(fs::exists(datei));

    const Lauf jahre = Ausfuehren(tmp, "years");
    EXPECT_EQ(jahre.out, "2024\n");
    const Lauf tag = Ausfuehren(tmp, "day 2024 3");
    EXPECT_EQ(tag.code, 0) << tag.err;
    EXPECT_NE(tag.out.find("LosungStelle: 1.Johannes 4,16\n"), std::string::npos) << tag.out;
}

TEST(BefehlImport, RefusalGoesToStderrWithExitOne) {
    TempOrdner tmp;
    const fs::path quelle = tmp.Pfad() / "leer.xml";
    DateiSchreiben(quelle, "");
    const Lauf l = Ausfuehren(tmp, "import '" + quelle.string() + "'");
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(l.err, "Die Datei ist leer.\n");
    EXPECT_TRUE(fs::is_empty(tmp.Pfad() / "System"));
}

TEST(BefehlImport, WrongArgumentsAreAUsageError) {
    TempOrdner tmp;
    for (const char* argumente : {"import", "import a b"}) {
        const Lauf l = Ausfuehren(tmp, argumente);
        EXPECT_EQ(l.code, 2) << argumente;
        EXPECT_EQ(l.err, "Aufruf: tagesfunke import DATEI\nMehr dazu: tagesfunke import --help\n")
            << argumente;
    }
}

} // namespace
} // namespace tf

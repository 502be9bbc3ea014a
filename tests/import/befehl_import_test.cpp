// `tagesfunke import FILE` as a script calls it.
#include <gtest/gtest.h>

#include "vorlagen.h"

namespace tf {
namespace {

using namespace tf::test;

Ausgabe Ausfuehren(const TempOrdner& tmp, std::string_view argumente) {
    return TagesfunkeAufrufen(tmp.Pfad(), tmp.Pfad() / "daten", argumente);
}

TEST(BefehlImport, SchreibtDasJahrUndNenntDenPfad) {
    TempOrdner tmp;
    const fs::path quelle = tmp.Pfad() / "Losungen 2024.xml";
    DateiAnlegen(quelle, XmlErzeugen(JahrErzeugen(2024)));
    const Ausgabe l = Ausfuehren(tmp, "import '" + quelle.string() + "'");
    EXPECT_EQ(l.Code, 0) << l.Fehler;
    const fs::path datei = tmp.Pfad() / "System" / "Tägliche Losungen 2024 00.wwo";
    EXPECT_EQ(l.Aus, "Jahrgang 2024 importiert (366 Tage): " + datei.string() + "\n");
    EXPECT_EQ(l.Fehler, "");
    EXPECT_TRUE(fs::exists(datei));

    const Ausgabe jahre = Ausfuehren(tmp, "years");
    EXPECT_EQ(jahre.Aus, "2024\n");
    const Ausgabe tag = Ausfuehren(tmp, "day 2024 3");
    EXPECT_EQ(tag.Code, 0) << tag.Fehler;
    EXPECT_NE(tag.Aus.find("LosungStelle: 1.Johannes 4,16\n"), std::string::npos) << tag.Aus;
}

TEST(BefehlImport, AblehnungGehtNachStderrMitEins) {
    TempOrdner tmp;
    const fs::path quelle = tmp.Pfad() / "leer.xml";
    DateiAnlegen(quelle, "");
    const Ausgabe l = Ausfuehren(tmp, "import '" + quelle.string() + "'");
    EXPECT_EQ(l.Code, 1);
    EXPECT_EQ(l.Aus, "");
    EXPECT_EQ(l.Fehler, "Die Datei ist leer.\n");
    EXPECT_TRUE(fs::is_empty(tmp.Pfad() / "System"));
}

TEST(BefehlImport, FalscheArgumenteSindEinAufruffehler) {
    TempOrdner tmp;
    for (const char* argumente : {"import", "import a b"}) {
        const Ausgabe l = Ausfuehren(tmp, argumente);
        EXPECT_EQ(l.Code, 2) << argumente;
        EXPECT_EQ(l.Fehler, "Aufruf: tagesfunke import DATEI\nMehr dazu: tagesfunke import --help\n")
            << argumente;
    }
}

} // namespace
} // namespace tf

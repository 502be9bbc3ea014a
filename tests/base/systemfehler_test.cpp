// System errors in German words: from errno, and from the English words libraries report.
#include "core/base/systemfehler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

struct Systemfall {
    const char* Name;
    int Fehlernummer;
    const char* Englisch; // the C library's words
    const char* Deutsch;
};

const Systemfall kFaelle[] = {
    {"VerbindungAbgelehnt", ECONNREFUSED, "Connection refused", "Verbindung abgelehnt"},
    {"KeineBerechtigung", EACCES, "Permission denied", "keine Berechtigung"},
    {"NichtErlaubt", EPERM, "Operation not permitted", "keine Berechtigung"},
    {"Zeitueberschreitung", ETIMEDOUT, "Connection timed out", "Zeitüberschreitung"},
    {"KeinPlatz", ENOSPC, "No space left on device", "kein Platz mehr auf dem Datenträger"},
    {"Kontingent", EDQUOT, "Disk quota exceeded", "Speicherkontingent erschöpft"},
    {"NetzNichtErreichbar", ENETUNREACH, "Network is unreachable", "Netz nicht erreichbar"},
    {"RechnerNichtErreichbar", EHOSTUNREACH, "No route to host", "Rechner nicht erreichbar"},
    {"Zurueckgesetzt", ECONNRESET, "Connection reset by peer",
     "Verbindung von der Gegenseite zurückgesetzt"},
    {"Abgebrochen", ECONNABORTED, "Software caused connection abort", "Verbindung abgebrochen"},
    {"Unterbrochen", EPIPE, "Broken pipe", "Verbindung unterbrochen"},
    {"Schreibgeschuetzt", EROFS, "Read-only file system", "Datenträger ist schreibgeschützt"},
};

class Systemfehler : public ::testing::TestWithParam<Systemfall> {};

// The German words from the number, and the same words from the English text (as a library
// passes it on, also inside a longer sentence).
TEST_P(Systemfehler, WirdAufDeutschGesagt) {
    const Systemfall& f = GetParam();
    EXPECT_EQ(Systemfehlertext(f.Fehlernummer), f.Deutsch);
    EXPECT_EQ(SystemfehlerAusText(f.Englisch), f.Deutsch);
    EXPECT_EQ(SystemfehlerAusText("Socket error: " + std::string(f.Englisch) + " (42)"), f.Deutsch);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Systemfehler, ::testing::ValuesIn(kFaelle), tf::test::NachName());

TEST(SystemfehlerText, UnbekanntesBleibtLeerUndUnbekannteNummerWirdGenannt) {
    EXPECT_EQ(SystemfehlerAusText("Something odd happened"), "");
    EXPECT_EQ(SystemfehlerAusText(""), "");
    EXPECT_EQ(SystemfehlerAusText("Name or service not known"), "Servername nicht gefunden");
    EXPECT_EQ(Systemfehlertext(4242), "Systemfehler 4242");
}

} // namespace
} // namespace tf

// What an SSH server says reaches the user in German and without control characters: the
// status text of an SFTP answer, and libssh's words about a failed connection.
#include <gtest/gtest.h>

#include "core/publish/sftp/sftp_gegenstelle.h"
#include "core/publish/sftp/sitzung.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using sftp::Status;

// One status case: the code and words a server sends, the failure kind expected, and the full
// German sentence StatusFehler must produce.
struct Statusfall {
    const char* Name;
    Status Code;
    std::string Meldung;
    Uebertragungsfehler Fehler;
    const char* Satz;
};

// The failure kind can depend on the words as well as the code: Failure maps to KeinZugriff, but
// with the words about a full device it maps to Voll. The NUL case gives the string its length of
// 8 so that the byte after the NUL is kept.
const Statusfall kStatus[] = {
    // The standard words of a code add nothing to the German reason.
    {"KeineBerechtigung", Status::PermissionDenied, "Permission denied",
     Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: keine Berechtigung."},
    {"FehltMitSystemtext", Status::NoSuchFile, "No such file or directory",
     Uebertragungsfehler::Fehlt,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: Datei oder Ordner nicht "
     "vorhanden."},
    {"FailureOhneWorte", Status::Failure, "Failure", Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: der Server meldet einen "
     "Fehler."},
    // A failure whose words are a system error is told by them, in German.
    {"FailureMitSystemtext", Status::Failure, "Read-only file system",
     Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: Datenträger ist "
     "schreibgeschützt."},
    {"Voll", Status::Failure, "No space left on device", Uebertragungsfehler::Voll,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: kein Speicherplatz mehr "
     "frei."},
    // The server's own words stay, filtered: no escape sequence, no line end, no NUL, no DEL.
    {"EigeneWorte", Status::Failure, "Konto gesperrt", Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: der Server meldet einen "
     "Fehler (Konto gesperrt)."},
    {"Escapesequenzen", Status::Failure, "\x1b]0;gehackt\x07\x1b[2J\x1b[31mrot",
     Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: der Server meldet einen "
     "Fehler (?]0;gehackt??[2J?[31mrot)."},
    {"WagenruecklaufUndNul", Status::Failure, std::string("a\rb\0c\x7f" "d\r\n", 8),
     Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: der Server meldet einen "
     "Fehler (a?b?c?d)."},
    {"NurSteuerzeichenAmEnde", Status::Failure, " \r\n", Uebertragungsfehler::KeinZugriff,
     "„www/a.html“ kann auf dem Server h nicht geschrieben werden: der Server meldet einen "
     "Fehler."},
};

class Statusmeldung : public ::testing::TestWithParam<Statusfall> {};

// StatusFehler builds the sentence from the verb, path and host it is given. The server's words
// are added in brackets only when they are not the code's standard words or a known system text.
// Inside them each control character becomes ?, and trailing spaces and line ends are cut, so
// "a\rb\0c\x7fd\r\n" becomes a?b?c?d and " \r\n" leaves nothing to add.
TEST_P(Statusmeldung, SagtDenGrundAufDeutschUndGefiltert) {
    const Statusfall& f = GetParam();
    sftp::Antwort a;
    // Code is stored as the raw status number, as it arrives in an answer.
    a.Code = static_cast<std::uint32_t>(f.Code);
    a.Meldung = f.Meldung;
    const Uebertragungsergebnis e = sftp::StatusFehler(a, "geschrieben", "www/a.html", "h");
    EXPECT_EQ(e.Fehler, f.Fehler);
    EXPECT_EQ(e.Beschreibung, f.Satz);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Statusmeldung, ::testing::ValuesIn(kStatus),
                         tf::test::NachName());

// Englisch is libssh's error text; Deutsch is the exact text SshFehlertext must return for it.
struct Sshfall {
    const char* Name;
    std::string Englisch;
    const char* Deutsch;
};

// Known phrases are found inside longer texts, so prefixes, host names and addresses around them
// do not matter. A disconnect keeps the server's reason in quotes, filtered, and drops the quotes
// when nothing follows the code. Unknown text passes through filtered, and empty stays empty.
const Sshfall kSsh[] = {
    {"Abgelehnt", "Connection refused", "Verbindung abgelehnt"},
    {"Zurueckgesetzt", "Socket error: Connection reset by peer",
     "Verbindung von der Gegenseite zurückgesetzt"},
    {"KeinWeg", "No route to host", "Rechner nicht erreichbar"},
    {"KeinNetz", "Network is unreachable", "Netz nicht erreichbar"},
    {"NameUnbekannt", "Failed to resolve hostname nirgends.invalid (Name or service not known)",
     "Servername nicht gefunden"},
    {"Zeitueberschreitung", "Timeout connecting to 192.0.2.1", "Zeitüberschreitung"},
    {"Getrennt", "Socket error: disconnected", "die Verbindung wurde getrennt"},
    {"KeinGemeinsamesVerfahren",
     "kex error : no match for method server host key algo: server [ssh-rsa], client [x]",
     "Server und Programm haben kein gemeinsames Verschlüsselungsverfahren"},
    {"ServerTrenntMitWorten",
     "Received SSH_MSG_DISCONNECT: 2:Too many authentication failures\x1b[2J",
     "der Server hat die Verbindung beendet: „Too many authentication failures?[2J“"},
    {"ServerTrenntOhneWorte", "Received SSH_MSG_DISCONNECT: 11:",
     "der Server hat die Verbindung beendet"},
    // Unknown words are the last resort, and filtered like every server text.
    {"UnbekanntGefiltert", "Something odd\x1b[31m happened\r\n", "Something odd?[31m happened"},
    {"Leer", "", ""},
};

class Sshmeldung : public ::testing::TestWithParam<Sshfall> {};

TEST_P(Sshmeldung, WirdAufDeutschGesagt) {
    // The result is compared whole, so any added prefix or closing punctuation fails the case.
    EXPECT_EQ(SshFehlertext(GetParam().Englisch), GetParam().Deutsch);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Sshmeldung, ::testing::ValuesIn(kSsh), tf::test::NachName());

} // namespace
} // namespace tf::publish

// "Verbindung testen": each step's outcome in one German sentence, against a web space in
// memory and a real SFTP server; the test file never stays behind.
#include <gtest/gtest.h>

#include <functional>

#include "core/publish/verbindungstest.h"
#include "speicher_gegenstelle.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/sftpserver.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using test::SpeicherGegenstelle;
namespace ts = tf::testserver;

Verbindungsangaben Angaben() {
    Verbindungsangaben a;
    a.Host = "web.example.org";
    a.Benutzer = "anna";
    a.Ordner = "/var/www/losung";
    return a;
}

struct Testfall {
    const char* name;
    std::function<void(SpeicherGegenstelle&)> einrichten;
    Uebertragungsfehler fehler;
    std::string satz;
    bool ordnerDa; // the remote folder exists afterwards
};

const Testfall kFaelle[] = {
    {"OrdnerVorhanden", [](SpeicherGegenstelle& g) { g.Ordner.insert(""); },
     Uebertragungsfehler::Keiner,
     "Die Verbindung klappt: angemeldet als anna@web.example.org, der Ordner „/var/www/losung“ "
     "ist lesbar, und eine Probedatei ließ sich dort ablegen und wieder löschen.",
     true},
    {"OrdnerFehltUndWirdAngelegt", [](SpeicherGegenstelle&) {}, Uebertragungsfehler::Keiner,
     "Die Verbindung klappt: angemeldet als anna@web.example.org, der fehlende Ordner "
     "„/var/www/losung“ wurde angelegt, und eine Probedatei ließ sich dort ablegen und wieder "
     "löschen.",
     true},
    {"AnmeldungAbgelehnt", [](SpeicherGegenstelle& g) { g.AnmeldungAblehnen = true; },
     Uebertragungsfehler::Anmeldung,
     "Die Verbindung zu anna@web.example.org ist gescheitert: Der Server test hat die Anmeldung "
     "abgelehnt.",
     false},
    {"HostUnbekannt", [](SpeicherGegenstelle& g) { g.Hostschluessel = "SHA256:abc"; },
     Uebertragungsfehler::HostUnbekannt,
     "Die Verbindung zu anna@web.example.org ist gescheitert: Der Host test ist unbekannt.", false},
    {"VerbindungBrichtBeimHochladen",
     [](SpeicherGegenstelle& g) {
         g.Ordner.insert("");
         g.VerlorenNach = 0;
     },
     Uebertragungsfehler::Unterbrochen,
     "Die Anmeldung als anna@web.example.org hat geklappt und der Ordner „/var/www/losung“ ist "
     "lesbar, aber eine Probedatei lässt sich dort nicht ablegen: ",
     true},
};

class Verbindungspruefung : public ::testing::TestWithParam<Testfall> {};

TEST_P(Verbindungspruefung, SagtInEinemSatzWasKlappteOderWarumNicht) {
    const Testfall& f = GetParam();
    SpeicherGegenstelle g(Angaben());
    f.einrichten(g);
    TempOrdner probe;
    const Verbindungstest t = VerbindungTesten(g, Angaben(), probe.Pfad());
    EXPECT_EQ(t.Fehler, f.fehler) << t.Satz;
    if (f.fehler == Uebertragungsfehler::Unterbrochen) {
        EXPECT_EQ(t.Satz.rfind(f.satz, 0), 0u) << t.Satz;
    } else {
        EXPECT_EQ(t.Satz, f.satz);
    }
    EXPECT_EQ(g.Ordner.count("") > 0, f.ordnerDa);
    if (f.fehler == Uebertragungsfehler::HostUnbekannt) {
        EXPECT_EQ(t.Schluessel.Fingerabdruck, "SHA256:abc");
    }
    // Nothing of ours stays: neither on the server (but the broken upload's half file, a
    // leftover the next sync removes) nor in the local folder.
    for (const auto& [pfad, inhalt] : g.Dateien)
        EXPECT_TRUE(IstHochladename(pfad)) << pfad;
    if (f.fehler == Uebertragungsfehler::Keiner) {
        EXPECT_TRUE(g.Dateien.empty());
    }
    EXPECT_TRUE(fs::is_empty(probe.Pfad()));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Verbindungspruefung, ::testing::ValuesIn(kFaelle),
                         tf::test::NachName());

TEST(Testdateiname, IstEinRestDenDasVeroeffentlichenEntfernt) {
    EXPECT_TRUE(IstHochladename(Testdateiname()));
}

// Against sshd: a writable folder passes; a server that refuses writes says so in German.
TEST(VerbindungstestSftp, SchreibbarerOrdnerUndSchreibgeschuetzterServer) {
    for (const bool nurLesen : {false, true}) {
        ts::SftpServer server({.NurLesen = nurLesen});
        TempOrdner heim;
        fs::create_directories(server.Wurzel() / "losung");
        DateiAnlegen(heim.Pfad() / "bekannte_hosts", server.BekannterHost() + "\n");
        Verbindungsangaben a;
        a.Host = "127.0.0.1";
        a.Port = server.Port();
        a.Benutzer = server.Benutzer();
        a.Ordner = (server.Wurzel() / "losung").string();
        a.Schluesseldatei = server.Clientschluessel();
        a.EigeneBekannteHosts = heim.Pfad() / "bekannte_hosts";
        const auto g = GegenstelleErzeugen(a);
        ASSERT_TRUE(g);
        const Verbindungstest t = VerbindungTesten(*g, a);
        if (nurLesen) {
            EXPECT_FALSE(t);
            EXPECT_NE(t.Satz.find("aber eine Probedatei lässt sich dort nicht ablegen: "),
                      std::string::npos)
                << t.Satz;
        } else {
            EXPECT_TRUE(t) << t.Satz;
            EXPECT_EQ(t.Satz.rfind("Die Verbindung klappt: angemeldet als " + server.Benutzer() +
                                       "@127.0.0.1, der Ordner",
                                   0),
                      0u)
                << t.Satz;
        }
        EXPECT_TRUE(Baum(server.Wurzel() / "losung").empty());
    }
}

} // namespace
} // namespace tf::publish

// "Verbindung testen": each step's outcome in one German sentence, against a web space in
// memory and a real SFTP server; the test file never stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Each case builds its in-memory remote from these details and hands VerbindungTesten a fresh
// copy.
Verbindungsangaben Angaben() {
    Verbindungsangaben a;
    a.Host = "web.example.org";
    a.Benutzer = "anna";
    a.Ordner = "/var/www/losung";
    return a;
}

// Satz is the whole expected sentence, or only its start for Unterbrochen, where the transfer's
// own error text follows the colon.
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
        // rfind with position 0 checks only that the sentence starts with the expected text.
        EXPECT_EQ(t.Satz.rfind(f.satz, 0), 0u) << t.Satz;
    } else {
        EXPECT_EQ(t.Satz, f.satz);
    }
    EXPECT_EQ(g.Ordner.count("") > 0, f.ordnerDa);
    if (f.fehler == Uebertragungsfehler::HostUnbekannt) {
        // For an unknown host the result carries the fingerprint the remote presented.
        EXPECT_EQ(t.Schluessel.Fingerabdruck, "SHA256:abc");
    }
    // Nothing of ours stays: neither on the server (but the broken upload's half file, a
    // leftover the next sync removes) nor in the local folder.
    for (const auto& [pfad, inhalt] : g.Dateien)
        EXPECT_TRUE(IstHochladename(pfad)) << pfad;
    // Only a full success leaves no file at all, not even a half-uploaded one.
    if (f.fehler == Uebertragungsfehler::Keiner) {
        EXPECT_TRUE(g.Dateien.empty());
    }
    EXPECT_TRUE(fs::is_empty(probe.Pfad()));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Verbindungspruefung, ::testing::ValuesIn(kFaelle),
                         tf::test::NachName());

// The test file's name counts as an upload leftover, so a sync removes it if a test stops halfway.
TEST(Testdateiname, IstEinRestDenDasVeroeffentlichenEntfernt) {
    EXPECT_TRUE(IstHochladename(Testdateiname()));
}

// Against sshd: a writable folder passes; a server that refuses writes says so in German.
TEST(VerbindungstestSftp, SchreibbarerOrdnerUndSchreibgeschuetzterServer) {
    // Runs once against a writable server and once against one refusing writes; the folder must be
    // empty after both.
    for (const bool nurLesen : {false, true}) {
        ts::SftpServer server({.NurLesen = nurLesen});
        TempOrdner heim;
        fs::create_directories(server.Wurzel() / "losung");
        // A known-hosts file holding the server's key lets the host check pass without the user's
        // own file.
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
        // Called without a probe folder, unlike the parameterized cases above.
        const Verbindungstest t = VerbindungTesten(*g, a);
        if (nurLesen) {
            // The result converts to false when any step failed.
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

// The local test file lies in a folder that others may write to (the system's temporary
// folder): whatever stands under its name, a link planted there or a file, is never written
// through, never changed and never removed.
struct Probefall {
    // Pflanzen puts something at the probe's path before the test file is made; Ok is whether
    // Probedatei may then create it.
    const char* Name;
    std::function<void(const fs::path& probe, const fs::path& opfer)> Pflanzen;
    bool Ok;
};

const Probefall kProben[] = {
    {"NameFrei", {}, true},
    {"VerweisAufFremdeDatei",
     [](const fs::path& probe, const fs::path& opfer) { fs::create_symlink(opfer, probe); },
     false},
    {"VerweisInsLeere",
     [](const fs::path& probe, const fs::path& opfer) {
         fs::create_symlink(opfer.parent_path() / "neu", probe);
     },
     false},
    {"DateiDa",
     [](const fs::path& probe, const fs::path&) { DateiAnlegen(probe, "fremd"); }, false},
};

class Probedateien : public ::testing::TestWithParam<Probefall> {};

TEST_P(Probedateien, WerdenNurNeuAngelegtUndNurEigeneEntfernt) {
    const Probefall& f = GetParam();
    TempOrdner tmp;
    const fs::path ordner = tmp.Pfad() / "tmp";
    fs::create_directories(ordner);
    fs::create_directories(tmp.Pfad() / "heim");
    const fs::path opfer = tmp.Pfad() / "heim" / ".bashrc";
    DateiAnlegen(opfer, "eigenes");
    const std::string name = Hochladename("tagesfunke-probe");
    const fs::path pfad = ordner / name;
    if (f.Pflanzen)
        f.Pflanzen(pfad, opfer);
    // symlink_status does not follow a link, so a planted link is recorded as a link and not as
    // its target.
    const auto vorher = fs::symlink_status(pfad).type();
    {
        // The inner scope ends the Probedatei, whose destructor must remove only a file it created
        // itself.
        const Probedatei probe(ordner, name);
        EXPECT_EQ(probe.Ok(), f.Ok);
        EXPECT_EQ(probe.Pfad(), pfad);
        if (f.Ok) {
            struct stat st {};
            ASSERT_EQ(::lstat(pfad.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            // Masking with 07777 also catches setuid, setgid and sticky bits, so exactly 0600 is
            // required.
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(DateiInhalt(pfad).rfind("Probedatei des Editors für Tagesfunke", 0), 0u);
        }
    }
    EXPECT_EQ(DateiInhalt(opfer), "eigenes");
    EXPECT_FALSE(fs::exists(tmp.Pfad() / "heim" / "neu"));
    // Ours is removed; what stood there before stays as it was.
    EXPECT_EQ(fs::symlink_status(pfad).type(), f.Ok ? fs::file_type::not_found : vorher);
    if (std::string(f.Name) == "DateiDa")
        EXPECT_EQ(DateiInhalt(pfad), "fremd");
}

INSTANTIATE_TEST_SUITE_P(Faelle, Probedateien, ::testing::ValuesIn(kProben), tf::test::NachName());

TEST(Probedatei, OhneNamenBekommtSieEinenFrischenNamenDerAlsRestGilt) {
    // Without a name of the caller's, a fresh one that a sync would remove as a leftover.
    TempOrdner tmp;
    std::filesystem::path pfad;
    {
        // Only a folder is given, so Probedatei picks a fresh name itself.
        const Probedatei probe(tmp.Pfad());
        ASSERT_TRUE(probe.Ok());
        pfad = probe.Pfad();
        EXPECT_EQ(pfad.parent_path(), tmp.Pfad());
        // The chosen name counts as an upload leftover, like Testdateiname.
        EXPECT_TRUE(IstHochladename(pfad.filename().string()));
    }
    EXPECT_FALSE(fs::exists(pfad));
}

} // namespace
} // namespace tf::publish

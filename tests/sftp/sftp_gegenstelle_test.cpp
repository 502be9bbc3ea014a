// The SFTP connection against a real sshd on a loopback port: host key trust, login, listing,
// folders, uploads that replace files atomically, removal, and the faults of a run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "core/publish/sftp/sftp_gegenstelle.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/sftpserver.h"

namespace tf {
namespace {

using namespace tf::test;
using namespace tf::publish;
using namespace std::chrono_literals;
using testserver::SftpServer;

// Collects one batch's reports keyed by the job's index in the order list. NachJedem lets a test
// act in the middle of a batch, for example to crash the server or set the cancel flag.
struct Bericht {
    // A second report for the same index overwrites the first, so the size of this map counts
    // distinct jobs reported.
    std::map<std::size_t, Uebertragungsergebnis> Fertig;
    std::function<void(std::size_t)> NachJedem;
    // The returned report's callback captures this, so the Bericht must outlive the Hochladen or
    // Entfernen call that uses it. The cancel pointer is passed on unchanged; the default null
    // leaves the batch with no cancel flag.
    Stapelbericht Stapel(const std::atomic<bool>* abbrechen = nullptr) {
        Stapelbericht b;
        b.Fertig = [this](std::size_t i, const Uebertragungsergebnis& e) {
            Fertig[i] = e;
            // The hook runs after the result is stored, so a check such as Fertig.size() == 20
            // inside it already counts the current file.
            if (NachJedem)
                NachJedem(i);
        };
        b.Abbrechen = abbrechen;
        return b;
    }
};

// Each test gets a fresh temporary folder and a fresh sshd. tmp is declared before server, so it
// is built first and destroyed last.
class SftpGegenstelle : public ::testing::Test {
  protected:
    // The plain fixture passes default server options; the read-only fixture below passes its own.
    explicit SftpGegenstelle(testserver::SftpOptionen o = {}) : server(o) {}

    // Connection details with the server's key already known (in the user's list).
    Verbindungsangaben Angaben(bool bekannt = true) {
        // The system list holds a comment line before the host entry, so connecting also has to
        // get past comment lines. With bekannt false the file is not written here, but its folder
        // is still created. The own list below eigene is never created here; tests check that it
        // only appears once a fingerprint is confirmed.
        Verbindungsangaben a;
        a.Host = server.Adresse();
        a.Port = server.Port();
        a.Benutzer = server.Benutzer();
        a.Ordner = server.Wurzel().string();
        a.Schluesseldatei = server.Clientschluessel();
        a.SystemBekannteHosts = tmp.Pfad() / "ssh" / "known_hosts";
        a.EigeneBekannteHosts = tmp.Pfad() / "eigene" / "bekannte_hosts";
        // Both time-outs are generous for a loopback server; the stall test lowers them to see
        // them fire.
        a.Verbindungsfrist = 10s;
        a.Stillstandsfrist = 10s;
        fs::create_directories(a.SystemBekannteHosts.parent_path());
        if (bekannt)
            DateiAnlegen(a.SystemBekannteHosts, "# Kommentar\n" + server.BekannterHost() + "\n");
        return a;
    }
    // EXPECT rather than ASSERT, so a failed connect is recorded with the server log and the
    // object is still returned. Callers carry on with it.
    std::unique_ptr<Gegenstelle> Verbunden(const Verbindungsangaben& a) {
        auto g = SftpGegenstelleErzeugen(a);
        const Verbindungsergebnis v = g->Verbinden();
        EXPECT_TRUE(v) << v.Beschreibung << "\n" << server.Serverlog();
        return g;
    }
    // Local files below tmp/lokal.
    std::vector<Hochladeauftrag> Auftraege(const std::string& ordner,
                                           const std::vector<std::pair<std::string, std::string>>& d) {
        // Sources go to tmp/lokal/<ordner>/<name>, so Baum of tmp/lokal mirrors the expected
        // remote tree. An empty ordner puts the file directly in lokal. Groesse is the content
        // length.
        std::vector<Hochladeauftrag> a;
        for (const auto& [name, inhalt] : d) {
            const fs::path quelle = tmp.Pfad() / "lokal" / ordner / name;
            fs::create_directories(quelle.parent_path());
            DateiAnlegen(quelle, inhalt);
            a.push_back({ordner, name, quelle, inhalt.size()});
        }
        return a;
    }
    // Walks the whole server root and keeps every path whose file name IstHochladename recognises
    // as a temporary upload name. An empty result means no upload left a temporary file behind.
    std::vector<std::string> Reste() const {
        std::vector<std::string> reste;
        for (const auto& e : fs::recursive_directory_iterator(server.Wurzel()))
            if (IstHochladename(e.path().filename().string()))
                reste.push_back(e.path().string());
        return reste;
    }

    TempOrdner tmp;
    SftpServer server;
};

// Returns n copies of a, with every 97th byte (positions 0, 97, 194, …) raised by 1 + i % 5. For a
// = 'a', position 0 becomes 'b', and position 97 becomes 'a' + 3 because 97 % 5 = 2. A misplaced
// or repeated chunk therefore changes the bytes, and n = 0 gives an empty string.
std::string Muster(std::size_t n, char a) {
    std::string s(n, a);
    for (std::size_t i = 0; i < n; i += 97)
        s[i] = static_cast<char>(a + 1 + i % 5);
    return s;
}

// Page i is named s<i>.html and carries zusatz, its index and 500 + 13·i pattern bytes; page 2,
// for example, has 526. Sizes and contents thus differ per page and per batch prefix.
std::vector<std::pair<std::string, std::string>> Seiten(int n, const std::string& zusatz) {
    std::vector<std::pair<std::string, std::string>> d;
    for (int i = 0; i < n; ++i)
        d.emplace_back("s" + std::to_string(i) + ".html",
                       "<html>" + zusatz + std::to_string(i) + Muster(500 + i * 13, 'a') + "</html>");
    return d;
}

TEST_F(SftpGegenstelle, ListetEinenLeerenUndEinenFehlendenOrdner) {
    // The folder and the file are created after connecting, so the listing reads the server's live
    // state.
    auto g = Verbunden(Angaben());
    fs::create_directory(server.Wurzel() / "2026");
    DateiAnlegen(server.Wurzel() / "heute.html", "12345");
    const Auflistung wurzel = g->Auflisten("");
    ASSERT_TRUE(wurzel) << wurzel.Beschreibung;
    EXPECT_TRUE(wurzel.Vorhanden);
    // Exactly two entries, so the listing leaves out the folder's own and parent entries.
    ASSERT_EQ(wurzel.Eintraege.size(), 2u);
    for (const Ferneintrag& e : wurzel.Eintraege) {
        if (e.Name == "2026")
            EXPECT_TRUE(e.Ordner);
        else
            EXPECT_EQ(e.Groesse, 5u);
    }
    const Auflistung leer = g->Auflisten("2026");
    EXPECT_TRUE(leer.Vorhanden);
    EXPECT_TRUE(leer.Eintraege.empty());
    // A missing folder is a successful listing with Vorhanden false, not an error.
    const Auflistung fehlt = g->Auflisten("2027");
    EXPECT_TRUE(fehlt) << fehlt.Beschreibung;
    EXPECT_FALSE(fehlt.Vorhanden);
}

TEST_F(SftpGegenstelle, ListeNenntDieAenderungszeitDerDateien) {
    auto g = Verbunden(Angaben());
    DateiAnlegen(server.Wurzel() / "alt.html", "inhalt");
    const timespec t[2] = {{1589710272, 0}, {1589710272, 0}}; // 2020-05-17 10:11:12 UTC
    // Sets both access and modification time; the listing has to report the modification time as
    // whole seconds.
    ASSERT_EQ(::utimensat(AT_FDCWD, (server.Wurzel() / "alt.html").c_str(), t, 0), 0);
    const Auflistung l = g->Auflisten("");
    ASSERT_TRUE(l) << l.Beschreibung;
    ASSERT_EQ(l.Eintraege.size(), 1u);
    EXPECT_EQ(l.Eintraege[0].Zeit, 1589710272);
}

TEST_F(SftpGegenstelle, LegtOrdnerAnUndLaedtEinenBaumBytegenauHoch) {
    Verbindungsangaben a = Angaben();
    a.Ordner = (server.Wurzel() / "www" / "losung").string(); // not there yet
    auto g = Verbunden(a);
    // OrdnerAnlegen must succeed even though the base folder does not exist yet.
    ASSERT_TRUE(g->OrdnerAnlegen("2026"));
    ASSERT_TRUE(g->OrdnerAnlegen("modern/2026"));
    // Creating the same folder a second time must also succeed: an existing folder is not an
    // error.
    EXPECT_TRUE(g->OrdnerAnlegen("modern/2026"));
    // 120 pages, a 200 000-byte JSON file, an empty CSS file and one root page make 123 jobs.
    // Report indices follow this vector's order.
    auto auftraege = Auftraege("2026", Seiten(120, "x"));
    for (auto& x : Auftraege("modern/2026", {{"daten.json", Muster(200'000, 'j')}, {"leer.css", ""}}))
        auftraege.push_back(x);
    for (auto& x : Auftraege("", {{"heute.html", "heute"}}))
        auftraege.push_back(x);
    Bericht b;
    std::uint64_t gesendet = 0;
    Stapelbericht s = b.Stapel();
    // Fortschritt gets the running total of bytes sent. The check enforces that it never
    // decreases, and the last value is compared with the sum of all sizes below.
    s.Fortschritt = [&](std::uint64_t n, const std::string&) {
        EXPECT_GE(n, gesendet);
        gesendet = n;
    };
    ASSERT_TRUE(g->Hochladen(auftraege, s));
    ASSERT_EQ(b.Fertig.size(), auftraege.size());
    for (const auto& [i, e] : b.Fertig)
        EXPECT_TRUE(e) << e.Beschreibung;
    // Comparing whole trees also proves there are no extra files and that the empty file exists
    // remotely.
    EXPECT_EQ(Baum(server.Wurzel() / "www" / "losung"), Baum(tmp.Pfad() / "lokal"));
    EXPECT_TRUE(Reste().empty());
    EXPECT_TRUE(g->AtomaresErsetzen());
    std::uint64_t summe = 0;
    for (const auto& x : auftraege)
        summe += x.Groesse;
    EXPECT_EQ(gesendet, summe);
}

// A reader thread reads the target over and over while six uploads swap its content; any read that
// equals neither full version counts as half visible.
TEST_F(SftpGegenstelle, ErsetzteDateiIstNieHalbSichtbar) {
    auto g = Verbunden(Angaben());
    const std::string alt = Muster(3'000'000, 'a');
    const std::string neu = Muster(3'000'000, 'n');
    const fs::path ziel = server.Wurzel() / "gross.bin";
    DateiAnlegen(ziel, alt);
    std::atomic<bool> ende{false};
    std::atomic<int> gelesen{0}, halb{0};
    std::thread leser([&] {
        // The bound ends the reader even if the uploads stall; ende stops it as soon as they are
        // done.
        for (int i = 0; i < 100'000 && !ende; ++i) {
            const std::string inhalt = DateiInhalt(ziel);
            if (inhalt != alt && inhalt != neu)
                ++halb;
            ++gelesen;
        }
    });
    for (int runde = 0; runde < 6; ++runde) {
        // Even rounds upload neu and odd rounds alt. The last round, 5, is odd, so the file must
        // end up as alt.
        const auto auftraege = Auftraege("", {{"gross.bin", runde % 2 ? alt : neu}});
        Bericht b;
        ASSERT_TRUE(g->Hochladen(auftraege, b.Stapel()));
        ASSERT_TRUE(b.Fertig[0]) << b.Fertig[0].Beschreibung;
    }
    ende = true;
    leser.join();
    EXPECT_EQ(halb, 0) << "of " << gelesen << " reads";
    // More reads than uploads, so the check actually overlapped the replacements.
    EXPECT_GT(gelesen, 6);
    EXPECT_EQ(DateiInhalt(ziel), alt);
    EXPECT_TRUE(Reste().empty());
}

TEST_F(SftpGegenstelle, EntferntDateienUndEineSchonFehlendeGiltAlsEntfernt) {
    auto g = Verbunden(Angaben());
    fs::create_directory(server.Wurzel() / "2026");
    // 30 files are created. Removing every third (0, 3, …, 27) removes 10, and one more job names
    // a file that never existed. That gives 11 jobs, all expected to succeed, and leaves 30 − 10 =
    // 20 files.
    for (int i = 0; i < 30; ++i)
        DateiAnlegen(server.Wurzel() / "2026" / ("s" + std::to_string(i)), "x");
    std::vector<Entfernauftrag> weg;
    for (int i = 0; i < 30; i += 3)
        weg.push_back({"2026", "s" + std::to_string(i)});
    weg.push_back({"2026", "nie-da"});
    Bericht b;
    ASSERT_TRUE(g->Entfernen(weg, b.Stapel()));
    ASSERT_EQ(b.Fertig.size(), weg.size());
    for (const auto& [i, e] : b.Fertig)
        EXPECT_TRUE(e) << e.Beschreibung;
    EXPECT_EQ(Baum(server.Wurzel()).size(), 20u);
}

TEST_F(SftpGegenstelle, UnbekannterHostWirdVorJederAnmeldungMitFingerabdruckAbgelehnt) {
    // No entry in either list, so the connection must stop at the host key check.
    Verbindungsangaben a = Angaben(false);
    const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::HostUnbekannt);
    // The result carries the key's fingerprint and type, so the caller can show them to the user
    // for confirmation.
    EXPECT_EQ(v.Schluessel.Fingerabdruck, server.Fingerabdruck());
    EXPECT_EQ(v.Schluessel.Art, "ssh-ed25519");
    const std::string host = server.Adresse() + ":" + std::to_string(server.Port());
    EXPECT_EQ(v.Beschreibung, "Der Server " + host + " ist noch unbekannt. Sein Schlüssel "
                              "(ssh-ed25519) hat den Fingerabdruck " + server.Fingerabdruck() +
                              ". Bitte prüfen Sie ihn und bestätigen Sie ihn, wenn er stimmt.");
    // No login was tried: sshd logs every attempt of a user.
    EXPECT_TRUE(testserver::Warten(
        [&] { return server.Serverlog().find("preauth") != std::string::npos; }, 5s));
    const std::string log = server.Serverlog();
    EXPECT_EQ(log.find("user " + server.Benutzer()), std::string::npos) << log;
    EXPECT_EQ(log.find("publickey"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(a.EigeneBekannteHosts));

    // Another fingerprint confirmed: still unknown, nothing stored.
    a.VertrauterFingerabdruck = "SHA256:AAAA";
    EXPECT_EQ(SftpGegenstelleErzeugen(a)->Verbinden().Fehler, Uebertragungsfehler::HostUnbekannt);
    EXPECT_FALSE(fs::exists(a.EigeneBekannteHosts));

    // The shown one confirmed: accepted and stored, so that the next connection needs nothing.
    a.VertrauterFingerabdruck = server.Fingerabdruck();
    auto g = Verbunden(a);
    EXPECT_TRUE(g->Auflisten(""));
    // The own list holds exactly the server's host line, once.
    EXPECT_EQ(DateiInhalt(a.EigeneBekannteHosts), server.BekannterHost() + "\n");
    // Without any confirmation, the stored entry alone must now be enough.
    a.VertrauterFingerabdruck.reset();
    Verbunden(a);
}

TEST_F(SftpGegenstelle, GeaenderterHostschluesselNurMitGenauDemNeuenFingerabdruck) {
    // Angaben(false) leaves the system list empty, so the first key is trusted through the own
    // list only.
    Verbindungsangaben a = Angaben(false);
    a.VertrauterFingerabdruck = server.Fingerabdruck();
    Verbunden(a); // now in our own list
    const std::string alt = server.Fingerabdruck();
    server.HostschluesselWechseln();
    const std::string neu = server.Fingerabdruck();
    ASSERT_NE(alt, neu);
    // Refused with both fingerprints: without a confirmation, and with another one.
    for (const std::optional<std::string> bestaetigt : {std::optional<std::string>(), std::optional(alt)}) {
        a.VertrauterFingerabdruck = bestaetigt;
        const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
        EXPECT_EQ(v.Fehler, Uebertragungsfehler::HostGeaendert);
        EXPECT_EQ(v.Schluessel.Fingerabdruck, neu);
        EXPECT_EQ(v.Schluessel.BekannterFingerabdruck, alt);
        EXPECT_NE(v.Beschreibung.find(alt), std::string::npos) << v.Beschreibung;
        EXPECT_NE(v.Beschreibung.find(neu), std::string::npos) << v.Beschreibung;
        EXPECT_NE(v.Beschreibung.find("hat sich geändert"), std::string::npos) << v.Beschreibung;
        EXPECT_EQ(Textzeilen(DateiInhalt(a.EigeneBekannteHosts)).size(), 1u);
    }
    // Exactly the new fingerprint, as the user confirmed it, replaces the old key.
    a.VertrauterFingerabdruck = neu;
    Verbunden(a);
    // The old entry is replaced, not appended to: the file holds only the new host line.
    EXPECT_EQ(DateiInhalt(a.EigeneBekannteHosts), server.BekannterHost() + "\n");
    a.VertrauterFingerabdruck.reset();
    Verbunden(a);
}

TEST_F(SftpGegenstelle, FalscherSchluesselWirdMitBenutzerUndHostAbgelehnt) {
    Verbindungsangaben a = Angaben();
    const fs::path falsch = tmp.Pfad() / "falsch";
    // A fresh key without passphrase that the server does not know, so authentication and not key
    // loading fails.
    ASSERT_EQ(ProzessAusfuehren("ssh-keygen -q -t ed25519 -N '' -C '' -f " + ShellWort(falsch.string())).Code, 0);
    a.Schluesseldatei = falsch;
    const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::Anmeldung);
    EXPECT_EQ(v.Beschreibung, "Der Server " + server.Adresse() + ":" + std::to_string(server.Port()) +
                                  " nimmt die Anmeldung als Benutzer „" + server.Benutzer() +
                                  "“ nicht an (versucht mit der Schlüsseldatei " + falsch.string() +
                                  ").");

    a.Schluesseldatei = tmp.Pfad() / "gibt-es-nicht";
    const Verbindungsergebnis fehlt = SftpGegenstelleErzeugen(a)->Verbinden();
    // A key file that cannot be read is a local fault, distinct from a refused login.
    EXPECT_EQ(fehlt.Fehler, Uebertragungsfehler::Lokal);
    EXPECT_EQ(fehlt.Beschreibung,
              "Die Schlüsseldatei " + a.Schluesseldatei.string() + " kann nicht gelesen werden.");
}

// The public half chosen as the key: said as such, by its name or by what it holds.
TEST_F(SftpGegenstelle, OeffentlicherSchluesselWirdAlsSolcherBenannt) {
    Verbindungsangaben a = Angaben();
    const fs::path ohneEndung = tmp.Pfad() / "id_ohne_endung";
    // A copy of the .pub file under a name without extension, so recognition cannot rest on the
    // file name alone.
    DateiAnlegen(ohneEndung, DateiInhalt(server.Clientschluessel().string() + ".pub"));
    for (const fs::path& datei : {fs::path(server.Clientschluessel().string() + ".pub"), ohneEndung}) {
        a.Schluesseldatei = datei;
        const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
        EXPECT_EQ(v.Fehler, Uebertragungsfehler::Lokal);
        EXPECT_EQ(v.Beschreibung, "„" + datei.string() +
                                      "“ ist der öffentliche Schlüssel; wählen Sie die Datei ohne "
                                      ".pub.");
    }
}

TEST_F(SftpGegenstelle, KeinServerAmPortIstEinVerbindungsfehler) {
    Verbindungsangaben a = Angaben();
    // The server is stopped after Angaben has read its address and port, so the connect is
    // refused.
    server.Stoppen();
    const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::Verbindung);
    // The system's reason in German words, not the library's English ones.
    EXPECT_EQ(v.Beschreibung, "Die Verbindung zum Server " + server.Adresse() + ":" +
                                  std::to_string(server.Port()) +
                                  " kann nicht hergestellt werden (Verbindung abgelehnt).");
}

TEST_F(SftpGegenstelle, StillstehenderServerEndetMitZeitueberschreitungStattZuHaengen) {
    // Short time-outs, so the frozen server trips the stall limit within the bounds checked below.
    Verbindungsangaben a = Angaben();
    a.Stillstandsfrist = 1500ms;
    a.Verbindungsfrist = 1500ms;
    // Many small pages, and one file larger than every buffer on the way.
    const std::vector<std::vector<std::pair<std::string, std::string>>> stapel = {
        Seiten(40, "s"), {{"gross.bin", Muster(24'000'000, 'g')}}};
    for (const auto& dateien : stapel) {
        // Each batch connects while the server is running and freezes it only afterwards, so the
        // time-out hits during the upload.
        auto g = Verbunden(a);
        server.Anhalten();
        const auto anfang = std::chrono::steady_clock::now();
        Bericht b;
        const Uebertragungsergebnis e = g->Hochladen(Auftraege("", dateien), b.Stapel());
        const auto dauer = std::chrono::steady_clock::now() - anfang;
        EXPECT_EQ(e.Fehler, Uebertragungsfehler::Zeitueberschreitung) << e.Beschreibung;
        // The upload must neither give up before the stall time has passed nor hang; no file may
        // be reported as finished.
        EXPECT_GE(dauer, 1500ms);
        EXPECT_LT(dauer, 6s);
        EXPECT_TRUE(b.Fertig.empty());
        // The server resumes so that the next batch can connect.
        server.Fortsetzen();
    }
    // Frozen again, this time before connecting.
    server.Anhalten();

    // A connection to the frozen server ends within the connect time-out.
    const auto beginn = std::chrono::steady_clock::now();
    const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::Zeitueberschreitung) << v.Beschreibung;
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, 6s);
    server.Fortsetzen();
}

TEST_F(SftpGegenstelle, ServerMittenImStapelGestopptHinterlaesstNurGanzeDateienUnterIhremNamen) {
    auto g = Verbunden(Angaben());
    const auto seiten = Seiten(300, "k");
    const auto auftraege = Auftraege("", seiten);
    Bericht b;
    // The server crashes right after the 20th report, while further files are still on the way.
    b.NachJedem = [&](std::size_t) {
        if (b.Fertig.size() == 20)
            server.Abstuerzen();
    };
    const Uebertragungsergebnis e = g->Hochladen(auftraege, b.Stapel());
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::Unterbrochen) << e.Beschreibung;
    // At least the 20 reported before the crash, but not the whole batch.
    EXPECT_GE(b.Fertig.size(), 20u);
    EXPECT_LT(b.Fertig.size(), seiten.size());
    for (std::size_t i = 0; i < seiten.size(); ++i) {
        const fs::path ziel = server.Wurzel() / seiten[i].first;
        // A file not reported may still have been renamed by the server before it died (its
        // answer was lost): then it is whole too.
        if ((b.Fertig.count(i) && b.Fertig[i]) || fs::exists(ziel)) {
            EXPECT_EQ(DateiInhalt(ziel), seiten[i].second) << i;
        }
    }
    // After the break, later calls report the interruption instead of trying again.
    EXPECT_EQ(g->Auflisten("").Fehler, Uebertragungsfehler::Unterbrochen);

    // The next run finds the leftovers by their names and removes them.
    server.Starten();
    // The known_hosts file written by the first Angaben() call is still in the same temporary
    // folder, so bekannt false only skips rewriting it.
    auto neu = Verbunden(Angaben(false));
    std::vector<Entfernauftrag> reste;
    for (const Ferneintrag& f : neu->Auflisten("").Eintraege)
        if (IstHochladename(f.Name))
            reste.push_back({"", f.Name});
    // The remote listing finds the same number of leftovers as the local scan of the server root.
    EXPECT_EQ(reste.size(), Reste().size());
    Bericht r;
    EXPECT_TRUE(neu->Entfernen(reste, r.Stapel()));
    EXPECT_TRUE(Reste().empty());
}

TEST_F(SftpGegenstelle, AbbruchVollendetDieBegonnenenDateienUndBeginntKeineWeitere) {
    auto g = Verbunden(Angaben());
    const auto seiten = Seiten(400, "c");
    std::atomic<bool> abbrechen{false};
    Bericht b;
    // Cancels once ten files are reported; files already started may still finish after that.
    b.NachJedem = [&](std::size_t) {
        if (b.Fertig.size() == 10)
            abbrechen = true;
    };
    const Uebertragungsergebnis e = g->Hochladen(Auftraege("", seiten), b.Stapel(&abbrechen));
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::Abgebrochen);
    EXPECT_LT(b.Fertig.size(), seiten.size());
    for (const auto& [i, ergebnis] : b.Fertig) {
        EXPECT_TRUE(ergebnis) << ergebnis.Beschreibung;
        EXPECT_EQ(DateiInhalt(server.Wurzel() / seiten[i].first), seiten[i].second);
    }
    // The server holds exactly the reported files, each whole, and no temporary file.
    EXPECT_EQ(Baum(server.Wurzel()).size(), b.Fertig.size());
    EXPECT_TRUE(Reste().empty());
}

class SftpGegenstelleNurLesend : public SftpGegenstelle {
  protected:
    // The server is built from options {true}; the tests below expect every write to be refused.
    SftpGegenstelleNurLesend() : SftpGegenstelle(testserver::SftpOptionen{true}) {}
};

TEST_F(SftpGegenstelleNurLesend, NurLesenderServerVerweigertDasSchreibenUndBehaeltSeineDateien) {
    DateiAnlegen(server.Wurzel() / "a.html", "alt");
    auto g = Verbunden(Angaben());
    Bericht b;
    // The batch itself succeeds: per-file refusals arrive through Fertig, not as the batch result.
    ASSERT_TRUE(g->Hochladen(Auftraege("", {{"a.html", "neu"}, {"b.html", "neu"}}), b.Stapel()));
    ASSERT_EQ(b.Fertig.size(), 2u);
    for (const auto& [i, e] : b.Fertig) {
        EXPECT_EQ(e.Fehler, Uebertragungsfehler::KeinZugriff) << e.Beschreibung;
        EXPECT_NE(e.Beschreibung.find("keine Berechtigung"), std::string::npos) << e.Beschreibung;
    }
    EXPECT_EQ(g->OrdnerAnlegen("2026").Fehler, Uebertragungsfehler::KeinZugriff);
    // a.html keeps its old content, and neither b.html nor the folder 2026 appears.
    EXPECT_EQ(Baum(server.Wurzel()), (std::map<std::string, std::string>{{"a.html", "alt"}}));
}

} // namespace
} // namespace tf

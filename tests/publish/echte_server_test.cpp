// `tagesfunke publish` against real servers on loopback ports, one table over the protocols:
// the first upload, a second run, a style change, a file deleted on the server, --delete, and
// the faults (wrong password, trust, server stopped, no write permission, stalled server).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "core/publish/profil.h"
#include "core/publish/sperre.h"
#include "tests/ausgabe/jahrgang.h"
#include "tests/publish/testheim.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/ftpserver.h"
#include "tests/support/server/sftpserver.h"
#include "tests/support/server/webdavserver.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using namespace tf::publish::test;
namespace ts = tf::testserver;
using Uhr = std::chrono::steady_clock;

struct Serverwahl {
    bool NurLesen = false;
    bool Vertraut = true; // the host key or the CA is known to the client beforehand
    ts::Zertifikatsart Zertifikat = ts::Zertifikatsart::Server;
};

// One real server with the profile that reaches it.
struct Fernziel {
    std::unique_ptr<ts::Testserver> Server;
    fs::path Wurzel;   // the served folder on disk
    Profil P;
    std::string Passwort; // for ~/.netrc; empty with a key
    std::string Fingerabdruck;
    std::function<void()> Uebergeben = [] {};
    std::function<void()> Hostschluesselwechsel;
    std::function<std::string()> AktuellerFingerabdruck;
    std::string BekannterHost; // SFTP: the known_hosts line
    fs::path Fern() const { return Wurzel / "losung"; }
};

struct Protokollfall {
    const char* name;
    Protokoll art;
};

std::shared_ptr<const ts::Testzertifikate> Zertifikate() {
    static const auto z = std::make_shared<const ts::Testzertifikate>();
    return z;
}

Fernziel Starten(Protokoll art, const Serverwahl& w) {
    Fernziel z;
    z.P.Name = "test";
    z.P.Art = art;
    z.P.Host = "127.0.0.1";
    // Long enough for a server that delays its answer to a wrong password.
    z.P.Verbindungsfrist = 10;
    z.P.Stillstandsfrist = 10;
    if (art == Protokoll::Sftp) {
        ts::SftpOptionen o;
        o.NurLesen = w.NurLesen;
        auto s = std::make_unique<ts::SftpServer>(o);
        z.P.Benutzer = s->Benutzer();
        z.P.Schluesseldatei = s->Clientschluessel().string();
        z.Wurzel = s->Wurzel();
        z.P.Ordner = (s->Wurzel() / "losung").string();
        z.Fingerabdruck = s->Fingerabdruck();
        z.BekannterHost = s->BekannterHost();
        ts::SftpServer* roh = s.get();
        z.Hostschluesselwechsel = [roh] { roh->HostschluesselWechseln(); };
        z.AktuellerFingerabdruck = [roh] { return roh->Fingerabdruck(); };
        z.Server = std::move(s);
    } else if (art == Protokoll::Webdav) {
        ts::WebdavOptionen o;
        o.NurLesen = w.NurLesen;
        o.Zertifikat = w.Zertifikat;
        o.Zertifikate = Zertifikate();
        auto s = std::make_unique<ts::WebdavServer>(o);
        z.P.Benutzer = s->Benutzer();
        z.Passwort = s->Passwort();
        z.Wurzel = s->Wurzel();
        z.P.Ordner = "/losung";
        z.Fingerabdruck = Zertifikate()->Art(w.Zertifikat).Fingerabdruck;
        ts::WebdavServer* roh = s.get();
        z.Uebergeben = [roh] { roh->WurzelUebergeben(); };
        z.Server = std::move(s);
    } else {
        ts::FtpOptionen o;
        o.Tls = art == Protokoll::Ftps;
        o.NurLesen = w.NurLesen;
        o.Zertifikat = w.Zertifikat;
        o.Zertifikate = Zertifikate();
        auto s = std::make_unique<ts::FtpServer>(o);
        z.P.Benutzer = s->Benutzer();
        z.Passwort = s->Passwort();
        z.Wurzel = s->Wurzel();
        z.P.Ordner = "/losung";
        z.Fingerabdruck = Zertifikate()->Art(w.Zertifikat).Fingerabdruck;
        ts::FtpServer* roh = s.get();
        z.Uebergeben = [roh] { roh->WurzelUebergeben(); };
        z.Server = std::move(s);
    }
    z.P.Port = z.Server->Port();
    if (w.Vertraut && (art == Protokoll::Ftps || art == Protokoll::Webdav))
        z.P.Zertifizierungsstelle = Zertifikate()->Zertifizierungsstelle().string();
    return z;
}

// A home folder with the profile file, ~/.netrc and (when trusted) our known hosts, and the
// demo edition of 2026 with its modern edition.
class Veroeffentlichen : public ::testing::TestWithParam<Protokollfall> {
  protected:
    void Vorbereiten(const Serverwahl& w = {}) {
        if (GetParam().art != Protokoll::Sftp && !ts::FtpServer::Verfuegbar() &&
            GetParam().art != Protokoll::Webdav)
            GTEST_SKIP() << "pure-ftpd needs root";
        ziel_ = Starten(GetParam().art, w);
        home_ = temp_.Pfad() / "home";
        orte_ = ProfilorteUnter(home_ / ".config", home_);
        fs::create_directories(orte_.Ordner);
        ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, {ziel_.P}));
        if (!ziel_.Passwort.empty()) {
            NetrcAnlegen(home_, ziel_.P.Benutzer, ziel_.Passwort);
        }
        if (w.Vertraut && !ziel_.BekannterHost.empty())
            DateiAnlegen(orte_.BekannteHosts, ziel_.BekannterHost + "\n");
        ASSERT_EQ(jahrgang_.Erstellen(2026), "");
        ASSERT_EQ(Generieren(""), 0);
    }

    int Generieren(const std::string& optionen) {
        return TagesfunkeAufrufen(jahrgang_.Programm(), jahrgang_.Daten(),
                                  "generate 2026 --modern " + optionen)
            .Code;
    }

    Ausgabe Publish(const std::string& argumente = {}) { return Befehl("publish " + argumente); }

    // A command of the program in the test's home, without a keyring or a terminal; `vorne`
    // goes before the program (e.g. "timeout -s KILL 0.5").
    Ausgabe Befehl(const std::string& argumente, const std::string& vorne = {}) {
        return BefehlImHeim(home_, jahrgang_, argumente, vorne);
    }

    std::map<std::string, std::string> Lokal() const { return Baum(jahrgang_.Daten()); }
    std::map<std::string, std::string> Fern() const { return Baum(ziel_.Fern()); }

    // The remote tree is the local one, and no password went anywhere. After a server was
    // killed, the web server's own file of a request it was receiving may be left behind: not
    // ours to remove, and not compared.
    void GleichUndGeheim(const Ausgabe& a, bool nachAbsturz = false) const {
        std::map<std::string, std::string> fern = Fern();
        if (nachAbsturz)
            std::erase_if(fern, [](const auto& e) {
                return fs::path(e.first).filename().string().starts_with(".davfs.tmp");
            });
        EXPECT_EQ(fern, Lokal());
        if (!ziel_.Passwort.empty()) {
            EXPECT_EQ(a.Aus.find(ziel_.Passwort), std::string::npos);
            EXPECT_EQ(a.Fehler.find(ziel_.Passwort), std::string::npos);
        }
    }

    TempOrdner temp_;
    Demojahrgang jahrgang_;
    Fernziel ziel_;
    fs::path home_;
    Profilorte orte_;
};

TEST_P(Veroeffentlichen, LaedtDenBaumHochDannNurGeaendertesUndEntferntNurVeralteteEigeneDateien) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    const std::size_t anzahl = Lokal().size();

    Ausgabe a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler << ziel_.Server->Serverlog();
    GleichUndGeheim(a);
    EXPECT_NE(Zeile(a.Fehler, "Hochgeladen: " + std::to_string(anzahl) + " ("), "") << a.Fehler;
    EXPECT_EQ(a.Aus, "");

    a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(Zeile(a.Fehler, "Nichts zu tun: alle " + std::to_string(anzahl) +
                                  " Dateien sind schon online"),
              "")
        << a.Fehler;

    // Another style: exactly the files whose bytes changed go up.
    const auto vorher = Lokal();
    ASSERT_EQ(Generieren("--preset \"z.B.: Blau\""), 0);
    const std::size_t geaendert = GeaenderteDateien(vorher, Lokal());
    ASSERT_GT(geaendert, 0u);
    ASSERT_LT(geaendert, anzahl);
    a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(Zeile(a.Fehler, "Hochgeladen: " + std::to_string(geaendert) + " ("), "")
        << a.Fehler;
    GleichUndGeheim(a);

    // A file deleted on the server goes up again.
    fs::remove(ziel_.Fern() / "2026" / "0317.html");
    a = Publish("2026");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(Zeile(a.Fehler, "Hochgeladen: 1 ("), "") << a.Fehler;
    GleichUndGeheim(a);

    // A page overwritten on the server with bytes of the same size (by hand, from a backup)
    // shows another time in the listing and is repaired.
    {
        const fs::path seite = ziel_.Fern() / "2026" / "0318.html";
        std::string bytes = DateiInhalt(seite);
        bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'x' ? 'y' : 'x';
        DateiAnlegen(seite, bytes);
        fs::last_write_time(seite, fs::last_write_time(seite) - std::chrono::hours(30));
        ziel_.Uebergeben();
    }
    a = Publish("2026");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(Zeile(a.Fehler, "Hochgeladen: 1 ("), "") << a.Fehler;
    GleichUndGeheim(a);

    // --delete: a stale page of ours goes, a foreign file and a leftover of ours are handled.
    DateiAnlegen(ziel_.Fern() / "2026" / "0230.html", "alt");
    DateiAnlegen(ziel_.Fern() / "2026" / "notizen.txt", "fremd");
    ziel_.Uebergeben();
    a = Publish("--dry-run --delete");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(a.Aus, "löschen   2026/0230.html\n");
    a = Publish("--delete");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    auto fern = Fern();
    EXPECT_EQ(fern.erase("2026/notizen.txt"), 1u);
    EXPECT_EQ(fern, Lokal());
}

// Killed at several moments of a first publish, then run to its end: no temporary file of
// ours and no claim is left on the server or among the records, and the trees are equal.
TEST_P(Veroeffentlichen, NachFuenfAbbruechenVervollstaendigtEinLaufDenBaumOhneReste) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    for (const char* nach : {"0.3", "0.6", "0.9", "1.3", "1.8"}) {
        const Ausgabe a = Befehl("publish", std::string("timeout -s KILL ") + nach);
        if (a.Code == 0)
            break; // done before the kill
        ziel_.Uebergeben();
    }
    const Ausgabe a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    GleichUndGeheim(a);
    for (const auto& [pfad, bytes] : Baum(orte_.Standordner)) {
        const std::string name = fs::path(pfad).filename().string();
        EXPECT_TRUE(name.ends_with(".stand") || name == "sperre") << pfad;
    }
    // Records and their folders are the user's alone.
    EXPECT_EQ(fs::status(orte_.Standordner).permissions() & fs::perms::all, fs::perms::owner_all);
}

// SIGTERM, SIGINT and SIGHUP end a run the same way: the files in flight finish, the summary
// says what is online and what is not, and its figures add up to the files of the edition.
TEST_P(Veroeffentlichen, JedesSignalEndetMitEinerZusammenfassungDerenZahlenStimmen) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    const std::size_t anzahl = Lokal().size();
    const std::regex zusammenfassung(
        "Hochgeladen: ([0-9]+) \\([^)]*\\), unverändert: ([0-9]+), gelöscht: 0, "
        "fehlgeschlagen: 0 \\(");
    const std::regex ausstehend("Noch nicht online: ([0-9]+) Datei");
    for (const auto& [signal, nach] : std::vector<std::pair<std::string, std::string>>{
             {"TERM", "0.4"}, {"INT", "0.7"}, {"HUP", "1.0"}}) {
        const Ausgabe a =
            Befehl("publish", "timeout --preserve-status -s " + signal + " " + nach);
        if (a.Code == 0)
            continue; // done before the signal
        EXPECT_EQ(a.Code, 4) << signal << "\n" << a.Fehler;
        EXPECT_NE(a.Fehler.find("Das Veröffentlichen wurde abgebrochen."), std::string::npos)
            << a.Fehler;
        EXPECT_EQ(a.Fehler.find("Zuerst fehlgeschlagen"), std::string::npos) << a.Fehler;
        ziel_.Uebergeben();
        if (a.Fehler.find("Nichts hochgeladen (") != std::string::npos)
            continue; // stopped before its plan
        std::smatch z, o;
        ASSERT_TRUE(std::regex_search(a.Fehler, z, zusammenfassung)) << a.Fehler;
        const std::size_t offen =
            std::regex_search(a.Fehler, o, ausstehend) ? std::stoul(o[1]) : 0;
        EXPECT_EQ(std::stoul(z[1]) + std::stoul(z[2]) + offen, anzahl) << a.Fehler;
    }
    const Ausgabe a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    GleichUndGeheim(a);
}

TEST_P(Veroeffentlichen, ZweiLaeufeAufEinZielDerZweiteHaeltMitDemInhaberAn) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    // The second run comes from another configuration folder (another computer's profile).
    const fs::path zweitesHeim = temp_.Pfad() / "zweites-heim";
    const Profilorte zweite = ProfilorteUnter(zweitesHeim / ".config", zweitesHeim);
    fs::create_directories(zweite.Ordner);
    fs::copy(orte_.Ordner, zweite.Ordner, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (fs::exists(home_ / ".netrc"))
        fs::copy_file(home_ / ".netrc", zweitesHeim / ".netrc");
    // A claim of a run that is alive: this test's own process on this computer.
    const Sperrvermerk lebend = EigenerSperrvermerk(0, 0);
    fs::create_directories(ziel_.Fern());
    DateiAnlegen(ziel_.Fern() / SperrvermerkName(lebend), "");
    ziel_.Uebergeben();
    const fs::path heim = home_;
    home_ = zweitesHeim;
    Ausgabe a = Publish();
    EXPECT_EQ(a.Code, 3) << a.Fehler;
    EXPECT_NE(a.Fehler.find("Prozess " + std::to_string(lebend.Prozess)), std::string::npos)
        << a.Fehler;
    EXPECT_EQ(Baum(ziel_.Fern()).size(), 1u);

    // Its process has ended (another start of the same id): taken over at once.
    fs::remove(ziel_.Fern() / SperrvermerkName(lebend));
    Sperrvermerk beendet = lebend;
    beendet.Start += "9";
    DateiAnlegen(ziel_.Fern() / SperrvermerkName(beendet), "");
    ziel_.Uebergeben();
    a = Publish();
    home_ = heim;
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    GleichUndGeheim(a);
}

TEST_P(Veroeffentlichen, FalschesPasswortWirdAufDeutschAbgelehntUndNichtsAendertSich) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    // SFTP without the key: the password of ~/.netrc is tried and refused.
    ziel_.P.Schluesseldatei.clear();
    ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, {ziel_.P}));
    NetrcAnlegen(home_, ziel_.P.Benutzer, "falsch-123");
    const Ausgabe a = Publish();
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Fehler.find("Anmeldung"), std::string::npos) << a.Fehler;
    EXPECT_EQ(a.Fehler.find("falsch-123"), std::string::npos);
    EXPECT_FALSE(fs::exists(ziel_.Fern()));
}

// The protocols whose server shows a key or a certificate.
class Vertrauen : public Veroeffentlichen {};
class Zertifikat : public Veroeffentlichen {};

// A fingerprint that no server here shows.
const std::string kFremderFingerabdruck = "SHA256:" + std::string(43, 'A');

TEST_P(Vertrauen, UnbekannterServerNurMitSeinemFingerabdruck) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten({.Vertraut = false}));
    if (IsSkipped())
        return;
    Ausgabe a = Publish();
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Fehler.find(ziel_.Fingerabdruck), std::string::npos) << a.Fehler;
    EXPECT_NE(a.Fehler.find("--trust-host=" + ziel_.Fingerabdruck), std::string::npos) << a.Fehler;
    EXPECT_FALSE(fs::exists(ziel_.Fern()));

    // Another fingerprint given beforehand: refused, nothing sent, nothing stored.
    a = Publish("--trust-host=" + kFremderFingerabdruck);
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Fehler.find("bestätigt wurde aber " + kFremderFingerabdruck), std::string::npos)
        << a.Fehler;
    EXPECT_FALSE(fs::exists(ziel_.Fern()));
    a = Publish("--trust-host=SHA256:kaputt");
    EXPECT_EQ(a.Code, 2);

    a = Publish("--trust-host " + ziel_.Fingerabdruck);
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    GleichUndGeheim(a);
    a = Publish();
    EXPECT_EQ(a.Code, 0) << a.Fehler;
}

TEST_P(Vertrauen, GeaenderterSchluesselNurMitDemNeuenFingerabdruck) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten({.Vertraut = false}));
    if (IsSkipped())
        return;
    ASSERT_EQ(Publish("--trust-host").Code, 0);
    // The key or certificate changes: for SFTP the server's host key, for TLS the pin on record
    // no longer matches the certificate the server shows.
    std::string alt, neu;
    if (ziel_.Hostschluesselwechsel) {
        alt = ziel_.Fingerabdruck;
        ziel_.Hostschluesselwechsel();
        neu = ziel_.AktuellerFingerabdruck();
    } else {
        neu = ziel_.Fingerabdruck;
        alt = kFremderFingerabdruck;
        std::string pins = DateiInhalt(orte_.Zertifikatsnadeln);
        pins.replace(pins.find(neu), neu.size(), alt);
        DateiAnlegen(orte_.Zertifikatsnadeln, pins);
    }
    ASSERT_NE(alt, neu);
    const auto vorher = Fern();
    for (const std::string& arg :
         std::vector<std::string>{"", "--trust-host", "--trust-host=" + kFremderFingerabdruck}) {
        const Ausgabe a = Publish(arg);
        EXPECT_EQ(a.Code, 1) << arg;
        EXPECT_NE(a.Fehler.find(alt), std::string::npos) << a.Fehler;
        EXPECT_NE(a.Fehler.find(neu), std::string::npos) << a.Fehler;
        EXPECT_EQ(Fern(), vorher);
    }
    EXPECT_NE(Publish().Fehler.find("--trust-host=" + neu), std::string::npos);

    Ausgabe a = Publish("--trust-host=" + neu);
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    // Exactly the new fingerprint is on record, the old one is gone.
    const std::string liste = DateiInhalt(ziel_.Hostschluesselwechsel ? orte_.BekannteHosts
                                                                       : orte_.Zertifikatsnadeln);
    if (ziel_.Hostschluesselwechsel) {
        EXPECT_EQ(std::count(liste.begin(), liste.end(), '\n'), 1) << liste;
    } else {
        EXPECT_NE(liste.find(neu), std::string::npos) << liste;
        EXPECT_EQ(liste.find(alt), std::string::npos) << liste;
    }
}

TEST_P(Vertrauen, ProfileTestFragtNachVertrauenUndLaesstNichtsZurueck) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten({.Vertraut = false}));
    if (IsSkipped())
        return;
    Ausgabe a = Befehl("profile test test");
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Fehler.find(ziel_.Fingerabdruck), std::string::npos) << a.Fehler;
    EXPECT_NE(a.Fehler.find("--trust-host"), std::string::npos) << a.Fehler;

    a = Befehl("profile test test --trust-host");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(a.Fehler.find("Die Verbindung klappt: angemeldet als " + ziel_.P.Benutzer +
                            "@127.0.0.1, der fehlende Ordner"),
              std::string::npos)
        << a.Fehler;
    if (!ziel_.Passwort.empty()) {
        EXPECT_EQ(a.Fehler.find(ziel_.Passwort), std::string::npos);
    }
    // The folder was created for the test and holds nothing of it.
    ziel_.Uebergeben();
    EXPECT_TRUE(Baum(ziel_.Fern()).empty());
    a = Befehl("profile test test");
    EXPECT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(a.Fehler.find("der Ordner „" + ziel_.P.Ordner + "“ ist lesbar"), std::string::npos)
        << a.Fehler;
}

TEST_P(Zertifikat, FuerEinenAnderenNamenWirdAbgelehnt) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten({.Zertifikat = ts::Zertifikatsart::AndererName}));
    if (IsSkipped())
        return;
    const Ausgabe a = Publish();
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Fehler.find("Zertifikat"), std::string::npos) << a.Fehler;
    EXPECT_FALSE(fs::exists(ziel_.Fern()));
}

TEST_P(Veroeffentlichen, OrdnerOhneSchreibrechtWirdGemeldetUndBleibtWieErWar) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten({.NurLesen = true}));
    if (IsSkipped())
        return;
    const auto vorher = Baum(ziel_.Wurzel);
    const Ausgabe a = Publish();
    EXPECT_EQ(a.Code, 1);
    EXPECT_FALSE(a.Fehler.empty());
    EXPECT_EQ(Baum(ziel_.Wurzel), vorher);
}

TEST_P(Veroeffentlichen,
       MittendrinGestoppterServerBeendetDenLaufUndDerNaechsteVervollstaendigtDenBaum) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    Ausgabe a;
    std::thread lauf([&] { a = Publish(); });
    // Stop the server once the first files are online (bounded wait).
    const auto ende = Uhr::now() + std::chrono::seconds(60);
    while (Uhr::now() < ende) {
        std::error_code ec;
        if (fs::exists(ziel_.Fern() / "2026" / "xdruckformat.gif", ec))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Frozen first, so that no new session is forked while the server is being killed; killed
    // at once, so that no open session finishes the run.
    ziel_.Server->Anhalten();
    ziel_.Server->Abstuerzen();
    lauf.join();
    EXPECT_EQ(a.Code, 1) << a.Fehler;
    EXPECT_NE(a.Fehler.find("Ein neuer Aufruf setzt fort."), std::string::npos) << a.Fehler;

    ziel_.Server->Starten();
    a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    GleichUndGeheim(a, true);
}

TEST_P(Veroeffentlichen, StillstehenderServerEndetMitZeitueberschreitungStattZuHaengen) {
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    if (IsSkipped())
        return;
    ziel_.P.Verbindungsfrist = 2;
    ziel_.P.Stillstandsfrist = 2;
    ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, {ziel_.P}));
    ziel_.Server->Anhalten();
    const auto anfang = Uhr::now();
    const Ausgabe a = Publish();
    const auto dauer = Uhr::now() - anfang;
    ziel_.Server->Fortsetzen();
    EXPECT_EQ(a.Code, 1) << a.Fehler;
    EXPECT_FALSE(a.Fehler.empty());
    EXPECT_LT(dauer, std::chrono::seconds(60));
}

const Protokollfall kProtokolle[] = {
    {"Sftp", Protokoll::Sftp},
    {"Ftps", Protokoll::Ftps},
    {"Ftp", Protokoll::Ftp},
    {"Webdav", Protokoll::Webdav},
};

std::string Fallname(const ::testing::TestParamInfo<Protokollfall>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(Protokolle, Veroeffentlichen, ::testing::ValuesIn(kProtokolle), Fallname);
INSTANTIATE_TEST_SUITE_P(Protokolle, Vertrauen,
                         ::testing::Values(kProtokolle[0], kProtokolle[1], kProtokolle[3]),
                         Fallname);
INSTANTIATE_TEST_SUITE_P(Protokolle, Zertifikat, ::testing::Values(kProtokolle[1], kProtokolle[3]),
                         Fallname);

} // namespace
} // namespace tf::publish

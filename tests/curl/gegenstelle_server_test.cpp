// The connections against real servers: listing, folders, uploads that replace files whole,
// removal, and the faults (password, permission, stall, a server that goes away, certificates).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "core/publish/curl/zertifikatsnadeln.h"
#include "tests/curl/gegenstellen.h"

namespace tf::publish::test {
namespace {

using namespace std::chrono_literals;
using tf::test::Baum;
using tf::test::DateiAnlegen;
using tf::testserver::Testzertifikate;
using tf::testserver::Zertifikatsart;

// Deterministic text of n capital letters: byte i is 'A' + (i * 7 + saat) % 26. With saat 1, bytes
// 0 and 1 are 'B' and 'I'. Because 7 and 26 share no factor, the pattern repeats every 26 bytes.
// Different seeds give files of equal size different contents.
std::string Inhalt(std::size_t n, char saat) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('A' + (i * 7 + static_cast<std::size_t>(saat)) % 26);
    return s;
}

// What a batch reported, and whether every report came on the thread that made the batch.
struct Bericht {
    // Keyed by batch index. emplace keeps the first report for an index, so a second report for
    // the same index counts in Doppelt instead of overwriting.
    std::map<std::size_t, Uebertragungsergebnis> Fertig;
    std::size_t Doppelt = 0;
    // The last progress value. Together with Rueckwaerts it catches any decrease between two
    // progress reports.
    std::uint64_t Letzter = 0;
    bool Rueckwaerts = false;
    bool FremderThread = false;
    std::function<void(std::size_t)> BeiFertig;
    // Taken when the Bericht is constructed, so it must be built on the thread that later runs the
    // batch. Otherwise every callback counts as foreign.
    std::thread::id Aufrufer = std::this_thread::get_id();
    // The callbacks capture this, so the Bericht must stay alive and in place until the batch that
    // uses the returned Stapelbericht has finished.
    Stapelbericht Stapel() {
        Stapelbericht b;
        b.Fertig = [this](std::size_t i, const Uebertragungsergebnis& e) {
            // Sticky: one report from another thread keeps the flag set, whatever later reports
            // do.
            FremderThread = FremderThread || std::this_thread::get_id() != Aufrufer;
            if (!Fertig.emplace(i, e).second)
                ++Doppelt;
            // Runs after the result is stored, so Fertig.size() already counts the current report.
            // The crash test relies on this when it stops the server at exactly 5.
            if (BeiFertig)
                BeiFertig(i);
        };
        b.Fortschritt = [this](std::uint64_t n, const std::string&) {
            FremderThread = FremderThread || std::this_thread::get_id() != Aufrufer;
            // Progress must never go down within a batch; equal values are allowed.
            Rueckwaerts = Rueckwaerts || n < Letzter;
            Letzter = n;
        };
        return b;
    }
};

// Parameterised by server kind. Each test gets its own temporary folder, which holds the local
// upload sources, the pin file and the server's root.
class Gegenstellen : public ::testing::TestWithParam<Art> {
  protected:
    // A local file for an upload.
    Hochladeauftrag Auftrag(const std::string& ordner, const std::string& name, const std::string& inhalt) {
        // A running counter gives each source its own file: lokal/0, lokal/1 and so on. Two orders
        // for the same remote name, such as a replacement of 0101.html, then never share a local
        // file.
        const fs::path quelle = ablage_.Pfad() / "lokal" / std::to_string(zaehler_++);
        fs::create_directories(quelle.parent_path());
        DateiAnlegen(quelle, inhalt);
        return {ordner, name, quelle, inhalt.size()};
    }
    tf::test::TempOrdner ablage_;
    int zaehler_ = 0;
};

// A successful connection reports itself unencrypted exactly when the server kind has no TLS.
// Listing a missing folder is not an error: it succeeds with Vorhanden false.
TEST_P(Gegenstellen, VerbindenUndLeerenSowieFehlendenOrdnerAuflisten) {
    const Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    const auto g = Erzeugen(a);
    const Verbindungsergebnis v = g->Verbinden();
    ASSERT_TRUE(v) << v.Beschreibung;
    EXPECT_EQ(v.Unverschluesselt, !a.Tls);
    const Auflistung leer = g->Auflisten("");
    ASSERT_TRUE(leer) << leer.Beschreibung;
    EXPECT_TRUE(leer.Vorhanden);
    EXPECT_TRUE(leer.Eintraege.empty());
    const Auflistung fehlt = g->Auflisten("2026");
    ASSERT_TRUE(fehlt) << fehlt.Beschreibung;
    EXPECT_FALSE(fehlt.Vorhanden);
}

// A listing as a comparable text: the names with size and kind, sorted.
std::vector<std::string> Eintraege(const Auflistung& l) {
    // Folders end in "/" and files carry their size, for example "heute.html 5". Sorting makes the
    // comparison independent of the order in which the server lists entries.
    std::vector<std::string> namen;
    for (const Ferneintrag& e : l.Eintraege)
        namen.push_back(e.Name + (e.Ordner ? "/" : " " + std::to_string(e.Groesse)));
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Folders listed in one batch (the root, a missing and an empty folder, one with many files,
// more folders than connections) give what one listing after another gives.
void SammelauflistungPruefen(Aufbau& a, Gegenstelle& g) {
    // Files are written straight to the server's disk, so only the listing itself goes through the
    // connection under test.
    ASSERT_TRUE(g.Verbinden());
    ASSERT_TRUE(g.OrdnerAnlegen("leer"));
    FernDateiAnlegen(a, "heute.html", "heute");
    // 40 files whose sizes run from 0 to 39 bytes, so one folder needs a long listing.
    for (int i = 0; i < 40; ++i)
        FernDateiAnlegen(a, "2026/" + std::to_string(i) + ".html", Inhalt(static_cast<std::size_t>(i), 'a'));
    // Five named folders plus o0 to o4 give 10 folders, more than the 3 or 6 parallel connections
    // the callers set. "fehlt" is never created.
    std::vector<std::string> ordner{"", "fehlt", "leer", "2026", "modern/2026 ä"};
    FernDateiAnlegen(a, "modern/2026 ä/Größe & Co.html", "abc");
    for (int i = 0; i < 5; ++i) {
        ordner.push_back("o" + std::to_string(i));
        FernDateiAnlegen(a, ordner.back() + "/a.html", Inhalt(static_cast<std::size_t>(i), 'b'));
    }
    // Results come back in the order of the requested folders; the loop below depends on index i
    // matching ordner[i].
    const std::vector<Auflistung> zusammen = g.Auflistungen(ordner);
    ASSERT_EQ(zusammen.size(), ordner.size());
    for (std::size_t i = 0; i < ordner.size(); ++i) {
        SCOPED_TRACE(ordner[i]);
        const Auflistung einzeln = g.Auflisten(ordner[i]);
        ASSERT_TRUE(zusammen[i]) << zusammen[i].Beschreibung;
        ASSERT_TRUE(einzeln) << einzeln.Beschreibung;
        EXPECT_EQ(zusammen[i].Vorhanden, einzeln.Vorhanden);
        EXPECT_EQ(Eintraege(zusammen[i]), Eintraege(einzeln));
    }
    // The root holds the five folders, the four other folders and "heute.html" with its 5 bytes.
    // "fehlt" does not appear because it never existed.
    EXPECT_EQ(Eintraege(zusammen[0]), (std::vector<std::string>{"2026/", "heute.html 5", "leer/", "modern/",
                                                                "o0/", "o1/", "o2/", "o3/", "o4/"}));
    EXPECT_FALSE(zusammen[1].Vorhanden);
    EXPECT_TRUE(zusammen[2].Vorhanden);
    EXPECT_TRUE(zusammen[2].Eintraege.empty());
    EXPECT_EQ(zusammen[3].Eintraege.size(), 40u);
    // A UTF-8 name with spaces and an ampersand must come back decoded, with the size 3 of "abc".
    EXPECT_EQ(Eintraege(zusammen[4]), (std::vector<std::string>{"Größe & Co.html 3"}));
}

TEST_P(Gegenstellen, SammelauflistungGleichtDenEinzelnen) {
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    a.Angaben.Parallel = 3;
    SammelauflistungPruefen(a, *Erzeugen(a));
}

TEST_P(Gegenstellen, BaumHochladenErsetzenUndEntfernen) {
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    a.Angaben.Parallel = 3;
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    // The first "modern/2026 ä" is created below a "modern" that does not exist yet. The repeat
    // checks that creating an existing folder still succeeds.
    for (const char* ordner : {"2026", "modern/2026 ä", "modern/2026 ä"}) {
        const Uebertragungsergebnis o = g->OrdnerAnlegen(ordner);
        ASSERT_TRUE(o) << ordner << ": " << o.Beschreibung;
    }
    // Covers a large file, an empty file, a name with UTF-8, spaces and "&", and a file in the
    // root.
    const std::vector<Hochladeauftrag> auftraege = {
        Auftrag("2026", "0101.html", Inhalt(10000, 1)),
        Auftrag("2026", "kalender.html", Inhalt(300000, 2)),
        Auftrag("2026", "leer.gif", ""),
        Auftrag("modern/2026 ä", "Größe mit Leerzeichen & Co.html", Inhalt(77, 3)),
        Auftrag("", "heute.html", Inhalt(500, 4))};
    Bericht bericht;
    const Uebertragungsergebnis h = g->Hochladen(auftraege, bericht.Stapel());
    ASSERT_TRUE(h) << h.Beschreibung;
    ASSERT_EQ(bericht.Fertig.size(), auftraege.size());
    EXPECT_EQ(bericht.Doppelt, 0u);
    for (const auto& [i, e] : bericht.Fertig)
        EXPECT_TRUE(e) << i << ": " << e.Beschreibung;
    EXPECT_FALSE(bericht.Rueckwaerts);
    // Every callback must arrive on the test's own thread, even with three parallel connections.
    EXPECT_FALSE(bericht.FremderThread);
    // Progress adds up over the whole batch: 10000 + 300000 + 0 + 77 + 500 = 310577.
    EXPECT_EQ(bericht.Letzter, 310577u);
    std::map<std::string, std::string> erwartet;
    for (const Hochladeauftrag& x : auftraege)
        erwartet[(x.Ordner.empty() ? "" : x.Ordner + "/") + x.Name] = tf::test::DateiInhalt(x.Quelle);
    EXPECT_EQ(Baum(a.Wurzel), erwartet);

    const Auflistung l = g->Auflisten("modern/2026 ä");
    ASSERT_TRUE(l) << l.Beschreibung;
    ASSERT_EQ(l.Eintraege.size(), 1u);
    EXPECT_EQ(l.Eintraege[0].Name, "Größe mit Leerzeichen & Co.html");
    EXPECT_EQ(l.Eintraege[0].Groesse, 77u);

    // An existing file is replaced; the server renames over it.
    const std::vector<Hochladeauftrag> neu = {Auftrag("2026", "0101.html", "neue Fassung")};
    Bericht zweiter;
    // The second upload writes to the same remote name; the map entry below is overwritten to
    // match.
    ASSERT_TRUE(g->Hochladen(neu, zweiter.Stapel()));
    ASSERT_TRUE(zweiter.Fertig.at(0)) << zweiter.Fertig.at(0).Beschreibung;
    erwartet["2026/0101.html"] = "neue Fassung";
    EXPECT_EQ(Baum(a.Wurzel), erwartet);
    EXPECT_TRUE(g->AtomaresErsetzen());

    // Removing a file that is there and one that is gone already.
    Bericht dritter;
    // The second file never existed. Index 1 must still report success, so removing a missing file
    // counts as done.
    ASSERT_TRUE(g->Entfernen({{"2026", "kalender.html"}, {"2026", "gibt-es-nicht.html"}}, dritter.Stapel()));
    ASSERT_EQ(dritter.Fertig.size(), 2u);
    EXPECT_TRUE(dritter.Fertig.at(0)) << dritter.Fertig.at(0).Beschreibung;
    EXPECT_TRUE(dritter.Fertig.at(1)) << dritter.Fertig.at(1).Beschreibung;
    erwartet.erase("2026/kalender.html");
    EXPECT_EQ(Baum(a.Wurzel), erwartet);
}

// A wrong password is classed as a login fault. The message names the user at host:port in „…“
// quotes and must not contain the password that was used.
TEST_P(Gegenstellen, FalschesPasswortIstAnmeldung) {
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    // The prefix makes the password wrong while keeping the server's real one inside it.
    a.Angaben.Passwort = "Falsch-" + a.Passwort;
    const Verbindungsergebnis v = Erzeugen(a)->Verbinden();
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::Anmeldung) << v.Beschreibung;
    EXPECT_NE(v.Beschreibung.find("„" + a.Angaben.Benutzer + "“ bei " + a.Angaben.Host + ":" +
                                  std::to_string(a.Angaben.Port)),
              std::string::npos)
        << v.Beschreibung;
    EXPECT_EQ(v.Beschreibung.find(*a.Angaben.Passwort), std::string::npos);
}

// On a read-only server each refusal is reported per file with KeinZugriff, while the batch itself
// still returns success. Nothing on disk may change.
TEST_P(Gegenstellen, NurLesenderServerVerweigertUndBleibtUnversehrt) {
    const Aufbau a = Aufbauen(GetParam(), ablage_.Pfad(), {.NurLesen = true});
    FernDateiAnlegen(a, "2026/0101.html", "alt");
    const auto vorher = Baum(a.Wurzel);
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    EXPECT_EQ(g->OrdnerAnlegen("modern").Fehler, Uebertragungsfehler::KeinZugriff);
    Bericht bericht;
    const Uebertragungsergebnis h =
        g->Hochladen({Auftrag("2026", "0101.html", "neu"), Auftrag("2026", "0102.html", "neu")}, bericht.Stapel());
    EXPECT_TRUE(h) << h.Beschreibung;
    ASSERT_EQ(bericht.Fertig.size(), 2u);
    for (const auto& [i, e] : bericht.Fertig) {
        EXPECT_EQ(e.Fehler, Uebertragungsfehler::KeinZugriff) << i;
        // Both orders start with "2026/010", so one substring check covers 0101.html and
        // 0102.html.
        EXPECT_NE(e.Beschreibung.find("verweigert den Zugriff beim Hochladen von „2026/010"), std::string::npos)
            << e.Beschreibung;
    }
    Bericht entfernen;
    ASSERT_TRUE(g->Entfernen({{"2026", "0101.html"}}, entfernen.Stapel()));
    EXPECT_EQ(entfernen.Fertig.at(0).Fehler, Uebertragungsfehler::KeinZugriff);
    EXPECT_EQ(Baum(a.Wurzel), vorher);
}

TEST_P(Gegenstellen, StillstehenderServerIstZeitueberschreitung) {
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    // Short deadlines keep the test quick; Aufbauen's default stall deadline is 30 s.
    a.Angaben.Stillstandsfrist = 2s;
    a.Angaben.Verbindungsfrist = 2s;
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    // Halted after the connection exists, so the upload runs into a server that no longer answers.
    a.Server->Anhalten();
    const auto anfang = std::chrono::steady_clock::now();
    Bericht bericht;
    const Uebertragungsergebnis h = g->Hochladen({Auftrag("", "a.html", Inhalt(2000000, 5))}, bericht.Stapel());
    EXPECT_EQ(h.Fehler, Uebertragungsfehler::Zeitueberschreitung) << h.Beschreibung;
    // A timed-out file gets no report at all, not even a failed one.
    EXPECT_TRUE(bericht.Fertig.empty());
    // A fresh connection to the halted server must also end in a time-out, bounded by
    // Verbindungsfrist.
    const Verbindungsergebnis neu = Erzeugen(a)->Verbinden();
    EXPECT_EQ(neu.Fehler, Uebertragungsfehler::Zeitueberschreitung) << neu.Beschreibung;
    // Bounded by the time-outs, not by the server.
    EXPECT_LT(std::chrono::steady_clock::now() - anfang, 30s);
}

// Enough files that a batch is still going when its first reports reach the caller (the
// connections do not wait for the caller's callbacks).
std::vector<Hochladeauftrag> VieleAuftraege(const std::function<Hochladeauftrag(std::string, std::string)>& auftrag) {
    // 200 files of 2000 bytes. The seed i gives each file its own content, so a wrong file landing
    // under another name shows up.
    std::vector<Hochladeauftrag> auftraege;
    for (int i = 0; i < 200; ++i)
        auftraege.push_back(auftrag("seite" + std::to_string(i) + ".html", Inhalt(2000, static_cast<char>(i))));
    return auftraege;
}

// After a batch that ended early: a file reported as done is online with its bytes, and one not
// reported is not online. When the connection broke, a file not reported may be online whole
// too: its rename may have been done on the server when the answer was lost.
void GemeldeteOnline(const Aufbau& a, const std::vector<Hochladeauftrag>& auftraege, const Bericht& bericht,
                     bool verbindungVerloren) {
    const auto baum = Baum(a.Wurzel);
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        // Assumes a non-empty folder; both callers use "2026".
        const std::string pfad = auftraege[i].Ordner + "/" + auftraege[i].Name;
        const auto f = bericht.Fertig.find(i);
        const bool online = baum.count(pfad) > 0;
        // An unreported file may only be online after a lost connection, and then only whole,
        // never with part of its bytes.
        if (f == bericht.Fertig.end() && online) {
            EXPECT_TRUE(verbindungVerloren) << pfad << " ist online, wurde aber nicht gemeldet";
            EXPECT_EQ(baum.at(pfad), tf::test::DateiInhalt(auftraege[i].Quelle)) << pfad << " ist nur zum Teil online";
        } else if (f != bericht.Fertig.end() && f->second) {
            EXPECT_EQ(online ? baum.at(pfad) : "", tf::test::DateiInhalt(auftraege[i].Quelle)) << pfad;
        }
    }
}

TEST_P(Gegenstellen, AbbrechenBeginntKeineWeitereDateiUndVollendetDieBegonnenen) {
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    a.Angaben.Parallel = 2;
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    ASSERT_TRUE(g->OrdnerAnlegen("2026"));
    const std::vector<Hochladeauftrag> auftraege =
        VieleAuftraege([&](const std::string& name, const std::string& inhalt) { return Auftrag("2026", name, inhalt); });

    // Cancelled before the batch: nothing starts.
    std::atomic<bool> abbrechen = true;
    Bericht vorher;
    Stapelbericht stapel = vorher.Stapel();
    stapel.Abbrechen = &abbrechen;
    EXPECT_TRUE(g->Hochladen(auftraege, stapel));
    EXPECT_TRUE(vorher.Fertig.empty());
    EXPECT_EQ(Baum(a.Wurzel), (std::map<std::string, std::string>{}));

    // Cancelled when the first file is reported: the files in flight are completed.
    abbrechen = false;
    Bericht bericht;
    // Cancels on the first report. With 2 connections, files already in flight still finish, so at
    // least one but fewer than all 200 are reported.
    bericht.BeiFertig = [&](std::size_t) { abbrechen = true; };
    stapel = bericht.Stapel();
    stapel.Abbrechen = &abbrechen;
    const Uebertragungsergebnis h = g->Hochladen(auftraege, stapel);
    EXPECT_TRUE(h) << h.Beschreibung;
    EXPECT_FALSE(bericht.FremderThread);
    EXPECT_EQ(bericht.Doppelt, 0u);
    EXPECT_GE(bericht.Fertig.size(), 1u);
    EXPECT_LT(bericht.Fertig.size(), auftraege.size());
    for (const auto& [i, e] : bericht.Fertig)
        EXPECT_TRUE(e) << i << ": " << e.Beschreibung;
    // The connection stayed up, so a file that was not reported must not be online.
    GemeldeteOnline(a, auftraege, bericht, false);
    // Cancelling must leave no temporary upload name behind on the server.
    EXPECT_FALSE(HatHochladenamen(a.Wurzel));
}

TEST_P(Gegenstellen, ServerMittenImStapelGestopptIstUnterbrochen) {
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    a.Angaben.Parallel = 2;
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    ASSERT_TRUE(g->OrdnerAnlegen("2026"));
    const std::vector<Hochladeauftrag> auftraege =
        VieleAuftraege([&](const std::string& name, const std::string& inhalt) { return Auftrag("2026", name, inhalt); });
    Bericht bericht;
    // Crashes the server inside the fifth report; with 2 connections, later files are then cut
    // off.
    bericht.BeiFertig = [&](std::size_t) {
        if (bericht.Fertig.size() == 5)
            a.Server->Abstuerzen();
    };
    const Uebertragungsergebnis h = g->Hochladen(auftraege, bericht.Stapel());
    // A server that goes away mid-batch is classed as interrupted, not as a time-out or a refusal.
    EXPECT_EQ(h.Fehler, Uebertragungsfehler::Unterbrochen) << h.Beschreibung;
    EXPECT_EQ(bericht.Doppelt, 0u);
    // At least the 5 reports that triggered the crash, and possibly files finished in the
    // meantime.
    EXPECT_GE(bericht.Fertig.size(), 5u);
    EXPECT_LT(bericht.Fertig.size(), auftraege.size());
    // The connection was lost, so a file may be online whole without having been reported.
    GemeldeteOnline(a, auftraege, bericht, true);
}

// Test names take the kind's name from Artname.
INSTANTIATE_TEST_SUITE_P(Arten, Gegenstellen, ::testing::Values(Art::Ftps, Art::Ftp, Art::WebdavHttps, Art::WebdavHttp),
                         [](const auto& fall) { return std::string(Artname(fall.param)); });

// Only for the FTP kinds, where the server can limit sessions per address.
class FtpGegenstellen : public Gegenstellen {};

TEST_P(FtpGegenstellen, ServerMitWenigerVerbindungenAlsParallelNimmtAlleDateienAn) {
    // Two sessions per address: the login of the session and one more; the other four
    // connections of the batch are refused with 421.
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad(), {.HoechstensProAdresse = 2});
    // Six parallel connections against a limit of 2: all 24 files must still arrive over the
    // connections the server accepted.
    a.Angaben.Parallel = 6;
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    ASSERT_TRUE(g->OrdnerAnlegen("2026"));
    std::vector<Hochladeauftrag> auftraege;
    std::map<std::string, std::string> erwartet;
    for (int i = 0; i < 24; ++i) {
        auftraege.push_back(Auftrag("2026", std::to_string(i) + ".html", Inhalt(3000, static_cast<char>(i))));
        erwartet["2026/" + auftraege.back().Name] = tf::test::DateiInhalt(auftraege.back().Quelle);
    }
    Bericht bericht;
    const Uebertragungsergebnis h = g->Hochladen(auftraege, bericht.Stapel());
    ASSERT_TRUE(h) << h.Beschreibung;
    EXPECT_EQ(bericht.Doppelt, 0u);
    ASSERT_EQ(bericht.Fertig.size(), auftraege.size());
    for (const auto& [i, e] : bericht.Fertig)
        EXPECT_TRUE(e) << i << ": " << e.Beschreibung;
    EXPECT_EQ(Baum(a.Wurzel), erwartet);

    // The next batch of the run goes on with the connections the server took.
    Bericht entfernen;
    // Removing with the same connection object must also succeed after some connections were
    // refused in the upload batch.
    ASSERT_TRUE(g->Entfernen({{"2026", "0.html"}, {"2026", "1.html"}, {"2026", "2.html"}}, entfernen.Stapel()));
    ASSERT_EQ(entfernen.Fertig.size(), 3u);
    for (const auto& [i, e] : entfernen.Fertig)
        EXPECT_TRUE(e) << i << ": " << e.Beschreibung;
    for (const char* weg : {"2026/0.html", "2026/1.html", "2026/2.html"})
        erwartet.erase(weg);
    EXPECT_EQ(Baum(a.Wurzel), erwartet);
}

// A batch of listings on a server that refuses the connections beyond the second.
TEST_P(FtpGegenstellen, SammelauflistungAufServerMitWenigerVerbindungen) {
    // The same listing check as before, but 10 folders over at most 2 accepted sessions.
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad(), {.HoechstensProAdresse = 2});
    a.Angaben.Parallel = 6;
    SammelauflistungPruefen(a, *Erzeugen(a));
}

INSTANTIATE_TEST_SUITE_P(Arten, FtpGegenstellen, ::testing::Values(Art::Ftps, Art::Ftp),
                         [](const auto& fall) { return std::string(Artname(fall.param)); });

class TlsGegenstellen : public Gegenstellen {};

// A self-signed certificate is refused until its fingerprint is confirmed. Confirming stores a
// pin, and the pin is then trusted without confirmation.
TEST_P(TlsGegenstellen, UnbekanntesZertifikatErstNachBestaetigungUndDannGepinnt) {
    auto zertifikate = std::make_shared<const Testzertifikate>();
    const std::string fp = zertifikate->Selbstsigniert().Fingerabdruck;
    Aufbau a = Aufbauen(GetParam(), ablage_.Pfad(),
                        {.Zertifikat = Zertifikatsart::Selbstsigniert, .Zertifikate = zertifikate});
    const std::string server = a.Angaben.Host + ":" + std::to_string(a.Angaben.Port);

    const Verbindungsergebnis abgelehnt = Erzeugen(a)->Verbinden();
    ASSERT_EQ(abgelehnt.Fehler, Uebertragungsfehler::Zertifikat) << abgelehnt.Beschreibung;
    EXPECT_EQ(abgelehnt.Schluessel.Fingerabdruck, fp);
    EXPECT_EQ(abgelehnt.Schluessel.Art, "X.509");
    EXPECT_EQ(abgelehnt.Beschreibung, "Das Zertifikat von " + server +
                                          " ist nicht vertrauenswürdig: es ist selbst signiert. Sein Fingerabdruck ist " +
                                          fp + "; nehmen Sie es nur an, wenn Sie diesen Fingerabdruck auf anderem Weg "
                                               "geprüft haben.");
    // A refusal must not write a pin file.
    EXPECT_FALSE(fs::exists(a.Angaben.Zertifikatsnadeln));

    // Confirming the shown fingerprint lets the connection succeed and stores exactly one pin for
    // this host, port and fingerprint.
    a.Angaben.VertrauterFingerabdruck = fp;
    ASSERT_TRUE(Erzeugen(a)->Verbinden());
    const Nadelliste nadeln = NadelnLaden(a.Angaben.Zertifikatsnadeln);
    EXPECT_EQ(nadeln.Nadeln, (std::vector<Zertifikatsnadel>{{a.Angaben.Host, a.Angaben.Port, fp}}));

    // Later connections trust the pin, the parallel ones of a batch too.
    a.Angaben.VertrauterFingerabdruck.reset();
    a.Angaben.Parallel = 3;
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    Bericht bericht;
    ASSERT_TRUE(g->Hochladen({Auftrag("", "a.html", "a"), Auftrag("", "b.html", "b"), Auftrag("", "c.html", "c")},
                             bericht.Stapel()));
    for (const auto& [i, e] : bericht.Fertig)
        EXPECT_TRUE(e) << e.Beschreibung;

    // A pin that no longer matches is refused with both fingerprints.
    const std::string anders = zertifikate->Server().Fingerabdruck;
    // Pins a different fingerprint for the same host and port, so the stored pin no longer matches
    // the server.
    ASSERT_TRUE(NadelSpeichern(a.Angaben.Zertifikatsnadeln, {a.Angaben.Host, a.Angaben.Port, anders}));
    const Verbindungsergebnis geaendert = Erzeugen(a)->Verbinden();
    ASSERT_EQ(geaendert.Fehler, Uebertragungsfehler::Zertifikat);
    // The refusal reports what the server shows (fp) and what was pinned (anders) separately.
    EXPECT_EQ(geaendert.Schluessel.Fingerabdruck, fp);
    EXPECT_EQ(geaendert.Schluessel.BekannterFingerabdruck, anders);
    EXPECT_EQ(geaendert.Beschreibung, "Das Zertifikat von " + server + " hat sich geändert: bestätigt ist der "
                                          "Fingerabdruck " + anders + ", der Server zeigt " + fp +
                                          ". Nehmen Sie das neue Zertifikat nur an, wenn Sie seinen Fingerabdruck "
                                          "auf anderem Weg geprüft haben.");
}

// A certificate for another name and a missing trusted authority are both certificate faults, each
// named in the message with the shown fingerprint.
TEST_P(TlsGegenstellen, ZertifikatFuerAnderenNamenOderVonUnbekannterStelle) {
    auto zertifikate = std::make_shared<const Testzertifikate>();
    {
        const Aufbau a = Aufbauen(GetParam(), ablage_.Pfad(),
                                  {.Zertifikat = Zertifikatsart::AndererName, .Zertifikate = zertifikate});
        const Verbindungsergebnis v = Erzeugen(a)->Verbinden();
        ASSERT_EQ(v.Fehler, Uebertragungsfehler::Zertifikat) << v.Beschreibung;
        EXPECT_EQ(v.Schluessel.Fingerabdruck, zertifikate->AndererName().Fingerabdruck);
        EXPECT_NE(v.Beschreibung.find("es gilt nicht für „127.0.0.1“"), std::string::npos) << v.Beschreibung;
    }
    {
        // The right certificate, but the system's authorities do not know the test CA.
        Aufbau a = Aufbauen(GetParam(), ablage_.Pfad(), {.Zertifikate = zertifikate});
        // Trusts no authority at all, so the otherwise correct server certificate cannot be
        // verified.
        a.Angaben.Zertifizierungsstellen.clear();
        const Verbindungsergebnis v = Erzeugen(a)->Verbinden();
        ASSERT_EQ(v.Fehler, Uebertragungsfehler::Zertifikat) << v.Beschreibung;
        EXPECT_EQ(v.Schluessel.Fingerabdruck, zertifikate->Server().Fingerabdruck);
        EXPECT_NE(v.Beschreibung.find("es stammt von einer unbekannten Zertifizierungsstelle"), std::string::npos)
            << v.Beschreibung;
    }
}

// Only the kinds with TLS take part in the certificate tests.
INSTANTIATE_TEST_SUITE_P(Arten, TlsGegenstellen, ::testing::Values(Art::Ftps, Art::WebdavHttps),
                         [](const auto& fall) { return std::string(Artname(fall.param)); });

} // namespace
} // namespace tf::publish::test

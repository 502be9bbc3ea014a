// The sync against a web space in memory: order, record, retries, cancel, failures, dry run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "core/publish/abgleich.h"
#include "core/publish/bericht.h"
#include "core/publish/plan.h"
#include "core/publish/sperre.h"
#include "core/publish/stand.h"
#include "speicher_gegenstelle.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using test::SpeicherGegenstelle;

// A small edition: two years, the modern edition of 2026, and heute.html.
struct Testausgabe {
    // Temp is declared first because members are initialised in declaration order, so Daten and
    // Standdatei can build their paths from Temp.Pfad().
    TempOrdner Temp;
    fs::path Daten = Temp.Pfad() / "losung";
    // The record lives in a "stand" subfolder that the fixture never creates; whatever file
    // appears here is written by the run itself.
    fs::path Standdatei = Temp.Pfad() / "stand" / "test.stand";

    // Writes fourteen publishable files: heute.html at the root, seven files in 2026, two in 2025
    // and five under modern/2026. Every count of 14 in the tests below is this number.
    Testausgabe() {
        // The GIF bytes are built with an explicit length of 8. A plain literal would end the
        // std::string at the embedded zero byte.
        const std::map<std::string, std::string> dateien = {
            {"heute.html", "<html>heute</html>"},
            {"2026/0101.html", "Neujahr 2026 <img src=xgnext001.gif>"},
            {"2026/0102.html", "Tag 2"},
            {"2026/d0101.html", "Druck 1"},
            {"2026/kalender.html", "<a href=0101.html>"},
            {"2026/xgnext001.gif", std::string("GIF89a\0\1", 8)},
            {"2026/framesetnachladen.js", "top.location"},
            {"2025/0101.html", "Neujahr 2025"},
            {"2025/kalender.html", "Kalender 2025"},
            {"modern/2026/0101.html", "<!doctype html>"},
            {"modern/2026/index.html", "Index"},
            {"modern/2026/heute.html", "Heute modern"},
            {"modern/2026/stil.css", "html{}"},
            {"modern/2026/losungen-2026.json", "{}"},
        };
        for (const auto& [pfad, bytes] : dateien)
            Schreiben(pfad, bytes);
        // Not published: our temporary files and a folder that is no year.
        Schreiben("2026/.0103.html.tf-1-abcdef", "halb");
        Schreiben("bilder/logo.gif", "GIF");
    }
    // Creates the parent folders first, so any relative path can be written. The ASSERT inside a
    // void helper only leaves this helper; the calling test goes on.
    void Schreiben(const std::string& pfad, const std::string& bytes) {
        fs::create_directories((Daten / pfad).parent_path());
        ASSERT_TRUE(DateiAnlegen(Daten / pfad, bytes));
    }
    // Builds the map the server must hold after a complete publish. It starts from everything
    // under Daten and drops the two files written only to be ignored.
    std::map<std::string, std::string> Lokal() const {
        std::map<std::string, std::string> b = Baum(Daten);
        b.erase("2026/.0103.html.tf-1-abcdef");
        b.erase("bilder/logo.gif");
        return b;
    }
    // Gives each test a fresh order for the same destination. Ziel is also the key under which the
    // record is read back, and the one-millisecond Wartezeit keeps waits between connection
    // attempts short.
    Abgleichauftrag Auftrag() const {
        Abgleichauftrag a;
        a.Datenordner = Daten;
        a.Ziel = "sftp://u@h:22/www";
        a.Standdatei = Standdatei;
        a.Wartezeit = std::chrono::milliseconds(1);
        return a;
    }
};

// Publishes to an empty in-memory server and checks the full result. The server ends up equal to
// Lokal(), all 14 files are uploaded, and all five folders are created, the root "" included.
TEST(Abgleich, ErstesHochladenAufLeerenServerErgibtDenLokalenBaumInPhasenfolge) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    std::vector<Fortschrittsstand> fortschritt;
    Abgleichauftrag a = aus.Auftrag();
    a.Fortschritt = [&](const Fortschrittsstand& f) { fortschritt.push_back(f); };
    const Abgleichergebnis r = Abgleichen(g, a);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(g.Dateien, aus.Lokal());
    EXPECT_EQ(r.Hochgeladen, 14u);
    EXPECT_EQ(r.Unveraendert, 0u);
    EXPECT_EQ(r.Fehlgeschlagen, 0u);
    EXPECT_EQ(r.Ausstehend, 0u);
    EXPECT_FALSE(r.NichtAtomar);
    EXPECT_EQ(r.AnzulegendeOrdner,
              (std::vector<std::string>{"", "2025", "2026", "modern", "modern/2026"}));

    // No page goes up before what it uses, no overview before its pages, heute.html last.
    const std::vector<std::string> hoch = g.Hochgeladen();
    // Rebuilds a LokaleDatei from each uploaded path so PhaseVon can be asked for its phase. The
    // upload order is correct exactly when these phases never decrease.
    std::vector<Phase> phasen;
    for (const std::string& p : hoch) {
        // A path without '/' is a root file such as heute.html; its Ordner and Art stay at their
        // defaults.
        const std::size_t s = p.rfind('/');
        LokaleDatei d;
        if (s != std::string::npos) {
            d.Ordner = p.substr(0, s);
            d.Name = p.substr(s + 1);
            // Only the folder prefix "modern/" decides the edition here; all other year folders
            // count as classic.
            d.Art = d.Ordner.rfind("modern/", 0) == 0 ? tf::Ausgabe::Modern : tf::Ausgabe::Klassisch;
        } else {
            d.Name = p;
        }
        phasen.push_back(PhaseVon(d));
    }
    // is_sorted needs only Phase's ordering. Printing the upload list on failure shows which file
    // came too early.
    EXPECT_TRUE(std::is_sorted(phasen.begin(), phasen.end())) << ::testing::PrintToString(hoch);
    EXPECT_EQ(hoch.back(), "heute.html");

    // The last progress report must describe the finished run: 14 of 14 files, every byte done,
    // with heute.html as the final file.
    ASSERT_FALSE(fortschritt.empty());
    EXPECT_EQ(fortschritt.back().DateienFertig, 14u);
    EXPECT_EQ(fortschritt.back().DateienGesamt, 14u);
    EXPECT_EQ(fortschritt.back().BytesFertig, fortschritt.back().BytesGesamt);
    EXPECT_EQ(fortschritt.back().Datei, "heute.html");
    // Bytes done must never shrink from one report to the next.
    for (std::size_t i = 1; i < fortschritt.size(); ++i)
        EXPECT_GE(fortschritt[i].BytesFertig, fortschritt[i - 1].BytesFertig);

    // The record knows every file, and its journal is folded in.
    const Stand s = StandLesen(aus.Standdatei, a.Ziel);
    EXPECT_EQ(s.Dateien.size(), 14u);
    EXPECT_FALSE(fs::exists(Journaldatei(aus.Standdatei)));
}

// A second run finds everything unchanged: 14 unchanged, nothing uploaded, nothing planned. Then
// two changes are made, and each one alone must trigger an upload.
TEST(Abgleich, ZweiterLaufLaedtNichtsHochUndEineAenderungNurDieGeaendertenDateien) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    g.Protokoll.clear();

    Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Hochgeladen, 0u);
    EXPECT_EQ(r.Unveraendert, 14u);
    EXPECT_TRUE(g.Hochgeladen().empty());
    EXPECT_TRUE(r.Hochzuladen.empty());

    // Same size, other bytes (a new style); and a file deleted on the server.
    aus.Schreiben("2026/0102.html", "Tag 3");
    // The record still lists this file, but the server no longer has it. It is uploaded again only
    // if the server's listing is checked and not just the record.
    g.Dateien.erase("2025/kalender.html");
    g.Protokoll.clear();
    r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r) << r.Beschreibung;
    // The changed page goes up before the calendar in the expected list, following phase order. 12
    // = 14 − 2 files stay unchanged.
    EXPECT_EQ(g.Hochgeladen(), (std::vector<std::string>{"2026/0102.html", "2025/kalender.html"}));
    EXPECT_EQ(r.Unveraendert, 12u);
    EXPECT_EQ(g.Dateien, aus.Lokal());
}

// AllesHochladen sends all 14 files even though nothing changed. The follow-up ordinary run
// finding 14 unchanged shows the record survived the forced run intact.
TEST(Abgleich, AllesHochladenSendetJedeDateiUndBehaeltDenStand) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    g.Protokoll.clear();
    Abgleichauftrag a = aus.Auftrag();
    a.AllesHochladen = true;
    const Abgleichergebnis r = Abgleichen(g, a);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Hochgeladen, 14u);
    EXPECT_EQ(r.Unveraendert, 0u);
    EXPECT_EQ(g.Dateien, aus.Lokal());
    // The record is still whole: the next ordinary run has nothing to do.
    const Abgleichergebnis danach = Abgleichen(g, aus.Auftrag());
    EXPECT_EQ(danach.Hochgeladen, 0u);
    EXPECT_EQ(danach.Unveraendert, 14u);
}

// The second server gets identical folders and file sizes, with one page holding "Tag X" instead
// of "Tag 2". Because the record was written for a different Ziel, it must not be used, and all 14
// files go up again.
TEST(Abgleich, StandEinesAnderenZielsWirdNichtVertraut) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    // Another server with the same folder and the same sizes but older bytes.
    SpeicherGegenstelle anderer;
    anderer.Ordner = g.Ordner;
    anderer.Dateien = g.Dateien;
    anderer.Dateien["2026/0102.html"] = "Tag X";
    Abgleichauftrag a = aus.Auftrag();
    a.Ziel = "sftp://u@anderer:22/www";
    const Abgleichergebnis r = Abgleichen(anderer, a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.Hochgeladen, 14u);
    EXPECT_EQ(anderer.Dateien, aus.Lokal());
}

// The double drops the connection partway through. The run must reconnect once (two connections in
// all) and remove the one half-written temporary file. It must also never resend a file that was
// already complete.
TEST(Abgleich,
     VerloreneVerbindungWirdNeuAufgebautUndDerLaufGehtOhneWiederholungFertigerDateienWeiter) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.VerlorenNach = 5;
    g.VerbindenScheitert = 0;
    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(g.Verbindungen, 2);
    EXPECT_EQ(g.Dateien, aus.Lokal()); // the half file under its temporary name is gone too
    EXPECT_EQ(r.ResteEntfernt, 1u);
    // After sorting, adjacent_find finds no neighbouring duplicates, so each of the 14 paths was
    // uploaded exactly once.
    std::vector<std::string> hoch = g.Hochgeladen();
    std::sort(hoch.begin(), hoch.end());
    EXPECT_EQ(std::adjacent_find(hoch.begin(), hoch.end()), hoch.end());
    EXPECT_EQ(hoch.size(), 14u);
    // After the reconnect only the folder of the files still to go is listed again.
    const auto nachVerbinden =
        std::find(g.Protokoll.begin() + 1, g.Protokoll.end(), std::string("verbinden"));
    ASSERT_NE(nachVerbinden, g.Protokoll.end());
    std::vector<std::string> listen;
    std::copy_if(nachVerbinden, g.Protokoll.end(), std::back_inserter(listen),
                 [](const std::string& z) { return z.rfind("liste", 0) == 0; });
    // Only 2026 and modern/2026 still hold files to upload at that point. The root and 2025 must
    // not be listed again.
    EXPECT_EQ(listen, (std::vector<std::string>{"liste 2026", "liste modern/2026"}));
}

// After the sixth uploaded file, every later connection attempt fails. The initial connection plus
// three refused attempts ends the run as a connection error, with 6 files up and 8 = 14 − 6 still
// outstanding.
TEST(Abgleich, NachDreiGescheitertenNeuverbindungenEndetDerLaufUndDerNaechsteWirdFertig) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.VerlorenNach = 6;
    g.NachDatei = [&](const std::string&) {
        // NachDatei runs after each file, so the failure starts exactly once the sixth file is on
        // the server.
        if (g.Hochgeladen().size() == 6)
            g.VerbindenScheitert = 100; // the server is gone after the break
    };
    Abgleichauftrag a = aus.Auftrag();
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Verbindung);
    EXPECT_EQ(r.Beschreibung, "Die Verbindung zu test wurde abgelehnt.");
    EXPECT_EQ(g.Verbindungen, 1 + 3);
    EXPECT_EQ(r.Hochgeladen, 6u);
    EXPECT_EQ(r.Ausstehend, 8u);
    EXPECT_EQ(r.Fehlgeschlagen, 0u);
    // An empty ErsteFehlerhafteDatei separates a lost connection from a failed file.
    EXPECT_TRUE(r.ErsteFehlerhafteDatei.empty()); // no file failed: the connection did
    // Every file on the server is complete, and the record knows exactly those.
    for (const auto& [pfad, bytes] : g.Dateien) {
        // For a root path, rfind returns npos and npos + 1 wraps to 0, so the whole path is taken
        // as the name. Temporary upload names are skipped; every other file must match its local
        // bytes.
        if (!IstHochladename(pfad.substr(pfad.rfind('/') + 1))) {
            EXPECT_EQ(bytes, aus.Lokal().at(pfad)) << pfad;
        }
    }
    // The record holds exactly the six files known to be complete, not the planned ones.
    EXPECT_EQ(StandLesen(aus.Standdatei, a.Ziel).Dateien.size(), 6u);

    // The next run against the same server picks up where the first stopped. It uploads the 8
    // missing files, counts 6 as unchanged and clears the leftover temporary file.
    g.VerbindenScheitert = 0;
    g.NachDatei = nullptr;
    g.Protokoll.clear();
    const Abgleichergebnis weiter = Abgleichen(g, a);
    ASSERT_TRUE(weiter) << weiter.Beschreibung;
    EXPECT_EQ(weiter.Hochgeladen, 8u);
    EXPECT_EQ(weiter.Unveraendert, 6u);
    EXPECT_EQ(weiter.ResteEntfernt, 1u);
    EXPECT_EQ(g.Dateien, aus.Lokal());
}

// Simulates a run killed after uploading one changed file but before its record was rewritten. The
// journal already names the new bytes, while the record still describes the old ones.
TEST(Abgleich, GetoeteterLaufHinterlaesstEinJournalDemDerNaechsteLaufVertraut) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    Abgleichauftrag a = aus.Auftrag();
    ASSERT_TRUE(Abgleichen(g, a));
    // As a killed run leaves it: the files of the journal are online, the record is older.
    aus.Schreiben("2026/0101.html", "Neujahr neu");
    Standjournal j;
    ASSERT_TRUE(j.Oeffnen(aus.Standdatei, a.Ziel));
    g.Dateien["2026/0101.html"] = "Neujahr neu";
    // Eleven is the byte length of "Neujahr neu". The hash is taken from the local file so the
    // journal entry matches it exactly.
    j.Hochgeladen("2026/0101.html", {11, *DateiSha256(aus.Daten / "2026/0101.html")});
    j.Schliessen();
    {
        // A torn line at the end, as a kill in the middle of a write leaves it.
        std::string bytes = DateiInhalt(Journaldatei(aus.Standdatei));
        // Rewrites the journal with an unfinished last line appended. The next run has to read
        // past it without failing.
        DateiAnlegen(Journaldatei(aus.Standdatei), bytes + "+ 0123");
    }
    g.Protokoll.clear();
    const Abgleichergebnis r = Abgleichen(g, a);
    ASSERT_TRUE(r);
    // The run uploads nothing, because the journal says 2026/0101.html is already online with
    // these bytes. The journal is then folded into the record and deleted.
    EXPECT_TRUE(g.Hochgeladen().empty());
    EXPECT_FALSE(fs::exists(Journaldatei(aus.Standdatei)));
}

// A permission error on one page is not transient, so the run stays on its single connection and
// does not retry. Nothing that links to that page may go up after it, including the calendars, the
// modern index and heute.html.
TEST(Abgleich, FehlgeschlageneDateiWirdMitUrsacheGenanntUndNichtsWasAufSieVerweistGehtHoch) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.Dateifehler["2026/0102.html"] = Uebertragungsfehler::KeinZugriff;
    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::KeinZugriff);
    EXPECT_EQ(r.Beschreibung, "Der Server test verweigert 2026/0102.html.");
    EXPECT_EQ(r.ErsteFehlerhafteDatei, "2026/0102.html");
    EXPECT_EQ(r.Fehlgeschlagen, 1u);
    EXPECT_EQ(g.Verbindungen, 1); // not transient: no retry
    // The other pages of that phase went up; the calendars and heute.html did not.
    EXPECT_TRUE(g.Dateien.count("2026/0101.html"));
    EXPECT_FALSE(g.Dateien.count("2026/kalender.html"));
    EXPECT_FALSE(g.Dateien.count("modern/2026/index.html"));
    EXPECT_FALSE(g.Dateien.count("heute.html"));
    EXPECT_EQ(r.Ausstehend, 5u);
    // The three counts must cover all 14 files: 1 failed and 5 outstanding leave 8 uploaded.
    EXPECT_EQ(r.Hochgeladen + r.Fehlgeschlagen + r.Ausstehend, 14u);
}

// The cancel flag is set after the third file. The run finishes that file and stops with 11
// outstanding. The server holds exactly three complete files and no temporary leftovers.
TEST(Abgleich, AbbruchEndetNachDerLaufendenDateiUndDerNaechsteLaufWirdFertig) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    std::atomic<bool> abbrechen{false};
    // The flag is set from inside the upload loop, so the stopping point is exact and does not
    // depend on timing.
    g.NachDatei = [&](const std::string&) {
        if (g.Hochgeladen().size() == 3)
            abbrechen = true;
    };
    Abgleichauftrag a = aus.Auftrag();
    a.Abbrechen = &abbrechen;
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Abgebrochen);
    EXPECT_EQ(r.Beschreibung, "Das Veröffentlichen wurde abgebrochen.");
    EXPECT_EQ(r.Hochgeladen, 3u);
    EXPECT_EQ(r.Ausstehend, 11u);
    EXPECT_EQ(g.Dateien.size(), 3u);
    for (const auto& [pfad, bytes] : g.Dateien)
        EXPECT_EQ(bytes, aus.Lokal().at(pfad));

    // Clearing both the hook and the flag lets the next run with the same order upload the
    // remaining 11.
    g.NachDatei = nullptr;
    abbrechen = false;
    const Abgleichergebnis weiter = Abgleichen(g, a);
    ASSERT_TRUE(weiter);
    EXPECT_EQ(weiter.Hochgeladen, 11u);
    EXPECT_EQ(g.Dateien, aus.Lokal());
}

// The cancel comes from another thread while a 300 ms upload is in progress. That file must still
// land complete, and heute.html, which comes later, must not be sent.
TEST(Abgleich, AbbruchAusEinemAnderenThreadLaesstDieLangsameLaufendeDateiFertigWerden) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.LangsameDatei = "2026/0101.html";
    g.Langsam = std::chrono::milliseconds(300);
    std::atomic<bool> abbrechen{false};
    Abgleichauftrag a = aus.Auftrag();
    a.Abbrechen = &abbrechen;
    Abgleichergebnis r;
    std::thread arbeiter([&] { r = Abgleichen(g, a); });
    // Polls for up to 500 × 10 ms until the slow upload has started, so the cancel arrives during
    // it.
    for (int i = 0; i < 500 && !g.SendetLangsam; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    abbrechen = true;
    arbeiter.join();
    // This ASSERT confirms the cancel really came mid-file and not after the run had already
    // ended.
    ASSERT_TRUE(g.SendetLangsam);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Abgebrochen);
    ASSERT_TRUE(g.Dateien.count("2026/0101.html"));
    EXPECT_EQ(g.Dateien.at("2026/0101.html"), aus.Lokal().at("2026/0101.html"));
    EXPECT_FALSE(g.Dateien.count("heute.html"));
}

// The last progress report of every uploading run holds the summary's counts, whichever way
// the run ends; a run that ended before its plan reports no counts at all.
TEST(Abgleich, LetzteFortschrittsmeldungNenntDieZahlenDerZusammenfassung) {
    // Each case sets up the double and the cancel flag, then gives the expected error. Geplant
    // says whether the run got far enough to build an upload plan.
    struct Fall {
        const char* Name;
        std::function<void(SpeicherGegenstelle&, std::atomic<bool>&)> Einrichten;
        Uebertragungsfehler Fehler;
        bool Geplant;
    };
    const std::vector<Fall> faelle = {
        {"fertig", [](SpeicherGegenstelle&, std::atomic<bool>&) {}, Uebertragungsfehler::Keiner,
         true},
        {"abgebrochen",
         [](SpeicherGegenstelle& g, std::atomic<bool>& abbrechen) {
             // Captures g and abbrechen by reference. Both live in the loop body, so they outlive
             // the run that calls this hook.
             g.NachDatei = [&g, &abbrechen](const std::string&) {
                 if (g.Hochgeladen().size() == 4)
                     abbrechen = true;
             };
         },
         Uebertragungsfehler::Abgebrochen, true},
        {"Datei gescheitert",
         [](SpeicherGegenstelle& g, std::atomic<bool>&) {
             g.Dateifehler["2026/0102.html"] = Uebertragungsfehler::KeinZugriff;
         },
         Uebertragungsfehler::KeinZugriff, true},
        {"Verbindung verloren",
         [](SpeicherGegenstelle& g, std::atomic<bool>&) {
             g.VerlorenNach = 5;
             // Breaks the connection after five files, then makes every reconnect fail from that
             // point on.
             g.NachDatei = [&g](const std::string&) {
                 if (g.Hochgeladen().size() == 5)
                     g.VerbindenScheitert = 100;
             };
         },
         Uebertragungsfehler::Verbindung, true},
        {"Server nicht erreichbar",
         [](SpeicherGegenstelle& g, std::atomic<bool>&) { g.VerbindenScheitert = 100; },
         Uebertragungsfehler::Verbindung, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Testausgabe aus;
        SpeicherGegenstelle g;
        std::atomic<bool> abbrechen{false};
        fall.Einrichten(g, abbrechen);
        std::vector<Fortschrittsstand> fortschritt;
        Abgleichauftrag a = aus.Auftrag();
        a.Abbrechen = &abbrechen;
        a.Fortschritt = [&](const Fortschrittsstand& f) { fortschritt.push_back(f); };
        const Abgleichergebnis r = Abgleichen(g, a);
        EXPECT_EQ(r.Fehler, fall.Fehler) << r.Beschreibung;
        ASSERT_FALSE(fortschritt.empty());
        const Fortschrittsstand& ende = fortschritt.back();
        // Exactly one report may carry Ende, and it must be the last. Its counts must equal the
        // result's uploaded, failed and byte counts.
        EXPECT_TRUE(ende.Ende);
        EXPECT_EQ(std::count_if(fortschritt.begin(), fortschritt.end(),
                                [](const Fortschrittsstand& f) { return f.Ende; }),
                  1);
        EXPECT_EQ(ende.Geplant, fall.Geplant);
        EXPECT_EQ(ende.DateienFertig, r.Hochgeladen);
        EXPECT_EQ(ende.Fehlgeschlagen, r.Fehlgeschlagen);
        EXPECT_EQ(ende.BytesFertig, r.BytesHochgeladen);
        EXPECT_EQ(ende.DateienGesamt, fall.Geplant ? r.Hochzuladen.size() : 0u);
        // A planned run that failed must stop between the first and the last file; in these cases
        // at least one file went up and at least one did not.
        if (fall.Fehler != Uebertragungsfehler::Keiner && fall.Geplant) {
            EXPECT_GT(r.Hochgeladen, 0u);
            EXPECT_LT(r.Hochgeladen, ende.DateienGesamt);
        }
        // Every report before the last counts no more than the summary.
        for (const Fortschrittsstand& f : fortschritt)
            EXPECT_LE(f.DateienFertig, r.Hochgeladen);
    }
}

// A cancel while the server cannot be reached (the run waits to connect again) ends the run at
// once as cancelled, not as a failed connection.
TEST(Abgleich, AbbruchWaehrendDesVerbindensEndetAlsAbgebrochen) {
    // With Wartezeit at 20 seconds, the cancel during the wait must end the run in under 10
    // seconds. The run reports Abgebrochen, not a connection error, and never makes a second
    // attempt.
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.VerbindenScheitert = 100;
    std::atomic<bool> abbrechen{false};
    Abgleichauftrag a = aus.Auftrag();
    a.Abbrechen = &abbrechen;
    a.Wartezeit = std::chrono::seconds(20);
    Abgleichergebnis r;
    const auto anfang = std::chrono::steady_clock::now();
    std::thread arbeiter([&] { r = Abgleichen(g, a); });
    // After 300 ms the first attempt has already failed and the run is inside the 20-second wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // in the wait after connecting
    abbrechen = true;
    arbeiter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - anfang, std::chrono::seconds(10));
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Abgebrochen) << r.Beschreibung;
    EXPECT_EQ(r.Beschreibung, "Das Veröffentlichen wurde abgebrochen.");
    EXPECT_FALSE(r.Verbunden);
    EXPECT_EQ(g.Verbindungen, 1);
}

// The server already has the root and 2026 folders, one stale page and one page with no local
// file. The dry run, with deletion switched on, must connect and list but leave every server file
// and folder untouched.
TEST(Abgleich, ProbelaufVerbindetUndListetAberAendertNichts) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.Ordner = {"", "2026"};
    g.Dateien["2026/0101.html"] = "alt";
    g.Dateien["2026/0228.html"] = "veraltet";
    Abgleichauftrag a = aus.Auftrag();
    a.Probelauf = true;
    a.Loeschen = true;
    const auto vorher = g.Dateien;
    const Abgleichergebnis r = Abgleichen(g, a);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(g.Dateien, vorher);
    EXPECT_EQ(g.Ordner, (std::set<std::string>{"", "2026"}));
    EXPECT_EQ(r.Hochgeladen, 0u);
    // All 14 files are planned, since 2026/0101.html holds "alt" instead of the local bytes. Only
    // 2026/0228.html is planned for deletion.
    EXPECT_EQ(r.Hochzuladen.size(), 14u);
    EXPECT_EQ(r.Zuloeschen, (std::vector<std::string>{"2026/0228.html"}));
    // Folders that already exist are left out of the folders to create, so only 2025, modern and
    // modern/2026 remain.
    EXPECT_EQ(r.AnzulegendeOrdner, (std::vector<std::string>{"2025", "modern", "modern/2026"}));
    // A dry run writes neither the record nor a journal.
    EXPECT_FALSE(fs::exists(aus.Standdatei));
    EXPECT_FALSE(fs::exists(Journaldatei(aus.Standdatei)));
    EXPECT_EQ(g.Protokoll.front(), "verbinden");
}

// Three files are placed on the server, one local file is removed and one local page is changed.
// With scope limited to 2026, deletion must wait for the switch and affect only files inside the
// scope.
TEST(Abgleich, LoeschenEntferntVeralteteEigeneDateienErstWennAllesOnlineIst) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    g.Dateien["2026/0103.html"] = "alt";
    g.Dateien["2026/notizen.txt"] = "fremd";
    g.Dateien["2025/d0101.html"] = "alt";
    fs::remove(aus.Daten / "2026/d0101.html");
    aus.Schreiben("2026/kalender.html", "<a href=0101.html> neu");

    Abgleichauftrag ohne = aus.Auftrag();
    // The first run without Loeschen still uploads the changed calendar but deletes nothing.
    ohne.Umfang.Jahre = {2026};
    Abgleichergebnis r = Abgleichen(g, ohne);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.Geloescht, 0u);
    EXPECT_TRUE(g.Dateien.count("2026/d0101.html"));

    Abgleichauftrag mit = ohne;
    mit.Loeschen = true;
    g.Protokoll.clear();
    r = Abgleichen(g, mit);
    ASSERT_TRUE(r) << r.Beschreibung;
    // Two files are deleted: 2026/d0101.html, which is gone locally, and 2026/0103.html.
    // 2026/notizen.txt stays, and 2025/d0101.html stays because 2025 is outside the scope.
    EXPECT_EQ(r.Geloescht, 2u);
    EXPECT_FALSE(g.Dateien.count("2026/d0101.html"));
    EXPECT_FALSE(g.Dateien.count("2026/0103.html"));
    EXPECT_TRUE(g.Dateien.count("2026/notizen.txt"));
    EXPECT_TRUE(g.Dateien.count("2025/d0101.html")); // a year not published stays as it is
    // The last log entry is a deletion, so deleting happened only after the upload of the changed
    // calendar.
    EXPECT_EQ(g.Protokoll.back().rfind("weg ", 0), 0u);
    // The deleted file is also removed from the record.
    EXPECT_FALSE(StandLesen(aus.Standdatei, mit.Ziel).Dateien.count("2026/d0101.html"));
}

// A retired year: its files of ours go (a dry run only lists them), a hand-made file in its
// folder and the other years stay, the record forgets it, and it does not go up again.
TEST(Abgleich, AusmusternEntferntNurDieEigenenDateienDesJahrgangs) {
    // Retires 2025 and removes it from the scope. The dry run may only list its two published
    // files; the hand-made notes file is not among them.
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    g.Dateien["2025/notizen.txt"] = "von Hand";
    Abgleichauftrag a = aus.Auftrag();
    a.Ausmustern = {2025};
    a.Umfang.Ohne = {2025};
    a.Probelauf = true;
    const auto vorher = g.Dateien;
    Abgleichergebnis r = Abgleichen(g, a);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(g.Dateien, vorher);
    EXPECT_EQ(r.Zuloeschen, (std::vector<std::string>{"2025/0101.html", "2025/kalender.html"}));

    a.Probelauf = false;
    // Even a local change in the retired year must not be uploaded. The real run deletes the two
    // files and uploads nothing.
    aus.Schreiben("2025/0101.html", "Neujahr 2025, geändert");
    r = Abgleichen(g, a);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Geloescht, 2u);
    EXPECT_EQ(r.Hochgeladen, 0u);
    // The server should end up with the local tree minus every 2025 file, plus the untouched notes
    // file.
    auto erwartet = aus.Lokal();
    std::erase_if(erwartet, [](const auto& e) { return e.first.starts_with("2025/"); });
    erwartet["2025/notizen.txt"] = "von Hand";
    EXPECT_EQ(g.Dateien, erwartet);
    // The record afterwards knows only the year 2026.
    EXPECT_EQ(JahreImStand(StandLesen(aus.Standdatei, a.Ziel)), (std::vector<int>{2026}));
}

// A refused login ends the run after the one connect: nothing listed, no record file written, and
// Verbunden false.
TEST(Abgleich, AbgelehnteAnmeldungEndetSofortMitIhrerMeldung) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.AnmeldungAblehnen = true;
    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Anmeldung);
    EXPECT_EQ(r.Beschreibung, "Der Server test hat die Anmeldung abgelehnt.");
    EXPECT_FALSE(r.Verbunden);
    EXPECT_EQ(g.Verbindungen, 1);
    EXPECT_EQ(g.Protokoll, std::vector<std::string>{"verbinden"});
    EXPECT_FALSE(fs::exists(aus.Standdatei));
}

// An unknown host key ends the run with its fingerprint and uploads nothing. A second double built
// with that fingerprint marked as trusted then completes a full publish.
TEST(Abgleich, UnbekannterHostKommtMitFingerabdruckZurueckUndGiltImNaechstenLaufAlsVertraut) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.Hostschluessel = "SHA256:abcdef";
    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::HostUnbekannt);
    EXPECT_EQ(r.Schluessel.Fingerabdruck, "SHA256:abcdef");
    EXPECT_TRUE(g.Dateien.empty());

    Verbindungsangaben vertraut;
    vertraut.VertrauterFingerabdruck = r.Schluessel.Fingerabdruck;
    SpeicherGegenstelle wieder(vertraut);
    wieder.Hostschluessel = "SHA256:abcdef";
    ASSERT_TRUE(Abgleichen(wieder, aus.Auftrag()));
    EXPECT_EQ(wieder.Dateien, aus.Lokal());
}

TEST(Abgleich,
     SagtWennDerServerNichtInEinemSchrittErsetzenKonnteOderDieLeitungUnverschluesseltIst) {
    // An FTP connection whose server cannot replace files in one step still succeeds. The result
    // carries both warnings: not atomic and unencrypted.
    Testausgabe aus;
    Verbindungsangaben ftp;
    ftp.Art = Protokoll::Ftp;
    SpeicherGegenstelle g(ftp);
    g.Atomar = false;
    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r.NichtAtomar);
    EXPECT_TRUE(r.Unverschluesselt);
}

// With only 2025 chosen, the server gets 3 files, heute.html among them. A year that does not
// exist locally is refused as a local error, and the message includes the data folder path.
TEST(Abgleich, GewaehlteJahreNehmenNurIhreOrdnerUndEinFehlendesJahrWirdAbgelehnt) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    Abgleichauftrag a = aus.Auftrag();
    a.Umfang.Jahre = {2025};
    ASSERT_TRUE(Abgleichen(g, a));
    EXPECT_EQ(g.Dateien.size(), 3u); // heute.html, 2025/0101.html, 2025/kalender.html

    a.Umfang.Jahre = {2024};
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Lokal);
    EXPECT_EQ(r.Beschreibung, "Im Datenordner gibt es keinen Jahrgang 2024 (zuerst „tagesfunke "
                              "generate 2024“): " +
                                  aus.Daten.string());
    // The connection count is still the 1 from the first run, which shows the refused run never
    // connected.
    EXPECT_EQ(g.Verbindungen, 1); // refused before connecting
}

// Two leftovers under upload names are placed on the server, one in 2026 and one empty at the
// root. Both must be deleted before the first "hoch " entry in the log.
TEST(Abgleich, ResteFruehererLaeufeGehenVorDemErstenHochladen) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    const std::string rest2026 = "2026/" + Hochladename("0101.html");
    const std::string restWurzel = Hochladename("heute.html");
    g.Dateien[rest2026] = "halb";
    g.Dateien[restWurzel] = "";
    aus.Schreiben("2026/0102.html", "Tag 2, neu");
    g.Protokoll.clear();

    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r) << r.Beschreibung;
    // Both leftovers count, the empty one included.
    EXPECT_EQ(r.ResteEntfernt, 2u);
    EXPECT_EQ(g.Dateien, aus.Lokal());
    const auto erstesHoch = std::find_if(g.Protokoll.begin(), g.Protokoll.end(), [](const std::string& z) {
        return z.rfind("hoch ", 0) == 0;
    });
    for (const std::string& weg : {rest2026, restWurzel}) {
        const auto w = std::find(g.Protokoll.begin(), g.Protokoll.end(), "weg " + weg);
        ASSERT_NE(w, g.Protokoll.end()) << weg;
        EXPECT_LT(w, erstesHoch) << ::testing::PrintToString(g.Protokoll);
    }
}

// A page changed on the server after a publish: by hand, from a backup, by another tool.
struct Eingriff {
    // name labels the test instance; machen changes the server after a publish.
    const char* name;
    std::function<void(SpeicherGegenstelle&)> machen;
};

class Eingriffe : public ::testing::TestWithParam<Eingriff> {};

// MitZeiten makes the double report file times. After each change the next run must re-upload
// exactly that one page, and a third run must find nothing to do.
TEST_P(Eingriffe, DerNaechsteLaufRepariertDieSeite) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.MitZeiten = true;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    GetParam().machen(g);
    // This guard makes sure the change really altered the server.
    ASSERT_NE(g.Dateien, aus.Lokal());

    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Hochgeladen, 1u);
    EXPECT_EQ(g.Dateien, aus.Lokal());
    EXPECT_EQ(Abgleichen(g, aus.Auftrag()).Hochgeladen, 0u);
}

// Every case changes the same page, 2026/0102.html. The cases are: deleted, shortened, overwritten
// with equal size, and swapped for a same-size older version with its own time.
const Eingriff kEingriffe[] = {
    {"Geloescht", [](SpeicherGegenstelle& g) { g.Dateien.erase("2026/0102.html"); }},
    {"Gekuerzt", [](SpeicherGegenstelle& g) { g.Dateien["2026/0102.html"] = "Ta"; g.Zeiten["2026/0102.html"] = 1; }},
    {"GleichGrossUeberschrieben",
     [](SpeicherGegenstelle& g) {
         g.Dateien["2026/0102.html"] = "Tag X";
         g.Zeiten["2026/0102.html"] = 5000;
     }},
    {"GegenDieAndereFassungGleicherGroesseGetauscht",
     [](SpeicherGegenstelle& g) {
         // An older version of the same size, restored with its older time.
         g.Dateien["2026/0102.html"] = "Tag 3";
         g.Zeiten["2026/0102.html"] = 7;
     }},
};

INSTANTIATE_TEST_SUITE_P(Faelle, Eingriffe, ::testing::ValuesIn(kEingriffe), NachName());

// Gelesen counts local files actually read. The first run reads all 14; the second reads none,
// because nothing changed on disk.
TEST(Abgleich, LiestUnveraenderteLokaleDateienNichtNochEinmal) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    const Abgleichergebnis erster = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(erster);
    EXPECT_EQ(erster.Gelesen, 14u);
    EXPECT_EQ(Abgleichen(g, aus.Auftrag()).Gelesen, 0u);
    // A file written again with other bytes of the same size is read (its time changed).
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    aus.Schreiben("2026/0102.html", "Tag 9");
    const Abgleichergebnis dritter = Abgleichen(g, aus.Auftrag());
    EXPECT_EQ(dritter.Gelesen, 1u);
    EXPECT_EQ(dritter.Hochgeladen, 1u);
}

// Two local files are deleted. Without deletion the run leaves them on the server, counts Veraltet
// as 2 and puts a summary line naming both, with the option text passed in.
TEST(Abgleich, OhneLoeschenNenntDieZusammenfassungDieVeraltetenDateien) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    ASSERT_TRUE(Abgleichen(g, aus.Auftrag()));
    fs::remove(aus.Daten / "2026" / "0102.html");
    fs::remove(aus.Daten / "2026" / "d0101.html");
    const Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r);
    EXPECT_EQ(r.Veraltet, 2u);
    EXPECT_TRUE(g.Dateien.count("2026/0102.html"));
    const std::vector<std::string> z =
        Zusammenfassung(r, false, {"Ein neuer Aufruf setzt fort.", "„--delete“"});
    EXPECT_NE(std::find(z.begin(), z.end(),
                        "Auf dem Server liegen 2 Dateien des Programms, die es im Datenordner "
                        "nicht mehr gibt; „--delete“ entfernt sie."),
              z.end())
        << ::testing::PrintToString(z);
}

// The look at the other claims fails (the server refuses the listing): the run stops with
// that reason, and its own claim is down again.
TEST(Abgleich, ScheitertDerBlickAufDieVermerkeGehtDerEigeneWiederWeg) {
    // Sperrablage turns on the lock. The root is listed before the claim is placed; the next
    // listing is refused. The run ends with KeinZugriff, and its own claim has been uploaded and
    // removed again.
    Testausgabe aus;
    SpeicherGegenstelle g;
    Abgleichauftrag a = aus.Auftrag();
    a.Sperrablage = aus.Temp.Pfad() / "sperre";
    g.ListenVerweigertNach = 1; // the root before the claim is listed, the look after it not
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::KeinZugriff) << r.Beschreibung;
    // Only the claim was ever uploaded; no published file went up.
    ASSERT_EQ(g.Hochgeladen().size(), 1u);
    EXPECT_TRUE(IstSperrname(g.Hochgeladen().front())) << g.Hochgeladen().front();
    for (const auto& [pfad, bytes] : g.Dateien)
        EXPECT_FALSE(IstSperrname(pfad)) << pfad;
}

// A locked run removes its claim when done. Then a foreign claim from a minute ago makes the run
// stop as locked, naming the other computer and its process.
TEST(Abgleich, EinLaufMitSperreRaeumtSeinenVermerkAufUndHaeltVorEinemLebendenAn) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    Abgleichauftrag a = aus.Auftrag();
    a.Sperrablage = aus.Temp.Pfad() / "sperre";
    ASSERT_TRUE(Abgleichen(g, a));
    for (const auto& [pfad, bytes] : g.Dateien)
        EXPECT_FALSE(IstSperrname(pfad)) << pfad;

    // Another computer holds the destination and reported a minute ago.
    const auto jetzt = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The two times are ten minutes and one minute ago; the comment above calls the second the
    // last report.
    const std::string fremd = SperrvermerkName({jetzt - 600, jetzt - 60, 4711, "abc-1", "anderer-rechner"});
    g.Dateien[fremd] = "";
    aus.Schreiben("2026/0102.html", "Tag 2, neu");
    g.Protokoll.clear();
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Gesperrt);
    EXPECT_NE(r.Beschreibung.find("Rechner „anderer-rechner“, Prozess 4711"), std::string::npos)
        << r.Beschreibung;
    // Its own claim is the only upload and is removed again. The foreign claim stays and is the
    // only claim left.
    EXPECT_EQ(g.Hochgeladen().size(), 1u); // only the claim, taken down again
    EXPECT_TRUE(g.Dateien.count(fremd));
    EXPECT_EQ(std::count_if(g.Dateien.begin(), g.Dateien.end(),
                            [](const auto& e) { return IstSperrname(e.first); }),
              1);

    // Not refreshed for longer than the expiry: taken over, and gone afterwards.
    g.Dateien.erase(fremd);
    // Last reported 1200 seconds ago, so together with the case above the expiry lies between 60
    // and 1200 seconds. The run takes over and the stale claim is gone afterwards.
    g.Dateien[SperrvermerkName({jetzt - 3600, jetzt - 1200, 4711, "abc-1", "anderer-rechner"})] = "";
    ASSERT_TRUE(Abgleichen(g, a));
    EXPECT_EQ(g.Dateien, aus.Lokal());
}

// A batch listing that leaves out the remote folder is no look at the claims: the run stops
// before it uploads, also when the connection lists nothing at all.
TEST(Abgleich, EinStapelOhneDieWurzelIstKeinBlickAufDieVermerke) {
    // A batch listing limited to zero folders omits the root, so the fresh foreign claim is never
    // seen. The run must stop with a protocol error instead of publishing, after taking its own
    // claim down.
    Testausgabe aus;
    SpeicherGegenstelle g;
    Abgleichauftrag a = aus.Auftrag();
    a.Sperrablage = aus.Temp.Pfad() / "sperre";
    const auto jetzt = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    g.Ordner.insert("");
    const std::string fremd = SperrvermerkName({jetzt, jetzt, 4711, "abc-1", "anderer-rechner"});
    g.Dateien[fremd] = "";
    g.StapelHoechstens = 0;
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Protokoll) << r.Beschreibung;
    EXPECT_EQ(r.Beschreibung, "Die Verbindung hat nicht jeden Ordner aufgelistet.");
    ASSERT_EQ(g.Hochgeladen().size(), 1u);
    EXPECT_TRUE(IstSperrname(g.Hochgeladen().front()));
    // Only the foreign claim remains on the server; no published file was uploaded.
    EXPECT_EQ(g.Dateien, (std::map<std::string, std::string>{{fremd, ""}}));
}

// One connection break counts as one resumption and gets a summary line.
TEST(Abgleich, VerbindungsabbruecheWerdenGezaehltUndDasBudgetBegrenztSie) {
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.VerlorenNach = 3;
    Abgleichergebnis r = Abgleichen(g, aus.Auftrag());
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Wiederaufnahmen, 1u);
    const std::vector<std::string> z = Zusammenfassung(r, false, {"", ""});
    EXPECT_NE(std::find(z.begin(), z.end(),
                        "Verbindung 1-mal unterbrochen und wieder aufgenommen."),
              z.end());

    SpeicherGegenstelle ohne;
    ohne.VerlorenNach = 3;
    Abgleichauftrag a = aus.Auftrag();
    // The second run has no record file and a budget of zero reconnects, so the first break ends
    // it as Unterbrochen. All 14 files are accounted for and none counts as failed.
    a.Standdatei.clear();
    a.Unterbrechungen = 0;
    r = Abgleichen(ohne, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Unterbrochen);
    EXPECT_EQ(r.Hochgeladen + r.Ausstehend + r.Fehlgeschlagen, 14u);
    EXPECT_EQ(r.Fehlgeschlagen, 0u);
    EXPECT_TRUE(r.ErsteFehlerhafteDatei.empty());
}

// A server that stalls again after every bit of progress: each stall is progress since the
// last reconnect, so only the run's budget of reconnects ends it, with the stall's message,
// the budget's sentence and a summary that counts what went up.
TEST(Abgleich, ServerDerNachJedemFortschrittStocktEndetAmBudget) {
    // The server stalls after every two files and the budget is 3 reconnects. Four connections
    // carry 4 × 2 = 8 files before the fourth stall ends the run, leaving 6 outstanding.
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.StocktJeweilsNach = 2;
    Abgleichauftrag a = aus.Auftrag();
    a.Unterbrechungen = 3;
    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(r.Fehler, Uebertragungsfehler::Zeitueberschreitung);
    EXPECT_EQ(r.Beschreibung,
              "Der Server test antwortet nicht mehr. Die Verbindung brach 4-mal ab; der Lauf "
              "gibt auf.");
    EXPECT_EQ(r.Wiederaufnahmen, 3u);
    EXPECT_EQ(g.Verbindungen, 4);
    EXPECT_EQ(r.Hochgeladen, 8u);
    EXPECT_EQ(r.Hochgeladen + r.Ausstehend, 14u);
    const std::vector<std::string> z = Zusammenfassung(r, false, {"", ""});
    EXPECT_NE(std::find(z.begin(), z.end(),
                        "Verbindung 3-mal unterbrochen und wieder aufgenommen."),
              z.end());
}

// The connection breaks while the folders are listed in one batch (with the lock's look at
// the claims, and without a lock): the run connects again, lists only what it has not got yet,
// and completes; what did not change stays.
TEST(Abgleich, AbbruchMittenInDerSammelauflistungWirdNachNeuverbindungFertig) {
    // Runs the same scenario with and without a lock. After a complete first publish, one page
    // changes and the connection breaks during the folder listing.
    for (const bool sperre : {true, false}) {
        SCOPED_TRACE(sperre ? "mit Sperre" : "ohne Sperre");
        Testausgabe aus;
        SpeicherGegenstelle g;
        Abgleichauftrag a = aus.Auftrag();
        if (sperre)
            a.Sperrablage = aus.Temp.Pfad() / "sperre";
        ASSERT_TRUE(Abgleichen(g, a));
        aus.Schreiben("2026/0102.html", "Tag 2, neu");
        g.Protokoll.clear();
        // The root (with a lock: first alone, then with the others) and one folder come, the
        // next listing breaks.
        g.ListenVerlorenNach = sperre ? 3 : 2;
        const Abgleichergebnis r = Abgleichen(g, a);
        ASSERT_TRUE(r) << r.Beschreibung;
        EXPECT_EQ(r.Wiederaufnahmen, 1u);
        std::vector<std::string> hoch = g.Hochgeladen();
        // Claim uploads are filtered out so that only published files are compared.
        std::erase_if(hoch, [](const std::string& p) { return IstSperrname(p); });
        EXPECT_EQ(hoch, (std::vector<std::string>{"2026/0102.html"}));
        // 13 = 14 − the one changed page.
        EXPECT_EQ(r.Unveraendert, 13u);
        EXPECT_EQ(g.Dateien, aus.Lokal());
        // After the new connection: the folders not listed before, each once.
        const auto neu = std::find(g.Protokoll.begin() + 1, g.Protokoll.end(), "verbinden");
        ASSERT_NE(neu, g.Protokoll.end());
        std::vector<std::string> danach;
        std::copy_if(neu, g.Protokoll.end(), std::back_inserter(danach),
                     [](const std::string& z) { return z.rfind("liste", 0) == 0; });
        // Only folders not listed before the break are listed again, each once.
        EXPECT_EQ(danach, (std::vector<std::string>{"liste 2026", "liste modern", "liste modern/2026"}));
    }
}

// A run with nothing to do leaves the record file as it is and leaves no journal; a record
// that came from elsewhere (no file in its place yet) is written all the same.
TEST(Abgleich, LaufOhneArbeitSchreibtDenStandNurWennErNochNichtAnSeinemPlatzIst) {
    // A run with nothing to do must not touch the record file, which the modification time set
    // back one hour checks. It must also leave no journal.
    Testausgabe aus;
    SpeicherGegenstelle g;
    g.MitZeiten = true;
    Abgleichauftrag a = aus.Auftrag();
    ASSERT_TRUE(Abgleichen(g, a));
    const Stand vorher = StandLesen(a.Standdatei, a.Ziel);
    ASSERT_EQ(vorher.Dateien.size(), 14u);
    const auto alt = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(a.Standdatei, alt);
    const Abgleichergebnis r = Abgleichen(g, a);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Unveraendert, 14u);
    EXPECT_EQ(fs::last_write_time(a.Standdatei), alt);
    EXPECT_FALSE(fs::exists(Journaldatei(a.Standdatei)));

    // Vorher hands in a record from elsewhere while no record file exists. This time the run
    // writes it to disk with the same entries.
    a.Vorher = vorher;
    fs::remove(a.Standdatei);
    ASSERT_TRUE(Abgleichen(g, a));
    EXPECT_EQ(StandLesen(a.Standdatei, a.Ziel).Dateien, vorher.Dateien);
}

// Besides the fixture, a five-digit folder and a modern folder that is not a year are added. Only
// 2025 and 2026 count as years, only 2026 as a modern year, and heute.html is found.
TEST(Ausgabeinhalt, FindetJahrgangsordnerModerneJahreUndHeute) {
    Testausgabe aus;
    fs::create_directories(aus.Daten / "12345");
    fs::create_directories(aus.Daten / "modern" / "abcd");
    const Ausgabeinhalt i = AusgabeErkunden(aus.Daten);
    EXPECT_EQ(i.Jahre, (std::vector<int>{2025, 2026}));
    EXPECT_EQ(i.JahreVon(tf::Ausgabe::Modern), (std::vector<int>{2026}));
    EXPECT_TRUE(i.Heute);
}

} // namespace
} // namespace tf::publish

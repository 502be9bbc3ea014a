// The pipelined protocol session against the in-memory server: uploads, replacing, listing,
// folders, removal and the faults of a batch.
#include <gtest/gtest.h>

#include <atomic>

#include "attrappe.h"
#include "core/publish/sftp/sitzung.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

using namespace tf::test;
using namespace tf::publish;
using namespace tf::publish::sftp;
using namespace std::chrono_literals;

// One batch's reports.
struct Protokoll {
    // The reports of one batch, keyed by the job's index.
    std::map<std::size_t, Uebertragungsergebnis> Fertig;
    // Fertig.count is 0 or 1 before the store, so each repeat report for an index adds one.
    std::size_t Doppelt = 0;
    // Every progress value, in the order reported.
    std::vector<std::uint64_t> Fortschritt;
    Stapelbericht Bericht() {
        Stapelbericht b;
        b.Fertig = [this](std::size_t i, const Uebertragungsergebnis& e) {
            Doppelt += Fertig.count(i);
            Fertig[i] = e;
        };
        b.Fortschritt = [this](std::uint64_t n, const std::string&) { Fortschritt.push_back(n); };
        return b;
    }
};

class SitzungMitAttrappe : public ::testing::Test {
  protected:
    // Local files: name → content, written below a temporary folder.
    std::vector<Hochladeauftrag> Auftraege(const std::string& ordner,
                                           const std::vector<std::pair<std::string, std::string>>& dateien) {
        std::vector<Hochladeauftrag> a;
        for (const auto& [name, inhalt] : dateien) {
            const fs::path quelle = tmp.Pfad() / (ordner + "_" + name);
            DateiAnlegen(quelle, inhalt);
            a.push_back({ordner, name, quelle, inhalt.size()});
        }
        return a;
    }
    // Tests the last path component of each server file. For a path without a slash, rfind gives
    // npos, and npos + 1 wraps to 0, so the whole path is tested.
    static bool Hochladereste(const Attrappe& server) {
        for (const auto& [pfad, inhalt] : server.Dateien)
            if (IstHochladename(pfad.substr(pfad.rfind('/') + 1)))
                return true;
        return false;
    }
    TempOrdner tmp;
};

// Host "example.org" and base "www" appear in the expected messages below; stall defaults to 2 s.
// Beginnen's failure is recorded, but the session is still returned.
Sitzung Beginnen(Attrappe& server, Grenzen g = {}, std::chrono::milliseconds stillstand = 2s) {
    Sitzung s(server, "example.org", "www", stillstand, g);
    EXPECT_TRUE(s.Beginnen());
    return s;
}

// Cycles through 23 characters from start; with 'a', index 23 is 'a' again, so offsets within a
// file stay distinguishable.
std::string Inhalt(std::size_t n, char start) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(start + i % 23);
    return s;
}

// Durations use a decimal comma, the singular for exactly one second, and no trailing zeros (2050
// ms gives 2,05).
TEST(SitzungTexte, DauernInMeldungen) {
    EXPECT_EQ(Dauertext(30s), "30 Sekunden");
    EXPECT_EQ(Dauertext(1s), "1 Sekunde");
    EXPECT_EQ(Dauertext(300ms), "0,3 Sekunden");
    EXPECT_EQ(Dauertext(2050ms), "2,05 Sekunden");
}

// Empty parts are skipped, and all parts empty give ".". A base ending in a slash is not doubled,
// so "/" with 2026 gives "/2026".
TEST(SitzungPfade, VerbindenFernordnerOrdnerUndName) {
    Attrappe server;
    const struct {
        std::string basis, ordner, name, pfad;
    } faelle[] = {
        {"", "", "", "."},
        {"", "2026", "", "2026"},
        {"www", "", "", "www"},
        {"www", "2026", "0101.html", "www/2026/0101.html"},
        {"/var/www/", "modern/2026", "a.html", "/var/www/modern/2026/a.html"},
        {"/", "2026", "", "/2026"},
        {"www", "", "heute.html", "www/heute.html"},
    };
    for (const auto& f : faelle) {
        // The session is never begun: building a path needs no connection.
        Sitzung s(server, "h", f.basis, 1s);
        EXPECT_EQ(s.Fernpfad(f.ordner, f.name), f.pfad) << f.basis << "|" << f.ordner;
    }
}

TEST_F(SitzungMitAttrappe, LaedtEinenBaumBytegenauMitVielenDateienZugleichHoch) {
    Attrappe server;
    server.Ordner.insert({"www", "www/2026"});
    std::vector<std::pair<std::string, std::string>> dateien;
    // 200 files of 100 + 37·i bytes, one empty and one of 300 000 bytes, so small and large
    // transfers mix in one batch.
    for (int i = 0; i < 200; ++i)
        dateien.emplace_back("d" + std::to_string(i) + ".html", Inhalt(100 + i * 37, 'a'));
    dateien.emplace_back("leer.html", "");
    dateien.emplace_back("gross.gif", Inhalt(300'000, 'A'));
    const auto auftraege = Auftraege("2026", dateien);
    // The first limit is what HoechstOffeneDateien reaches exactly below; the second bounds bytes
    // on the way, as the next test checks.
    Sitzung s = Beginnen(server, Grenzen{16, 1 << 20, 32 * 1024});
    Protokoll p;
    ASSERT_TRUE(s.Hochladen(auftraege, p.Bericht()));

    EXPECT_EQ(p.Fertig.size(), auftraege.size());
    EXPECT_EQ(p.Doppelt, 0u);
    for (const auto& [i, e] : p.Fertig)
        EXPECT_TRUE(e) << i << ": " << e.Beschreibung;
    for (const auto& [name, inhalt] : dateien)
        EXPECT_EQ(server.Dateien["www/2026/" + name], inhalt) << name;
    // As many server files as uploads, so no temporary file remains and nothing extra appears.
    EXPECT_EQ(server.Dateien.size(), dateien.size());
    EXPECT_FALSE(Hochladereste(server));
    EXPECT_EQ(server.HoechstOffeneDateien, 16u);
    EXPECT_TRUE(std::is_sorted(p.Fortschritt.begin(), p.Fortschritt.end()));
    std::uint64_t summe = 0;
    for (const auto& [name, inhalt] : dateien)
        summe += inhalt.size();
    // The last progress value equals the sum of all sizes, the empty file adding 0.
    EXPECT_EQ(p.Fortschritt.back(), summe);
    EXPECT_TRUE(s.AtomaresErsetzen());
}

TEST_F(SitzungMitAttrappe, UnterwegsGeschriebeneBytesBleibenInDerGrenze) {
    Attrappe server;
    server.Ordner.insert("www");
    const auto auftraege = Auftraege("", {{"a.bin", Inhalt(1'000'000, 'a')},
                                          {"b.bin", Inhalt(700'000, 'b')}});
    Sitzung s = Beginnen(server, Grenzen{8, 256 * 1024, 32 * 1024});
    Protokoll p;
    ASSERT_TRUE(s.Hochladen(auftraege, p.Bericht()));
    EXPECT_EQ(server.Dateien["www/a.bin"], Inhalt(1'000'000, 'a'));
    EXPECT_EQ(server.Dateien["www/b.bin"], Inhalt(700'000, 'b'));
    EXPECT_LE(server.HoechstUnbestaetigt, 256u * 1024);
    // More than half the 256 KiB allowance was in use at some point, so writes really are
    // pipelined and not sent one at a time.
    EXPECT_GT(server.HoechstUnbestaetigt, 128u * 1024);
}

TEST_F(SitzungMitAttrappe, ErsetztMitDemAtomarenUmbenennenWennDerServerEsAnbietet) {
    Attrappe server;
    server.Ordner.insert("www");
    server.Dateien["www/a.html"] = "alt";
    Sitzung s = Beginnen(server);
    EXPECT_TRUE(s.PosixRename());
    Protokoll p;
    ASSERT_TRUE(s.Hochladen(Auftraege("", {{"a.html", "neu"}}), p.Bericht()));
    EXPECT_EQ(server.Dateien["www/a.html"], "neu");
    // Exactly one rename, made with the extension's atomic kind.
    EXPECT_EQ(server.Umbenennungen, std::vector<std::string>{"posix"});
    EXPECT_TRUE(s.AtomaresErsetzen());
}

TEST_F(SitzungMitAttrappe, EntferntOhneAtomaresUmbenennenZuerstDieAlteDateiUndSagtDas) {
    Attrappe::Optionen o;
    o.PosixRename = false;
    Attrappe server(o);
    server.Ordner.insert("www");
    server.Dateien["www/a.html"] = "alt";
    Sitzung s = Beginnen(server);
    EXPECT_FALSE(s.PosixRename());
    Protokoll p;
    ASSERT_TRUE(s.Hochladen(Auftraege("", {{"b.html", "neu b"}}), p.Bericht()));
    // Only a new name was written, so no existing file had to be removed first.
    EXPECT_TRUE(s.AtomaresErsetzen()) << "nothing had to be replaced yet";
    ASSERT_TRUE(s.Hochladen(Auftraege("", {{"a.html", "neu a"}}), p.Bericht()));
    EXPECT_EQ(server.Dateien["www/a.html"], "neu a");
    EXPECT_EQ(server.Dateien["www/b.html"], "neu b");
    EXPECT_FALSE(s.AtomaresErsetzen());
    // Over both batches the Attrappe logs three plain renames and no atomic ones.
    EXPECT_EQ(server.Umbenennungen, (std::vector<std::string>{"plain", "plain", "plain"}));
    EXPECT_FALSE(Hochladereste(server));
}

TEST_F(SitzungMitAttrappe, FehlschlagendeDateiWirdAlleinGemeldetUndHinterlaesstNichts) {
    Attrappe::Optionen o;
    // Writes below www/zu are refused, and www/voll/ runs out of space.
    o.Gesperrt = {"www/zu"};
    o.VollAb = "www/voll/";
    Attrappe server(o);
    server.Ordner.insert({"www", "www/zu", "www/voll", "www/ok"});
    server.Dateien["www/voll/a.html"] = "alt";
    std::vector<Hochladeauftrag> a = Auftraege("zu", {{"a.html", "x"}});
    for (auto& x : Auftraege("voll", {{"a.html", Inhalt(100'000, 'v')}}))
        a.push_back(x);
    for (auto& x : Auftraege("ok", {{"a.html", "gut"}}))
        a.push_back(x);
    // The source does not exist, although the job claims three bytes.
    a.push_back({"ok", "fehlt.html", tmp.Pfad() / "gibt-es-nicht", 3});
    Sitzung s = Beginnen(server);
    Protokoll p;
    ASSERT_TRUE(s.Hochladen(a, p.Bericht()));

    // Each job is reported on its own, and the batch still succeeds.
    ASSERT_EQ(p.Fertig.size(), 4u);
    EXPECT_EQ(p.Fertig[0].Fehler, Uebertragungsfehler::KeinZugriff);
    EXPECT_EQ(p.Fertig[0].Beschreibung,
              "„www/zu/a.html“ kann auf dem Server example.org nicht geschrieben werden: keine "
              "Berechtigung.");
    EXPECT_EQ(p.Fertig[1].Fehler, Uebertragungsfehler::Voll);
    EXPECT_EQ(p.Fertig[1].Beschreibung,
              "„www/voll/a.html“ kann auf dem Server example.org nicht geschrieben werden: kein "
              "Speicherplatz mehr frei.");
    EXPECT_TRUE(p.Fertig[2]);
    EXPECT_EQ(p.Fertig[3].Fehler, Uebertragungsfehler::Lokal);
    EXPECT_EQ(p.Fertig[3].Beschreibung,
              "Die Datei " + (tmp.Pfad() / "gibt-es-nicht").string() + " kann nicht gelesen werden.");
    // The failed write into the full folder leaves the old file untouched.
    EXPECT_EQ(server.Dateien["www/voll/a.html"], "alt");
    EXPECT_EQ(server.Dateien["www/ok/a.html"], "gut");
    EXPECT_FALSE(Hochladereste(server));
}

TEST_F(SitzungMitAttrappe, NurLesenderServerVerweigertJedeDateiUndBehaeltSeineDateien) {
    Attrappe::Optionen o;
    o.NurLesen = true;
    Attrappe server(o);
    server.Ordner.insert("www");
    server.Dateien["www/a.html"] = "alt";
    Sitzung s = Beginnen(server);
    Protokoll p;
    ASSERT_TRUE(s.Hochladen(Auftraege("", {{"a.html", "neu"}, {"b.html", "neu"}}), p.Bericht()));
    ASSERT_EQ(p.Fertig.size(), 2u);
    for (const auto& [i, e] : p.Fertig)
        EXPECT_EQ(e.Fehler, Uebertragungsfehler::KeinZugriff) << i;
    // The whole server map is unchanged: no new file, no temporary file.
    EXPECT_EQ(server.Dateien, (std::map<std::string, std::string>{{"www/a.html", "alt"}}));
}

TEST_F(SitzungMitAttrappe, AbbruchBeginntKeineWeitereDateiUndVollendetDieBegonnenen) {
    Attrappe server;
    server.Ordner.insert("www");
    std::vector<std::pair<std::string, std::string>> dateien;
    for (int i = 0; i < 50; ++i)
        dateien.emplace_back("d" + std::to_string(i), "inhalt " + std::to_string(i));
    const auto auftraege = Auftraege("", dateien);
    // At most four files open at a time.
    Sitzung s = Beginnen(server, Grenzen{4, 1 << 20, 32 * 1024});
    std::atomic<bool> abbrechen{false};
    Protokoll p;
    Stapelbericht b = p.Bericht();
    b.Abbrechen = &abbrechen;
    // The original callback is copied first; the new lambda calls that copy, so it does not call
    // itself.
    auto fertig = b.Fertig;
    b.Fertig = [&](std::size_t i, const Uebertragungsergebnis& e) {
        fertig(i, e);
        abbrechen = true;
    };
    const Uebertragungsergebnis e = s.Hochladen(auftraege, b);
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::Abgebrochen);
    EXPECT_EQ(e.Beschreibung, "Das Hochladen wurde abgebrochen.");
    // The first four were under way when the first one finished; nothing after them started.
    EXPECT_EQ(p.Fertig.size(), 4u);
    for (const auto& [i, ergebnis] : p.Fertig) {
        EXPECT_TRUE(ergebnis);
        EXPECT_EQ(server.Dateien["www/d" + std::to_string(i)], "inhalt " + std::to_string(i));
    }
    EXPECT_EQ(server.Dateien.size(), 4u);
    // The session stays usable.
    abbrechen = false;
    Protokoll q;
    EXPECT_TRUE(s.Hochladen(Auftraege("", {{"x", "y"}}), q.Bericht()));
}

TEST_F(SitzungMitAttrappe, AbgerisseneVerbindungBeendetDenStapelUndNurGemeldeteDateienSindOnline) {
    std::vector<std::pair<std::string, std::string>> dateien;
    for (int i = 0; i < 30; ++i)
        dateien.emplace_back("d" + std::to_string(i), "inhalt " + std::to_string(i));
    // A break after every possible number of requests: the reported files are complete under
    // their names, the others are not online under their names.
    for (std::size_t nach : {2u, 5u, 17u, 40u, 77u, 100u}) {
        Attrappe::Optionen o;
        o.AbbruchNachAnfragen = nach;
        Attrappe server(o);
        server.Ordner.insert("www");
        const auto auftraege = Auftraege("", dateien);
        Sitzung s = Beginnen(server, Grenzen{8, 1 << 20, 32 * 1024});
        Protokoll p;
        const Uebertragungsergebnis e = s.Hochladen(auftraege, p.Bericht());
        EXPECT_EQ(e.Fehler, Uebertragungsfehler::Unterbrochen) << nach;
        for (std::size_t i = 0; i < dateien.size(); ++i) {
            const std::string pfad = "www/d" + std::to_string(i);
            // Only files reported as successful may exist under their final names; every other
            // name must be absent.
            if (p.Fertig.count(i) && p.Fertig[i])
                EXPECT_EQ(server.Dateien[pfad], dateien[i].second) << nach << " " << i;
            else
                EXPECT_EQ(server.Dateien.count(pfad), 0u) << nach << " " << i;
        }
        // Later calls say the connection is gone, at once.
        EXPECT_EQ(s.Auflisten("").Fehler, Uebertragungsfehler::Unterbrochen);
    }
}

TEST_F(SitzungMitAttrappe, StummerServerEndetMitZeitueberschreitungStattZuHaengen) {
    Attrappe::Optionen o;
    // The server stops answering after three requests; with a 300 ms stall limit the upload has to
    // time out.
    o.StummNachAnfragen = 3;
    Attrappe server(o);
    server.Ordner.insert("www");
    Sitzung s = Beginnen(server, {}, 300ms);
    Protokoll p;
    const auto anfang = std::chrono::steady_clock::now();
    const Uebertragungsergebnis e =
        s.Hochladen(Auftraege("", {{"a", "1"}, {"b", "2"}, {"c", "3"}}), p.Bericht());
    const auto dauer = std::chrono::steady_clock::now() - anfang;
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::Zeitueberschreitung);
    // The 300 ms appear as Dauertext gives them, "0,3 Sekunden".
    EXPECT_EQ(e.Beschreibung, "Der Server example.org antwortet seit 0,3 Sekunden nicht mehr; die "
                              "Übertragung wurde abgebrochen.");
    EXPECT_GE(dauer, 300ms);
    EXPECT_LT(dauer, 5s);
}

TEST_F(SitzungMitAttrappe, ListetEinenOrdnerUeberMehrereLesevorgaengeMitGroessenUndArten) {
    Attrappe::Optionen o;
    // Seven entries per read, so the 40 files take six reads of data (5·7 = 35, then 5).
    o.EintraegeJeReaddir = 7;
    Attrappe server(o);
    server.Ordner.insert({"www", "www/2026", "www/modern", "www/leer"});
    for (int i = 0; i < 40; ++i)
        server.Dateien["www/2026/d" + std::to_string(i)] = std::string(static_cast<std::size_t>(i), 'x');
    server.Dateien["www/heute.html"] = "12345";
    Sitzung s = Beginnen(server);

    const Auflistung wurzel = s.Auflisten("");
    ASSERT_TRUE(wurzel) << wurzel.Beschreibung;
    EXPECT_TRUE(wurzel.Vorhanden);
    std::map<std::string, std::pair<std::uint64_t, bool>> gesehen;
    for (const Ferneintrag& e : wurzel.Eintraege)
        gesehen[e.Name] = {e.Groesse, e.Ordner};
    EXPECT_EQ(gesehen, (std::map<std::string, std::pair<std::uint64_t, bool>>{
                           {"2026", {0, true}},
                           {"heute.html", {5, false}},
                           {"leer", {0, true}},
                           {"modern", {0, true}}}));

    const Auflistung jahr = s.Auflisten("2026");
    ASSERT_EQ(jahr.Eintraege.size(), 40u);
    for (const Ferneintrag& e : jahr.Eintraege)
        EXPECT_EQ(e.Groesse, std::stoul(e.Name.substr(1)));

    const Auflistung leer = s.Auflisten("leer");
    EXPECT_TRUE(leer.Vorhanden);
    EXPECT_TRUE(leer.Eintraege.empty());

    const Auflistung fehlt = s.Auflisten("2027");
    EXPECT_TRUE(fehlt);
    EXPECT_FALSE(fehlt.Vorhanden);
    // Four folders were opened, counting the failed attempt on 2027. Only the three that opened
    // are closed.
    EXPECT_EQ(server.Arten[Typ::Opendir], 4u);
    EXPECT_EQ(server.Arten[Typ::Close], 3u) << "every opened folder is closed";
}

TEST_F(SitzungMitAttrappe, LegtEinenOrdnerMitSeinenElternAnUndVerweigertEineDateiImWeg) {
    Attrappe server;
    Sitzung s = Beginnen(server);
    ASSERT_TRUE(s.OrdnerAnlegen("modern/2026"));
    // Starting from an empty Attrappe, the base www and both levels are created in order.
    EXPECT_EQ(server.Ordner, (std::set<std::string>{".", "www", "www/modern", "www/modern/2026"}));
    EXPECT_TRUE(s.OrdnerAnlegen("modern/2026")) << "an existing folder is fine";
    // An empty folder name means the base itself, which now exists.
    EXPECT_TRUE(s.OrdnerAnlegen(""));

    server.Dateien["www/datei"] = "x";
    // A file already stands at the folder's path.
    const Uebertragungsergebnis e = s.OrdnerAnlegen("datei");
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::KeinZugriff);
    EXPECT_EQ(e.Beschreibung, "Der Ordner „www/datei“ kann auf dem Server example.org nicht "
                              "angelegt werden: dort steht eine Datei dieses Namens.");
}

TEST_F(SitzungMitAttrappe, UnanlegbarerOrdnerNenntDenGrund) {
    Attrappe::Optionen o;
    o.NurLesen = true;
    Attrappe server(o);
    server.Ordner.insert("www");
    Sitzung s = Beginnen(server);
    const Uebertragungsergebnis e = s.OrdnerAnlegen("2026");
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::KeinZugriff);
    EXPECT_EQ(e.Beschreibung, "„www/2026“ kann auf dem Server example.org nicht angelegt werden: "
                              "keine Berechtigung.");
}

TEST_F(SitzungMitAttrappe, EntferntDateienUndEineSchonFehlendeGiltAlsEntfernt) {
    Attrappe::Optionen o;
    // Removal inside www/fest is refused.
    o.Gesperrt = {"www/fest"};
    Attrappe server(o);
    server.Ordner.insert({"www", "www/2026", "www/fest"});
    for (int i = 0; i < 100; ++i)
        server.Dateien["www/2026/d" + std::to_string(i)] = "x";
    server.Dateien["www/fest/a"] = "x";
    std::vector<Entfernauftrag> a;
    // Fifty even-numbered files, one that never existed, and the locked file as the last job.
    for (int i = 0; i < 100; i += 2)
        a.push_back({"2026", "d" + std::to_string(i)});
    a.push_back({"2026", "nie-dagewesen"});
    a.push_back({"fest", "a"});
    Sitzung s = Beginnen(server, Grenzen{10, 1 << 20, 32 * 1024});
    Protokoll p;
    ASSERT_TRUE(s.Entfernen(a, p.Bericht()));
    ASSERT_EQ(p.Fertig.size(), a.size());
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        EXPECT_TRUE(p.Fertig[i]) << i;
    EXPECT_EQ(p.Fertig[a.size() - 1].Fehler, Uebertragungsfehler::KeinZugriff);
    // The fifty odd files plus the locked one remain: 51.
    EXPECT_EQ(server.Dateien.size(), 51u);
    EXPECT_EQ(server.Dateien.count("www/2026/d1"), 1u);
    EXPECT_EQ(server.Dateien.count("www/2026/d2"), 0u);
}

// A channel that plays back fixed server bytes after the INIT.
class Abspieler : public Kanal {
  public:
    explicit Abspieler(std::string antworten) : antworten_(std::move(antworten)) {}
    std::size_t Sendefenster() override { return 1 << 20; }
    Uebertragungsergebnis Senden(std::string_view) override { return {}; }
    Uebertragungsergebnis Empfangen(std::string& puffer, std::chrono::milliseconds) override {
        puffer += antworten_;
        antworten_.clear();
        return {};
    }

  private:
    std::string antworten_;
};

TEST(SitzungProtokoll, ProtokollwidrigeAntwortenBeendenDieVerbindung) {
    // Every case starts with a valid version packet, so the fault lies in what follows.
    const std::string version = VersionPaket(3, {});
    const struct {
        std::string name, bytes, meldung;
    } faelle[] = {
        {"answer to no request", version + StatusPaket(99, 0, ""),
         "eine Antwort passt zu keiner Anfrage."},
        {"oversized packet", version + std::string("\x7f\0\0\0", 4),
         "ein Paket ist zu lang oder leer."},
        {"version twice", version + version, "die Versionsangabe kommt doppelt."},
        {"unknown type", version + Paket(static_cast<Typ>(77), 1).Fertig(),
         "Der Server sendet ein Paket unbekannter Art (77)."},
    };
    for (const auto& f : faelle) {
        Abspieler kanal(f.bytes);
        Sitzung s(kanal, "h", "", 1s);
        // Some faults already end Beginnen; the others only show when the listing reads the next
        // packet. Both paths must give the same protocol error and message prefix.
        Uebertragungsergebnis e = s.Beginnen();
        if (e)
            e = s.Auflisten("");
        EXPECT_EQ(e.Fehler, Uebertragungsfehler::Protokoll) << f.name;
        EXPECT_EQ(e.Beschreibung, "Der Server h antwortet nicht nach dem Protokoll: " + f.meldung)
            << f.name;
    }
}

// A channel that answers the n-th request with the n-th of fixed answers.
class Antwortfolge : public Kanal {
  public:
    explicit Antwortfolge(std::vector<std::string> antworten) : antworten_(std::move(antworten)) {}
    std::size_t Sendefenster() override { return 1 << 20; }
    Uebertragungsergebnis Senden(std::string_view bytes) override {
        gesendet_ += bytes;
        while (const std::optional<std::size_t> n = PaketlaengeImPuffer(gesendet_)) {
            // A length of 0 would erase nothing and the loop would not advance, so it stops there.
            if (*n == 0)
                break;
            gesendet_.erase(0, *n);
            // Requests beyond the list of answers get none.
            if (naechste_ < antworten_.size())
                bereit_ += antworten_[naechste_++];
        }
        return {};
    }
    Uebertragungsergebnis Empfangen(std::string& puffer, std::chrono::milliseconds) override {
        puffer += bereit_;
        bereit_.clear();
        return {};
    }

  private:
    std::vector<std::string> antworten_;
    std::size_t naechste_ = 0;
    std::string gesendet_, bereit_;
};

TEST(SitzungProtokoll, AuflistungVerwirftNamenDieAusDemOrdnerFuehren) {
    Attribute datei;
    datei.Rechte = kArtDatei | 0644;
    datei.Groesse = 3;
    // The answers go in order: the version, a handle for request 1 (the folder open) and one name
    // batch for request 2. Apart from a.html, every name is one the listing must drop: a parent
    // step, a slash, an embedded NUL, empty, or "..".
    std::vector<std::string> antworten{VersionPaket(3, {}), HandlePaket(1, "d"),
                                       NamePaket(2, {{"a.html", "", datei},
                                                     {"../.x.tfpub-AAAAAAAA", "", datei},
                                                     {"b/c", "", datei},
                                                     {std::string("n\0ul", 4), "", datei},
                                                     {"", "", datei},
                                                     {"..", "", datei}})};
    // The READDIR requests sent ahead meet the end; then CLOSE.
    std::uint32_t id = 3;
    // With request 2, the session has kReaddirVoraus reads on the way. Ids 3 to kReaddirVoraus + 1
    // get end-of-folder status, and the close is id 2 + kReaddirVoraus. With four reads ahead, ids
    // 3, 4 and 5 get EOF and the close is 6.
    for (; id < 2 + kReaddirVoraus; ++id)
        antworten.push_back(StatusPaket(id, 1, "EOF"));
    antworten.push_back(StatusPaket(id, 0, ""));
    Antwortfolge kanal(std::move(antworten));
    Sitzung s(kanal, "h", "", 1s);
    ASSERT_TRUE(s.Beginnen());
    const Auflistung l = s.Auflisten("");
    ASSERT_TRUE(l) << l.Beschreibung;
    ASSERT_EQ(l.Eintraege.size(), 1u);
    EXPECT_EQ(l.Eintraege[0].Name, "a.html");
    EXPECT_EQ(l.Eintraege[0].Groesse, 3u);
}

TEST(SitzungProtokoll, ServerEinerAelterenVersionWirdAbgelehnt) {
    // Only a version packet for version 2; the session must refuse it during Beginnen.
    Abspieler kanal(VersionPaket(2, {}));
    Sitzung s(kanal, "h", "", 1s);
    const Uebertragungsergebnis e = s.Beginnen();
    EXPECT_EQ(e.Fehler, Uebertragungsfehler::Protokoll);
    EXPECT_EQ(e.Beschreibung,
              "Der Server h antwortet nicht nach dem Protokoll: er spricht nur die Version 2.");
}

} // namespace
} // namespace tf

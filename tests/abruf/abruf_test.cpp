// Fetching a year from a stand-in of the publisher's https server: one table of what the server
// answers, each with its message and the files in the System folder afterwards; the terms; the
// command line.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "core/publish/abruf.h"
#include "tests/import/vorlagen.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/herausgeberserver.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using tf::testserver::Herausgeberserver;
using tf::testserver::Testzertifikate;

// The name the import gives the 2027 file in the System folder; only successful fetches leave it
// there, and the expected folder listings are built from it.
constexpr const char* kDatei2027 = "Tägliche Losungen 2027 00.wwo";

// The publisher's ZIP of a year made of our own sentences.
std::string JahresZip(int jahr) {
    // One XML entry named after the year, packed as a ZIP; the server's 2027 and 2028 files are
    // both built from year 2027.
    return ZipErzeugen({{"Losung_" + std::to_string(jahr) + "_XML.xml",
                         XmlErzeugen(JahrErzeugen(jahr))}});
}

std::string Ersetzt(std::string text, std::string_view was, std::string_view durch) {
    for (std::size_t p = text.find(was); p != std::string::npos; p = text.find(was, p + durch.size()))
        text.replace(p, was.size(), durch);
    return text;
}

// The names in a folder.
std::vector<std::string> Dateien(const fs::path& ordner) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen.push_back(e.path().filename().string());
    // directory_iterator yields no fixed order, so sorting makes the listing comparable with the
    // expected vectors.
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A home of the test: the configuration folder, a System folder, and the stand-in server with
// the files of the years 2027 (a good year), 2028 (holding 2027), 2030 (too large) and 2031
// (large, served slowly).
class Herausgeberumgebung {
  public:
    // No 2029 file is placed, which gives the NichtBereit case. The 2028 file holds year 2027, so
    // the import can refuse it as a foreign year.
    explicit Herausgeberumgebung(std::shared_ptr<const Testzertifikate> zertifikate)
        : server(std::move(zertifikate)),
          orte(ProfilorteUnter(heim.Pfad() / "konfiguration", heim.Pfad())),
          system(heim.Pfad() / "System") {
        // Dateien lists this folder in every test, and directory_iterator throws on a missing
        // folder.
        fs::create_directories(system);
        server.Ablegen("Losung_2027_XML.zip", JahresZip(2027));
        server.Ablegen("Losung_2028_XML.zip", JahresZip(2027));
        server.GrosseDateiAblegen("Losung_2030_XML.zip", kImportHoechstgroesse + 1);
        // 2u << 20 is 2,097,152 bytes, enough that progress calls can report received bytes before
        // the body is complete. AbrufAbbruch expects this as the total.
        server.GrosseDateiAblegen("Losung_2031_XML.zip", 2u << 20);
    }

    // Herausgeber.conf with the template below `weg` on the server and the test CA.
    void Einrichten(const std::string& weg, bool angenommen = true) {
        Herausgeberangaben a;
        // The template joins the server URL, `weg` and the file pattern. Each result's Adresse is
        // checked against the same string with the year filled in.
        a.Adresse = server.Url() + weg + "Losung_{JAHR}_XML.zip";
        // Without this CA path the test server's certificate is not trusted, as AbrufZertifikat
        // shows.
        a.Zertifizierungsstelle = server.Zertifikate().Zertifizierungsstelle().string();
        // With angenommen false both terms fields stay empty, and the fetch then stops at
        // BedingungenOffen without asking the server.
        if (angenommen) {
            a.BedingungenAngenommen = "2026-12-01";
            a.BedingungenAdresse = BedingungenAdresse();
        }
        fs::create_directories(orte.Ordner);
        ASSERT_TRUE(DateiAnlegen(HerausgeberdateiPfad(orte), HerausgeberText(a)));
    }

    // The "address:port" that the messages name; it replaces "{HOST}" in the expected texts.
    std::string Host() const { return server.Adresse() + ":" + std::to_string(server.Port()); }

    // Declared first, so it is built before the constructor's initialisers use heim.Pfad(), and it
    // is destroyed last, after the server.
    TempOrdner heim;
    Herausgeberserver server;
    Profilorte orte;
    fs::path system;
};

std::shared_ptr<const Testzertifikate> GemeinsameZertifikate() {
    // Built on the first call and shared by every environment in the process.
    static const auto z = std::make_shared<const Testzertifikate>();
    return z;
}

// What the progress callback does to the server: nothing, Abstuerzen so the connection breaks
// mid-body, or Anhalten so no byte arrives until Stillstandsfrist runs out.
enum class Eingriff { Keiner, Abstuerzen, Anhalten };

struct Fall {
    const char* name;
    const char* weg; // below the server's "/", before "Losung_{JAHR}_XML.zip"
    int jahr;
    Eingriff eingriff; // done to the server once the first bytes of the body arrived
    Abruffehler fehler;
    const char* meldung; // the first line; "{HOST}" is the server's "address:port"
    std::vector<std::string> dateien; // in the System folder afterwards
};

// NichtBereit asks for 2029, which the server does not hold. Both "langsam/" cases fetch the 2 MiB
// year 2031, so the body is still arriving when the callback acts. Of the two redirects, only the
// one that stays on https succeeds.
const Fall kFaelle[] = {
    {"Gefunden", "", 2027, Eingriff::Keiner, Abruffehler::Keiner, "", {kDatei2027}},
    {"NichtBereit", "", 2029, Eingriff::Keiner, Abruffehler::NichtBereit,
     "Die Losungen 2029 stehen beim Herausgeber noch nicht bereit.", {}},
    {"KeinZip", "seite/", 2027, Eingriff::Keiner, Abruffehler::KeinZip,
     "Unter https://{HOST}/seite/Losung_2027_XML.zip liegt eine Webseite, keine ZIP-Datei mit "
     "den Losungen; vielleicht hat der Herausgeber die Adresse geändert.",
     {}},
    {"ZuGross", "", 2030, Eingriff::Keiner, Abruffehler::ZuGross,
     "Die Datei unter https://{HOST}/Losung_2030_XML.zip ist größer als 20 MB; so groß ist kein "
     "Jahrgang der Losungen. Sie wurde nicht geladen.",
     {}},
    {"Abgeschnitten", "langsam/", 2031, Eingriff::Abstuerzen, Abruffehler::Verbindung,
     "Die Verbindung zu {HOST} ist beim Herunterladen der Losungen 2031 abgebrochen.", {}},
    {"NachHttpUmgeleitet", "nach-http/", 2027, Eingriff::Keiner, Abruffehler::Umleitung,
     "{HOST} leitet beim Herunterladen der Losungen 2027 auf eine unverschlüsselte Adresse um; "
     "die Losungen werden nur über https geladen.",
     {}},
    {"NachHttpsUmgeleitet", "nach-https/", 2027, Eingriff::Keiner, Abruffehler::Keiner, "",
     {kDatei2027}},
    {"Stillstand", "langsam/", 2031, Eingriff::Anhalten, Abruffehler::Zeitueberschreitung,
     "Zeitüberschreitung beim Herunterladen der Losungen 2031: {HOST} antwortet seit 1 s nicht.",
     {}},
};

class Abruf : public ::testing::TestWithParam<Fall> {};

TEST_P(Abruf, EndetMitSeinerMeldungUndDenRichtigenDateien) {
    const Fall& f = GetParam();
    // A fresh folder and server for each case; only the certificates are shared.
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten(f.weg);
    Abrufauftrag auftrag;
    auftrag.Jahr = f.jahr;
    auftrag.Systemordner = u.system;
    // One second of silence ends the Stillstand case, which is why its expected message says "seit
    // 1 s".
    auftrag.Stillstandsfrist = std::chrono::seconds(1);
    auftrag.Gesamtfrist = std::chrono::seconds(60);
    bool eingegriffen = false;
    std::uint64_t zuletzt = 0;
    // Records the last received count in every case. It intervenes only when the case asks for it,
    // only once, and only after body bytes arrived (empfangen above 0); the expected total is
    // ignored.
    auftrag.Fortschritt = [&](std::uint64_t empfangen, std::uint64_t) {
        zuletzt = empfangen;
        if (eingegriffen || empfangen == 0 || f.eingriff == Eingriff::Keiner)
            return;
        eingegriffen = true;
        if (f.eingriff == Eingriff::Abstuerzen)
            u.server.Abstuerzen();
        else
            u.server.Anhalten();
    };
    const Abrufergebnis e = JahrgangAbrufen(u.orte, auftrag);
    // Resumes a server halted by the Stillstand case once the fetch has returned; it is called for
    // every case.
    u.server.Fortsetzen();

    EXPECT_EQ(e.Fehler, f.fehler) << e.Beschreibung;
    EXPECT_EQ(e.Adresse, u.server.Url() + f.weg + "Losung_" + std::to_string(f.jahr) + "_XML.zip");
    if (f.fehler == Abruffehler::Keiner) {
        EXPECT_EQ(e.Import.Jahr, 2027);
        EXPECT_EQ(e.Import.Tage, 365);
        EXPECT_EQ(e.Import.Datei, u.system / kDatei2027);
        EXPECT_GT(zuletzt, 0u); // progress was reported
    } else {
        // Everything before the first newline; when there is none, find gives npos and substr
        // takes the whole text.
        const std::string erste = e.Beschreibung.substr(0, e.Beschreibung.find('\n'));
        // With {HOST} replaced, the first line must begin with the expected sentence; anything
        // after it on that line is not checked.
        EXPECT_EQ(erste.substr(0, std::string(Ersetzt(f.meldung, "{HOST}", u.Host())).size()),
                  Ersetzt(f.meldung, "{HOST}", u.Host()))
            << e.Beschreibung;
        // Every failure names the manual way.
        EXPECT_NE(e.Beschreibung.find("Von Hand geht es so: die Datei auf " + DownloadSeite() +
                                      " herunterladen und mit „tagesfunke import DATEI“ einlesen"),
                  std::string::npos)
            << e.Beschreibung;
    }
    // Guards against a case passing without its intervention. That happens when no progress call
    // reported bytes before the body was complete.
    if (f.eingriff != Eingriff::Keiner)
        EXPECT_TRUE(eingegriffen) << "the body came in one piece";
    // Failed cases must leave nothing in the System folder, not even a partial download; successes
    // leave only the year file.
    EXPECT_EQ(Dateien(u.system), f.dateien);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Abruf, ::testing::ValuesIn(kFaelle),
                         tf::test::NachName());

// The 2028 file holds year 2027, so the download works but the import refuses it as FremdesJahr.
// The fetch reports Import and keeps no file.
TEST(AbrufFremdesJahr, NenntDasJahrDerDatei) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten("");
    Abrufauftrag auftrag;
    auftrag.Jahr = 2028;
    auftrag.Systemordner = u.system;
    const Abrufergebnis e = JahrgangAbrufen(u.orte, auftrag);
    EXPECT_EQ(e.Fehler, Abruffehler::Import);
    EXPECT_EQ(e.Import.Fehler, ImportFehler::FremdesJahr) << e.Beschreibung;
    // rfind with start 0 can only match at position 0, which makes it a starts-with check.
    EXPECT_EQ(e.Beschreibung.rfind("Die heruntergeladene Datei wird nicht übernommen: ", 0), 0u)
        << e.Beschreibung;
    EXPECT_TRUE(Dateien(u.system).empty());
}

TEST(AbrufZertifikat, OhneDieZertifizierungsstelleWirdNichtsGeladen) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten("");
    // The system's CAs do not know the test CA.
    Herausgeberangaben a = HerausgeberLesen(u.orte).Angaben;
    // With the CA path cleared, the fetch has only the system's CAs, and they cannot confirm the
    // test server's certificate.
    a.Zertifizierungsstelle.clear();
    ASSERT_TRUE(DateiAnlegen(HerausgeberdateiPfad(u.orte), HerausgeberText(a)));
    Abrufauftrag auftrag;
    auftrag.Jahr = 2027;
    auftrag.Systemordner = u.system;
    const Abrufergebnis e = JahrgangAbrufen(u.orte, auftrag);
    EXPECT_EQ(e.Fehler, Abruffehler::Zertifikat) << e.Beschreibung;
    EXPECT_EQ(e.Beschreibung.substr(0, e.Beschreibung.find('\n')),
              "Dem Server " + u.Host() +
                  " wird nicht vertraut beim Herunterladen der Losungen 2027. Sein Zertifikat "
                  "lässt sich mit den Zertifizierungsstellen des Systems nicht bestätigen; ohne "
                  "gültiges Zertifikat wird nichts geladen.");
    EXPECT_TRUE(Dateien(u.system).empty());
}

// A proxy variable of the environment for one test.
TEST(AbrufProxy, EinProxyOhneVerbindungWirdAlsProxyGenannt) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten("");
    // A port that was free a moment ago: nothing listens there.
    const std::uint16_t frei = tf::testserver::FreierPort({u.server.Adresse()});
    Umgebungsvariable proxy("https_proxy", "http://127.0.0.1:" + std::to_string(frei));
    Umgebungsvariable keiner("no_proxy", "");
    Umgebungsvariable keiner2("NO_PROXY", "");
    Abrufauftrag auftrag;
    auftrag.Jahr = 2027;
    auftrag.Systemordner = u.system;
    const Abrufergebnis e = JahrgangAbrufen(u.orte, auftrag);
    EXPECT_EQ(e.Fehler, Abruffehler::Proxy) << e.Beschreibung;
    EXPECT_EQ(e.Beschreibung.substr(0, e.Beschreibung.find('\n')),
              "Der Proxy-Server (https_proxy) nimmt keine Verbindung an. Prüfen Sie die Angaben "
              "https_proxy und no_proxy.");
    // no_proxy naming the host: the same fetch goes direct.
    Umgebungsvariable ausnahme("no_proxy", "localhost, 127.0.0.1");
    // With no_proxy listing the server's host, the same request connects directly and succeeds.
    EXPECT_TRUE(JahrgangAbrufen(u.orte, auftrag));
}

TEST(AbrufAbbruch, EinAbgebrochenerDownloadHinterlaesstKeineDatei) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten("langsam/");
    std::atomic<bool> abbrechen{false};
    Abrufauftrag auftrag;
    auftrag.Jahr = 2031;
    auftrag.Systemordner = u.system;
    // The callback below raises this flag once bytes arrived, and the fetch then ends with
    // Abgebrochen.
    auftrag.Abbrechen = &abbrechen;
    auftrag.Fortschritt = [&](std::uint64_t empfangen, std::uint64_t erwartet) {
        EXPECT_EQ(erwartet, 2u << 20);
        if (empfangen > 0)
            abbrechen = true;
    };
    const Abrufergebnis e = JahrgangAbrufen(u.orte, auftrag);
    EXPECT_EQ(e.Fehler, Abruffehler::Abgebrochen);
    EXPECT_EQ(e.Beschreibung, "Das Herunterladen der Losungen 2031 wurde abgebrochen.");
    EXPECT_TRUE(Dateien(u.system).empty());
}

TEST(AbrufBedingungen, OhneAnnahmeWirdNichtsGefragtUndMitAnnahmeVermerkt) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten("", false);
    Abrufauftrag auftrag;
    auftrag.Jahr = 2027;
    auftrag.Systemordner = u.system;
    // A fixed date, so the acceptance date written to Herausgeber.conf can be compared exactly.
    auftrag.Heute = "2026-12-14";

    const Abrufergebnis offen = JahrgangAbrufen(u.orte, auftrag);
    EXPECT_EQ(offen.Fehler, Abruffehler::BedingungenOffen);
    EXPECT_EQ(offen.Beschreibung, BedingungenText());
    EXPECT_NE(offen.Beschreibung.find(BedingungenAdresse()), std::string::npos);
    EXPECT_EQ(u.server.Zugriffe(), ""); // the publisher was not asked
    EXPECT_TRUE(Dateien(u.system).empty());

    // Accepting on this call lets the fetch proceed. It records the date and the terms address and
    // keeps the address template set by Einrichten.
    auftrag.BedingungenAnnehmen = true;
    ASSERT_TRUE(JahrgangAbrufen(u.orte, auftrag));
    const Herausgeberdatei d = HerausgeberLesen(u.orte);
    EXPECT_EQ(d.Angaben.BedingungenAngenommen, "2026-12-14");
    EXPECT_EQ(d.Angaben.BedingungenAdresse, BedingungenAdresse());
    EXPECT_EQ(d.Angaben.Adresse, u.server.Url() + "Losung_{JAHR}_XML.zip"); // kept

    // With the year file gone and a later date, the third fetch succeeds on the stored acceptance
    // alone, and the stored date is not replaced.
    fs::remove(u.system / kDatei2027);
    auftrag.BedingungenAnnehmen = false;
    auftrag.Heute = "2026-12-20";
    ASSERT_TRUE(JahrgangAbrufen(u.orte, auftrag));
    EXPECT_EQ(HerausgeberLesen(u.orte).Angaben.BedingungenAngenommen, "2026-12-14");
    EXPECT_EQ(Dateien(u.system), std::vector<std::string>{kDatei2027});
}

// ---- the command line ----

// `tagesfunke fetch ...` with the home of `u` as its configuration.
Ausgabe Fetch(const Herausgeberumgebung& u, const std::string& argumente) {
    // The proxy variables are removed so the runner's environment cannot route the fetch through a
    // proxy. HOME and XDG_CONFIG_HOME point into the test home, so the command reads the
    // Herausgeber.conf written through u.orte.
    return ProzessAusfuehren("env -u https_proxy -u HTTPS_PROXY -u all_proxy -u ALL_PROXY HOME=" +
                             ShellWort(u.heim.Pfad().string()) +
                             " XDG_CONFIG_HOME=" + ShellWort((u.heim.Pfad() / "konfiguration").string()) +
                             " " + TagesfunkeBefehl(u.heim.Pfad(), u.heim.Pfad() / "Internet", "fetch " + argumente));
}

TEST(BefehlFetch, VerlangtDieBedingungenNimmtSieMitOptionAnUndDanachOhne) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    u.Einrichten("", false);

    const Ausgabe offen = Fetch(u, "2027");
    EXPECT_EQ(offen.Code, 1) << offen.Fehler;
    EXPECT_EQ(offen.Fehler, BedingungenText() + "\n");
    EXPECT_TRUE(Dateien(u.system).empty());

    const Ausgabe angenommen = Fetch(u, "2027 --accept-terms");
    EXPECT_EQ(angenommen.Code, 0) << angenommen.Fehler;
    EXPECT_EQ(angenommen.Aus, "Jahrgang 2027 vom Herausgeber geladen und importiert (365 Tage): " +
                                  (u.system / kDatei2027).string() + "\n");
    const Herausgeberdatei d = HerausgeberLesen(u.orte);
    EXPECT_TRUE(d.Angaben.BedingungenAkzeptiert());
    // The date is the real day of the run, so only its JJJJ-MM-TT length of 10 is checked.
    EXPECT_EQ(d.Angaben.BedingungenAngenommen.size(), 10u);
    EXPECT_EQ(d.Angaben.BedingungenAdresse, BedingungenAdresse());

    // Once accepted, the option is no longer needed; 2029 then fails with NichtBereit and the 2027
    // file stays.
    const Ausgabe spaeter = Fetch(u, "2029");
    EXPECT_EQ(spaeter.Code, 1);
    EXPECT_EQ(spaeter.Fehler.substr(0, spaeter.Fehler.find('\n')),
              "Die Losungen 2029 stehen beim Herausgeber noch nicht bereit.");
    EXPECT_EQ(Dateien(u.system), std::vector<std::string>{kDatei2027});
}

TEST(BefehlFetch, FalscherAufrufUndFehlerhafteEinstellung) {
    Herausgeberumgebung u(GemeinsameZertifikate());
    // Wrong calls exit 2: no year, a two-digit year, no number, two years, and an option that is
    // only a prefix of --accept-terms.
    for (const char* falsch : {"", "27", "abcd", "2027 2028", "2027 --accept"})
        EXPECT_EQ(Fetch(u, falsch).Code, 2) << falsch;

    fs::create_directories(u.orte.Ordner);
    // An http address in a hand-written file makes even an accepted fetch exit 1 with the parser's
    // line-2 message.
    ASSERT_TRUE(DateiAnlegen(HerausgeberdateiPfad(u.orte),
                             "[Herausgeber]\nadresse = http://h.example.org/{JAHR}.zip\n"));
    const Ausgabe a = Fetch(u, "2027 --accept-terms");
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Fehler.find("Zeile 2: Die Angabe „adresse“ muss eine https-Adresse sein"),
              std::string::npos)
        << a.Fehler;
}

} // namespace
} // namespace tf::publish

/*
 * Tests TagesfunkeErstellen, the run that reads a year's data file from the system folder and
 * fills the year folder. It writes a day page and, if chosen, a print page for each day, the arrow
 * and print pictures, the frameset script and the calendar, plus heute.html above the year folder
 * and, when asked, the modern edition. The Lauf fixture builds temporary program, system and data
 * folders, copies the installation files and writes a data file from known day texts.
 * Laufbegleitung callbacks show the order of Begonnen, Fortschritt and TagOhneText, and
 * Erstellungsergebnis carries the reason, message, day lists and failed files.
 */
#include "core/generator/lauf.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <utility>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/generator/fragmente.h"
#include "core/generator/tagesangaben.h"
#include "core/generator/tagesseite.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Text of day n: n goes into the first and fifth fields so each page differs, and the umlauts and
// the ampersand exercise the encoder.
Tagestext TextZumTag(int n) {
    return Tagestext{"Tag " + std::to_string(n) + " spricht:",
                     " Fürchte dich nicht & zage nicht.",
                     "Jesaja 41,10",
                     "",
                     "Größe " + std::to_string(n),
                     "Römer 8,28"};
}

class Lauf : public ::testing::Test {
  protected:
    // Each test gets its own folders. Datenordner is created here, but the year folder is left for
    // the run to create.
    void SetUp() override {
        ab_.Programmordner = tmp_.Pfad();
        ab_.Systemordner = tmp_.Pfad() / "System";
        ab_.Datenordner = tmp_.Pfad() / "Daten" / "losung";
        fs::create_directories(ab_.Datenordner);
        test::InstallationsdateienKopieren(ab_.Systemordner);
        stil_ = StandardEinstellung();
    }

    // A data file whose day n holds TextZumTag(n); `ersetzen` puts raw records in place.
    void Datendatei(int jahr, int tage, const std::map<int, std::string>& ersetzen = {}) {
        std::vector<std::string> saetze;
        for (int n = 1; n <= tage; ++n) {
            const auto it = ersetzen.find(n);
            saetze.push_back(it != ersetzen.end() ? it->second
                                                  : TagesdatensatzErzeugen(TextZumTag(n)));
        }
        // The bytes are kept in datei_ so a test can alter them and write the file again.
        datei_ = DatendateiErzeugen(jahr, saetze);
        ASSERT_TRUE(DateiErsetzen(ab_.Systemordner / DatendateiName(std::to_string(jahr)), datei_));
    }

    fs::path Jg(std::string_view jahr) const { return ab_.Datenordner / std::string(jahr); }
    // A run of `jahr` (empty: no year chosen) in the fixture's style and folders.
    Erstellungsauftrag Auftrag(std::string_view jahr, bool modern = false) const {
        // Only the classic edition is requested unless modern is true.
        Erstellungsauftrag a{ab_, stil_, Jahr::AusText(jahr)};
        a.Ausgaben.Setzen(Ausgabe::Modern, modern);
        return a;
    }

    // Counts the regular files below a folder. An error stops the count, so a missing folder gives
    // 0 instead of throwing.
    std::size_t Dateien(const fs::path& ordner) const {
        std::size_t n = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(ordner, ec), e; !ec && it != e; it.increment(ec))
            if (it->is_regular_file())
                ++n;
        return n;
    }

    test::TempOrdner tmp_;
    Arbeitsbereich ab_;
    Einstellung stil_;
    std::string datei_;
};

TEST_F(Lauf, SchreibtDenJahrgang) {
    Datendatei(2005, 365);
    stil_.Druckformat = 1;
    std::vector<int> fortschritt;
    Laufbegleitung begleitung;
    // For a 365-day year the run reports 366 as the maximum, with one value per day.
    begleitung.Fortschritt = [&](int wert, int maximum) {
        EXPECT_EQ(maximum, 366);
        fortschritt.push_back(wert);
    };
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005"), begleitung);
    ASSERT_EQ(r.Fehler, Laufgrund::Keiner) << r.Beschreibung;
    EXPECT_EQ(r.Beschreibung, "");
    EXPECT_EQ(r.Jahrgangsordner, Jg("2005"));
    // One progress call per day, the last with value 365.
    EXPECT_EQ(fortschritt.size(), 365u);
    EXPECT_EQ(fortschritt.back(), 365);

    // 365 day pages, 365 print pages, calendar, four arrows and the print icon.
    EXPECT_EQ(Dateien(Jg("2005")), 365u * 2 + 1 + 5);
    EXPECT_TRUE(fs::exists(Jg("2005") / "1231.html"));
    EXPECT_TRUE(fs::exists(Jg("2005") / "d0101.html"));
    EXPECT_TRUE(fs::exists(Jg("2005") / "xgoup001.gif"));
    // Only the arrows of the chosen colour 001 are written, and the frameset script only when
    // FramesetNachladen is on.
    EXPECT_FALSE(fs::exists(Jg("2005") / "xgoup009.gif"));
    EXPECT_FALSE(fs::exists(Jg("2005") / "framesetnachladen.js"));
    EXPECT_TRUE(fs::exists(ab_.Datenordner / "heute.html"));
    // Pictures are copied byte for byte from the system folder.
    EXPECT_EQ(test::DateiInhalt(Jg("2005") / "xgoup001.gif"),
              test::DateiInhalt(ab_.Systemordner / "xgoup001.gif"));

    // The written page is the writer's page for the day read back from the file.
    const Seitenfragmente f = SeitenfragmenteErmitteln(stil_, "", "2005");
    // Day 64 is 5 March, since 59 days end February, so 0305.html must equal TagesseiteErstellen
    // for that day with TextZumTag(64).
    const std::string seite = test::DateiInhalt(Jg("2005") / "0305.html");
    EXPECT_EQ(seite,
              TagesseiteErstellen(f, TagesangabenErmitteln("2005", 365, 64), TextZumTag(64)));
    EXPECT_NE(seite.find("Losung und Lehrtext f&uuml;r Samstag, 5. M&auml;rz 2005"),
              std::string::npos);
    EXPECT_NE(seite.find("F&uuml;rchte dich nicht &amp; zage nicht."), std::string::npos);
}

TEST_F(Lauf, SchaltjahrPfeilfarbeUndAlteDateien) {
    Datendatei(2004, 366);
    // Leftovers of an earlier run in another style.
    fs::create_directories(Jg("2004"));
    for (const char* alt : {"xgoup001.gif", "xgdown001.gif", "d0229.html", "framesetnachladen.js",
                            "framesetnachladenx.js", "eigene.html"})
        ASSERT_TRUE(test::DateiAnlegen(Jg("2004") / alt, "alt")) << alt;
    // Pfeilfarbe 9 leaves the 001 arrows stale and Druckformat 0 every print page, so the run
    // removes them together with both frameset scripts. eigene.html, which the run never writes,
    // stays.
    stil_.Pfeilfarbe = 9;
    stil_.Druckformat = 0;
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2004"));
    ASSERT_EQ(r.Fehler, Laufgrund::Keiner) << r.Beschreibung;
    EXPECT_TRUE(fs::exists(Jg("2004") / "0229.html"));
    EXPECT_TRUE(fs::exists(Jg("2004") / "1231.html"));
    for (const char* weg : {"xgoup001.gif", "xgdown001.gif", "d0229.html", "framesetnachladen.js",
                            "framesetnachladenx.js"})
        EXPECT_FALSE(fs::exists(Jg("2004") / weg)) << weg;
    // The print icon is written even with Druckformat 0.
    for (const char* da : {"xgdown009.gif", "xgnext009.gif", "xgoup009.gif", "xgprev009.gif",
                           "xdruckformat.gif", "eigene.html"})
        EXPECT_TRUE(fs::exists(Jg("2004") / da)) << da;
    const std::string kalender = test::DateiInhalt(Jg("2004") / "kalender.html");
    EXPECT_NE(kalender.find("\"0229.html\""), std::string::npos);
}

// Pages of the earlier run show the old arrows until they are replaced, the new pages the
// new ones: the new pictures are there before the first page, the old ones go after the last.
TEST_F(Lauf, NeueBilderZuerstAlteZuletzt) {
    Datendatei(2005, 365);
    stil_.Druckformat = 1;
    // The first run leaves the pictures of colour 001; the second run switches to colour 9 and
    // adds the frameset script.
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    stil_.Pfeilfarbe = 9;
    stil_.FramesetNachladen = 1;
    std::vector<std::string> fehlt;
    // Runs at each day's progress and records any missing old or new picture or script with the
    // day number, so the list shows when it went missing.
    const auto pruefen = [&](int wert, int) {
        for (const char* bild :
             {"xgoup001.gif", "xgprev001.gif", "xgnext001.gif", "xgoup009.gif", "xgprev009.gif",
              "xgnext009.gif", "xdruckformat.gif", "framesetnachladen.js"})
            if (!fs::exists(Jg("2005") / bild))
                fehlt.push_back(std::to_string(wert) + ": " + bild);
    };
    Laufbegleitung begleitung;
    begleitung.Fortschritt = pruefen;
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005"), begleitung));
    EXPECT_EQ(fehlt, std::vector<std::string>{});
    // After the last page, the old arrows are gone and the new ones stay.
    EXPECT_FALSE(fs::exists(Jg("2005") / "xgoup001.gif"));
    EXPECT_TRUE(fs::exists(Jg("2005") / "xgoup009.gif"));
}

TEST_F(Lauf, FramesetSkriptMitStil) {
    Datendatei(2005, 365);
    stil_.FramesetNachladen = 1;
    stil_.Frameset = "../../rahmen.html";
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    EXPECT_EQ(test::DateiInhalt(Jg("2005") / "framesetnachladen.js"),
              "//<--!\r\nif (top.location == self.location) top.location.href = "
              "\"../../rahmen.html\";\r\n//-->\r\n");
}

TEST_F(Lauf, ZweiLaeufeGleicheBaeume) {
    Datendatei(2005, 365);
    stil_.Druckformat = 1;
    stil_.BibLink = 1;
    stil_.SbGrund = 40;
    ab_.Pfadangabe = "/losung/";
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    const auto erster = test::Baum(ab_.Datenordner);
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    EXPECT_EQ(test::Baum(ab_.Datenordner), erster);
    // 737 files: the 736 of the year folder plus heute.html in the data folder.
    EXPECT_EQ(erster.size(), 365u * 2 + 1 + 5 + 1);
}

// Inode and modification time (ns) of every file below a folder, by relative path.
std::map<std::string, std::pair<ino_t, std::int64_t>> Dateistaende(const fs::path& wurzel) {
    // Keys are paths relative to wurzel, the same form test::Baum uses, such as
    // "2005/xgoup001.gif".
    std::map<std::string, std::pair<ino_t, std::int64_t>> staende;
    for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
        struct stat st {};
        // lstat does not follow links, so only files that are regular themselves are counted.
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Seconds times 10^9 plus nanoseconds fits in 64 bits. The pair changes when a file is
        // rewritten in place, through its time, or replaced by a new file, through its inode.
        staende[fs::relative(e.path(), wurzel).string()] = {
            st.st_ino, std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
    }
    return staende;
}

// Sets every file below `wurzel` to an old modification time, so that any rewrite shows.
void AlteZeitSetzen(const fs::path& wurzel) {
    // Access and modification time both get the same fixed past value, so a file written by the
    // next run gets a different time.
    const timespec alt[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
        if (e.is_regular_file()) {
            ASSERT_EQ(::utimensat(AT_FDCWD, e.path().c_str(), alt, 0), 0) << e.path();
        }
    }
}

TEST_F(Lauf, UnveraenderterStilSchreibtNichts) {
    Datendatei(2005, 365);
    // The chained assignment turns on print pages, Bible links and the frameset script together.
    stil_.Druckformat = stil_.BibLink = stil_.FramesetNachladen = 1;
    Erstellungsauftrag auftrag = Auftrag("2005");
    auftrag.Ausgaben.Setzen(Ausgabe::Modern, true);
    ASSERT_TRUE(TagesfunkeErstellen(auftrag));
    const auto baum = test::Baum(ab_.Datenordner);
    AlteZeitSetzen(ab_.Datenordner);
    const auto staende = Dateistaende(ab_.Datenordner);

    ASSERT_TRUE(TagesfunkeErstellen(auftrag));
    // Same inode and time for every file: the second run found everything up to date and wrote
    // nothing.
    EXPECT_EQ(Dateistaende(ab_.Datenordner), staende);
    // Nothing of the run depends on the clock: the same bytes again.
    EXPECT_EQ(test::Baum(ab_.Datenordner), baum);
    // The classic edition alone leaves the modern one as it is, too.
    auftrag.Ausgaben.Setzen(Ausgabe::Modern, false);
    ASSERT_TRUE(TagesfunkeErstellen(auftrag));
    // Dropping the modern edition from the request neither rewrites nor removes its files.
    EXPECT_EQ(Dateistaende(ab_.Datenordner), staende);
}

// A year folder that links to a folder elsewhere is written through the link: the stale
// print page there goes, and a second run leaves every file as it is.
TEST_F(Lauf, JahrgangsordnerAlsVerweis) {
    Datendatei(2005, 365);
    const fs::path echt = tmp_.Pfad() / "woanders";
    fs::create_directories(echt);
    ASSERT_TRUE(test::DateiAnlegen(echt / "d0101.html", "alt"));
    ASSERT_TRUE(test::DateiAnlegen(echt / "0102.html", "alt"));
    // The year folder becomes a link to echt, so the run must write into echt and keep the link
    // itself.
    fs::create_directory_symlink(echt, Jg("2005"));
    stil_.Druckformat = 0;
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    EXPECT_TRUE(fs::is_symlink(Jg("2005")));
    EXPECT_FALSE(fs::exists(echt / "d0101.html"));
    EXPECT_NE(test::DateiInhalt(echt / "0102.html"), "alt");
    // 365 day pages, five pictures and the calendar; the old print page was removed because
    // Druckformat is 0.
    EXPECT_EQ(Dateien(echt), 365u + 5 + 1);

    // A second run through the link must leave every file in echt untouched.
    AlteZeitSetzen(echt);
    const auto staende = Dateistaende(echt);
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    EXPECT_EQ(Dateistaende(echt), staende);
}

TEST_F(Lauf, GeaenderterStilErsetztNurGeaenderteDateien) {
    Datendatei(2005, 365);
    Erstellungsauftrag auftrag = Auftrag("2005");
    auftrag.Ausgaben.Setzen(Ausgabe::Modern, true);
    ASSERT_TRUE(TagesfunkeErstellen(auftrag));
    const auto vorher = test::Baum(ab_.Datenordner);
    AlteZeitSetzen(ab_.Datenordner);
    const auto staendeVorher = Dateistaende(ab_.Datenordner);

    // x % 140 + 1 lies between 1 and 140 and differs from any non-negative old value, for example
    // 140 gives 1 and 5 gives 6, so the style really changes.
    auftrag.Stil.Titel1Farbe = static_cast<std::int16_t>(stil_.Titel1Farbe % 140 + 1);
    ASSERT_TRUE(TagesfunkeErstellen(auftrag));
    const auto nachher = test::Baum(ab_.Datenordner);
    const auto staendeNachher = Dateistaende(ab_.Datenordner);
    ASSERT_EQ(staendeNachher.size(), staendeVorher.size());
    std::size_t ersetzt = 0;
    for (const auto& [name, stand] : staendeNachher) {
        // A file must have a new inode or time exactly when its bytes changed, so unchanged files
        // are not rewritten.
        const bool geaendert = nachher.at(name) != vorher.at(name);
        EXPECT_EQ(stand != staendeVorher.at(name), geaendert) << name;
        ersetzt += geaendert;
    }
    // The day pages changed, the pictures and heute.html did not.
    EXPECT_GE(ersetzt, 365u);
    // These files do not depend on Titel1Farbe, so their inode and time stay.
    for (const char* gleich : {"2005/xgoup001.gif", "heute.html", "modern/2005/losung.js",
                               "modern/2005/losungen-2005.ics"})
        EXPECT_EQ(staendeNachher.at(gleich), staendeVorher.at(gleich)) << gleich;
}

TEST_F(Lauf, ModerneAusgabeNebenDerKlassischenUnveraendert) {
    // Day 3 has too short a text.
    Datendatei(2005, 365, {{3, TagesdatensatzErzeugen(Tagestext{"", "kurz", "", "", "", ""})}});
    stil_.Druckformat = stil_.BibLink = 1;
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    const auto klassisch = test::Baum(ab_.Datenordner);

    // The data folder is emptied so the second run starts without the classic files of the first
    // one.
    fs::remove_all(ab_.Datenordner);
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005", true));
    ASSERT_EQ(r.Fehler, Laufgrund::Keiner) << r.Beschreibung;
    // Day 3 is reported as without text in the modern run too, and the modern folder is listed as
    // a further output.
    EXPECT_EQ(r.TageOhneText, std::vector<int>{3});
    const fs::path modern = ab_.Datenordner / "modern" / "2005";
    EXPECT_EQ(r.WeitereAusgaben, std::vector<fs::path>{modern});

    // The classic edition is the same, byte for byte.
    auto beide = test::Baum(ab_.Datenordner);
    // Removing the modern/ entries leaves what the classic edition wrote, for comparison with the
    // first run.
    std::erase_if(beide, [](const auto& e) { return e.first.starts_with("modern/"); });
    EXPECT_EQ(beide, klassisch);

    // The modern edition: the day pages of the days with text and six more files; what the
    // run read from the data file reaches the writers.
    EXPECT_EQ(Dateien(modern), 364u + 6);
    // Day 3 has no text, so it has no page: 364 day pages plus six more files.
    EXPECT_FALSE(fs::exists(modern / "0103.html"));
    for (const char* datei : {"index.html", "heute.html", "stil.css", "losung.js",
                              "losungen-2005.json", "losungen-2005.ics"})
        EXPECT_TRUE(fs::exists(modern / datei)) << datei;
    const std::string seite = test::DateiInhalt(modern / "0305.html");
    EXPECT_NE(seite.find("<time datetime=\"2005-03-05\">Samstag, 5. März 2005</time>"),
              std::string::npos);
    EXPECT_NE(seite.find("<span class=\"einleitung\">Tag 64 spricht:</span>"), std::string::npos);
    EXPECT_NE(seite.find("Fürchte dich nicht &amp; zage nicht."), std::string::npos);
    // The next link of 0102.html skips day 3 and points to 0104.html.
    EXPECT_NE(test::DateiInhalt(modern / "0102.html").find("href=\"0104.html\" rel=\"next\""),
              std::string::npos);
    // The JSON file leaves out the day without text.
    EXPECT_EQ(test::DateiInhalt(modern / "losungen-2005.json").find("\"2005-01-03\""),
              std::string::npos);
}

TEST_F(Lauf, ModerneDateienDieFehlschlagenZaehlen) {
    Datendatei(2005, 365);
    // A file stands where the modern folder should be, so every modern file fails: 365 pages plus
    // six, the first being stil.css. The classic edition is still written.
    ASSERT_TRUE(test::DateiAnlegen(ab_.Datenordner / "modern", "kein Ordner"));
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005", true));
    EXPECT_EQ(r.Fehler, Laufgrund::Unvollstaendig);
    EXPECT_EQ(r.FehlgeschlageneDateien, 365 + 6);
    EXPECT_EQ(r.ErsteFehlerhafteDatei, ab_.Datenordner / "modern" / "2005" / "stil.css");
    EXPECT_TRUE(fs::exists(Jg("2005") / "1231.html"));
    EXPECT_TRUE(fs::exists(Jg("2005") / "kalender.html"));
}

// One refused run: a change to the style, the year text, the day count of the data file, and the
// expected message and reason.
struct Vorbedingungsfall {
    const char* name;
    std::function<void(Einstellung&)> stil;
    std::string jahr;
    int tageInDatei; // 0: no data file
    std::string meldung;
    Laufgrund grund;
};

// Prints only the case name in test output.
void PrintTo(const Vorbedingungsfall& f, std::ostream* os) {
    *os << f.name;
}

// Derives from the Lauf fixture, so each case gets fresh folders.
class Vorbedingungen : public Lauf, public ::testing::WithParamInterface<Vorbedingungsfall> {};

TEST_P(Vorbedingungen, VerweigertOhneZuSchreiben) {
    const Vorbedingungsfall& fall = GetParam();
    if (fall.tageInDatei > 0)
        Datendatei(2005, fall.tageInDatei);
    // A negative count writes a data file that holds no days at all.
    if (fall.tageInDatei < 0)
        Datendatei(2005, 0);
    fall.stil(stil_);
    bool begonnen = false;
    Laufbegleitung begleitung;
    begleitung.Begonnen = [&](int) { begonnen = true; };
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag(fall.jahr), begleitung);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Fehler, fall.grund);
    EXPECT_EQ(r.Beschreibung, fall.meldung);
    EXPECT_FALSE(begonnen); // no preset is recorded
    EXPECT_EQ(Dateien(ab_.Datenordner), 0u);
}

// The message names the data file under the fixed [Programmpfad] placeholder with backslashes, not
// the real temporary folder.
const std::string kDatenMeldung2005 =
    "[Programmpfad]\\System\\Tägliche Losungen 2005 00.wwo\r\n"
    "Die Datendatei für die Losungen ist nicht vorhanden oder beschädigt!\r\n\r\n"
    "Die Tagesfunke konnten nicht erstellt werden.";

INSTANTIATE_TEST_SUITE_P(
    Faelle, Vorbedingungen,
    ::testing::Values(
        Vorbedingungsfall{"FramesetVorStartseite",
                          [](Einstellung& e) {
                              // Both options are on and both names blank, and the frameset message
                              // is expected, so that check comes first. A name of blanks counts as
                              // none.
                              e.FramesetNachladen = 1;
                              e.Frameset = "  ";
                              e.StartseiteLink = 1;
                              e.Startseite = "";
                          },
                          "2005", 365,
                          "Sie haben die Funktion 'Mein Frameset ggf. nachladen' aktiviert, aber "
                          "keinen Dateinamen eingegeben!",
                          Laufgrund::FramesetFehlt},
        Vorbedingungsfall{"Startseite",
                          [](Einstellung& e) {
                              e.StartseiteLink = 1;
                              e.Startseite = " ";
                          },
                          "2005", 365,
                          "Sie haben die Funktion 'Hyperlink zu meiner Startseite einrichten' "
                          "aktiviert, aber keinen Dateinamen eingegeben!",
                          Laufgrund::StartseiteFehlt},
        Vorbedingungsfall{"KeinJahr", [](Einstellung&) {}, "", 365,
                          "Sie müssen in der Liste erst das Jahr auswählen, für das die Tagesfunke "
                          "erstellt werden sollen!",
                          Laufgrund::KeinJahr},
        Vorbedingungsfall{"KeineDatendatei", [](Einstellung&) {}, "2005", 0, kDatenMeldung2005,
                          Laufgrund::Datendatei},
        Vorbedingungsfall{"MehrTageAlsDasJahrHat", [](Einstellung&) {}, "2005", 366,
                          kDatenMeldung2005, Laufgrund::Datendatei},
        Vorbedingungsfall{"KeinTag", [](Einstellung&) {}, "2005", -1, kDatenMeldung2005,
                          Laufgrund::Datendatei}),
    tf::test::NachName());

// "Begonnen" comes once, after the preconditions and before anything is written, with the
// day count: the moment the callers record the run as a preset.
TEST_F(Lauf, BegonnenVorDemErstenSchreiben) {
    Datendatei(2005, 365);
    std::vector<std::string> ereignisse;
    Laufbegleitung begleitung;
    begleitung.Begonnen = [&](int tage) {
        ereignisse.push_back("B" + std::to_string(tage));
        // When Begonnen runs, the data folder still holds no file.
        EXPECT_EQ(Dateien(ab_.Datenordner), 0u);
    };
    begleitung.Fortschritt = [&](int wert, int) {
        if (wert == 1)
            ereignisse.push_back("F1");
    };
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005"), begleitung));
    // Begonnen comes once, with 365, before the first progress report.
    EXPECT_EQ(ereignisse, (std::vector<std::string>{"B365", "F1"}));
}

TEST_F(Lauf, TageOhneTextWerdenGemeldet) {
    const std::string kurz = "{\\rtf1\\ansi kurz\\par}";
    const std::string ohneUmbruch = "{\\rtf1\\ansi Ein langer Text ganz ohne jeden Zeilenumbruch}";
    // Days 3 and 40 are too short and count as without text. Day 41 has a long text with no line
    // break and counts as unsplittable.
    Datendatei(2005, 365, {{3, kurz}, {40, kurz}, {41, ohneUmbruch}});
    ASSERT_TRUE(fs::create_directories(Jg("2005")));
    ASSERT_TRUE(test::DateiAnlegen(Jg("2005") / "0103.html", "alt"));
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005"));
    ASSERT_EQ(r.Fehler, Laufgrund::Keiner) << r.Beschreibung;
    // Both lists hold day numbers in ascending order.
    EXPECT_EQ(r.TageOhneText, (std::vector<int>{3, 40}));
    EXPECT_EQ(r.TageUnteilbar, (std::vector<int>{41}));
    // Nothing written or deleted for those days.
    EXPECT_EQ(test::DateiInhalt(Jg("2005") / "0103.html"), "alt");
    // Day 40 is 9 February (40 − 31) and day 41 is 10 February, so neither page is written, while
    // day 42, 0211.html, is.
    EXPECT_FALSE(fs::exists(Jg("2005") / "0209.html"));
    EXPECT_FALSE(fs::exists(Jg("2005") / "0210.html"));
    EXPECT_TRUE(fs::exists(Jg("2005") / "0211.html"));
}

// The window shows one box per day without text while the run waits: each report comes
// right after that day's progress and before the next day's.
TEST_F(Lauf, TagOhneTextWirdImLaufGemeldet) {
    const std::string kurz = "{\\rtf1\\ansi kurz\\par}";
    Datendatei(2005, 365, {{3, kurz}, {365, kurz}});
    std::vector<std::string> ereignisse;
    Laufbegleitung begleitung;
    begleitung.Fortschritt = [&](int wert, int) {
        // Only the first four and last two days are recorded, to keep the expected list short.
        if (wert <= 4 || wert >= 364)
            ereignisse.push_back("F" + std::to_string(wert));
    };
    begleitung.TagOhneText = [&](int tag) { ereignisse.push_back("O" + std::to_string(tag)); };
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005"), begleitung);
    ASSERT_EQ(r.Fehler, Laufgrund::Keiner) << r.Beschreibung;
    // Each O entry follows its own day's F entry and comes before the next day's, and O365 comes
    // last, after F365.
    EXPECT_EQ(ereignisse,
              (std::vector<std::string>{"F1", "F2", "F3", "O3", "F4", "F364", "F365", "O365"}));
}

TEST_F(Lauf, UnlesbarerTagBeendetDenLauf) {
    Datendatei(2005, 365);
    // Day 10's index entry gets the record length 0.
    for (int k = 0; k < 4; ++k)
        datei_[99 + 8 * 9 + 4 + k] = 0;
    // The altered bytes are written back over the data file before the run.
    ASSERT_TRUE(DateiErsetzen(ab_.Systemordner / DatendateiName("2005"), datei_));
    bool begonnen = false;
    Laufbegleitung begleitung;
    begleitung.Begonnen = [&](int) { begonnen = true; };
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005"), begleitung);
    // Reading day 10 fails during the run, and the data file message is reported even though
    // Begonnen already came.
    EXPECT_EQ(r.Fehler, Laufgrund::Datendatei);
    EXPECT_EQ(r.Beschreibung, kDatenMeldung2005);
    EXPECT_TRUE(begonnen); // the preset recorded at the start stays
    // Day 9's page stays written, while day 10, the calendar and heute.html are not written.
    EXPECT_TRUE(fs::exists(Jg("2005") / "0109.html"));
    EXPECT_FALSE(fs::exists(Jg("2005") / "0110.html"));
    EXPECT_FALSE(fs::exists(Jg("2005") / "kalender.html"));
    EXPECT_FALSE(fs::exists(ab_.Datenordner / "heute.html"));
}

TEST_F(Lauf, RaeumtResteAbgebrochenerLaeufeAuf) {
    Datendatei(2005, 365);
    fs::create_directories(Jg("2005"));
    // A process id that is no longer running, so files carrying it count as leftovers.
    const std::string tot = std::to_string(test::BeendeterProzess());
    // The leftover form: a dot, the target name, .tf-, a process id and a suffix, here in the
    // year, data and system folders.
    const fs::path rest = Jg("2005") / (".0101.html.tf-" + tot + "-a8Zq0B");
    const fs::path restHeute = ab_.Datenordner / (".heute.html.tf-" + tot + "-a8Zq0B");
    const fs::path restSystem = ab_.Systemordner / (".ilOptions3.dat.tf-" + tot + "-a8Zq0B");
    // getppid names the test's running parent process, so this file belongs to a live process and
    // must stay.
    const fs::path laufend =
        Jg("2005") / (".0101.html.tf-" + std::to_string(::getppid()) + "-a8Zq0B");
    // With no suffix after the process id the name does not match the form, so it stays.
    const fs::path eigene = Jg("2005") / (".notizen.tf-" + tot);
    for (const fs::path& p : {rest, restHeute, restSystem, laufend, eigene})
        ASSERT_TRUE(test::DateiAnlegen(p, "halb")) << p;
    ASSERT_TRUE(TagesfunkeErstellen(Auftrag("2005")));
    EXPECT_FALSE(fs::exists(rest));
    EXPECT_FALSE(fs::exists(restHeute));
    EXPECT_FALSE(fs::exists(restSystem));
    EXPECT_TRUE(fs::exists(laufend));
    EXPECT_TRUE(fs::exists(eigene));
}

TEST_F(Lauf, JahrgangsordnerIstEineDatei) {
    Datendatei(2005, 365);
    // An empty file stands at the year folder, so every write into it fails, while heute.html
    // above it succeeds.
    ASSERT_TRUE(test::DateiAnlegen(Jg("2005"), ""));
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005"));
    EXPECT_EQ(r.Fehler, Laufgrund::Unvollstaendig);
    // 365 + 365 + 9 + 1 + 2 = 742 failed files make the run incomplete, and the result tests as
    // false.
    EXPECT_FALSE(r);
    // The pictures come first.
    EXPECT_EQ(r.ErsteFehlerhafteDatei, Jg("2005") / "xgdown001.gif");
    // 365 pages, 365 print page removals, 4 + 4 + 1 images, calendar, 2 script removals
    // fail; only "heute.html" above the year folder is written.
    EXPECT_EQ(r.FehlgeschlageneDateien, 365 * 2 + 9 + 1 + 2);
    EXPECT_EQ(r.Beschreibung,
              "Die Tagesfunke wurden nicht vollständig erstellt: " +
                  std::to_string(r.FehlgeschlageneDateien) +
                  " Dateien konnten nicht geschrieben oder entfernt werden, zuerst " +
                  (Jg("2005") / "xgdown001.gif").string() +
                  " (ein Teil des Pfades ist kein Ordner).");
    // NichtAngelegt goes with the message that a part of the path is not a folder.
    EXPECT_EQ(r.ErsterDateifehler.Fehler, Dateifehler::NichtAngelegt);
    EXPECT_TRUE(fs::exists(ab_.Datenordner / "heute.html"));
}

TEST_F(Lauf, EineBlockierteSeite) {
    Datendatei(2005, 365);
    // A folder with content stands at 0704.html. Only that page fails, as NichtErsetzt, and the
    // run goes on with the rest.
    fs::create_directories(Jg("2005") / "0704.html" / "belegt");
    const Erstellungsergebnis r = TagesfunkeErstellen(Auftrag("2005"));
    EXPECT_EQ(r.Fehler, Laufgrund::Unvollstaendig);
    // A single failure uses the singular wording "1 Datei konnte".
    EXPECT_EQ(r.FehlgeschlageneDateien, 1);
    EXPECT_EQ(r.Beschreibung,
              "Die Tagesfunke wurden nicht vollständig erstellt: 1 Datei konnte nicht "
              "geschrieben oder entfernt werden, zuerst " +
                  (Jg("2005") / "0704.html").string() + " (ein Ordner steht an dieser Stelle).");
    EXPECT_EQ(r.ErsterDateifehler.Fehler, Dateifehler::NichtErsetzt);
    // Everything else is there.
    EXPECT_TRUE(fs::exists(Jg("2005") / "0705.html"));
    EXPECT_TRUE(fs::exists(Jg("2005") / "kalender.html"));
}

} // namespace
} // namespace tf

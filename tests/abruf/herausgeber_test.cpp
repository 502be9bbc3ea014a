// Herausgeber.conf: round trip, the download address, hand-written values kept on a rewrite,
// the file's rights, and broken files with their messages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/generator/adressen_werte.h"
#include "core/publish/herausgeber.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;

// Every field differs from its default (Erinnern true, Automatisch false, strings empty), so a
// round trip that loses any key no longer equals Beispiel(). {JAHR} appears twice to show that
// both are replaced.
Herausgeberangaben Beispiel() {
    Herausgeberangaben a;
    a.Adresse = "https://127.0.0.1:8443/jahr/{JAHR}/Losung_{JAHR}.zip";
    a.Zertifizierungsstelle = "/etc/ssl/eigene-ca.pem";
    a.BedingungenAngenommen = "2026-12-01";
    a.BedingungenAdresse = "https://www.example.org/bedingungen/";
    a.Erinnern = false;
    a.Automatisch = true;
    return a;
}

// Herausgeber.conf as a user writes it, in a folder that may not exist yet.
bool VonHandAnlegen(const Profilorte& orte, const std::string& text) {
    // create_directories does nothing when the folder exists, so the helper works on a fresh or an
    // existing profile.
    fs::create_directories(orte.Ordner);
    return DateiAnlegen(HerausgeberdateiPfad(orte), text);
}

mode_t Rechte(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    // Keeps the permission, setuid, setgid and sticky bits of st_mode and drops the file-type
    // bits, so an owner-only file compares equal to 0600.
    return st.st_mode & 07777;
}

TEST(Herausgeberdatei, SchreibtJedeAngabeUndLiestSieUnveraendertZurueck) {
    const std::string text = HerausgeberText(Beispiel());
    // Keys are written in this order, with switches as ja or nein.
    EXPECT_NE(text.find("[Herausgeber]\n"
                        "adresse = https://127.0.0.1:8443/jahr/{JAHR}/Losung_{JAHR}.zip\n"
                        "zertifizierungsstelle = /etc/ssl/eigene-ca.pem\n"
                        "bedingungen_angenommen = 2026-12-01\n"
                        "bedingungen_adresse = https://www.example.org/bedingungen/\n"
                        "erinnern = nein\n"
                        "automatisch = ja\n"),
              std::string::npos)
        << text;
    const Herausgeberdatei d = HerausgeberAuswerten(text);
    ASSERT_TRUE(d) << d.Beschreibung;
    EXPECT_EQ(d.Angaben, Beispiel());
    // The defaults: every key empty or at its default, read back as such.
    const Herausgeberdatei leer = HerausgeberAuswerten(HerausgeberText({}));
    ASSERT_TRUE(leer) << leer.Beschreibung;
    EXPECT_EQ(leer.Angaben, Herausgeberangaben{});
    EXPECT_TRUE(leer.Angaben.Erinnern);
    EXPECT_FALSE(leer.Angaben.Automatisch);
    EXPECT_FALSE(leer.Angaben.BedingungenAkzeptiert());
}

TEST(Herausgeberdatei, DuldetKommentareCrLfByteReihenfolgeMarkeUndFehlendeAngaben) {
    // Tolerated here: a UTF-8 byte order mark, '#' and ';' comments, CRLF endings, blank lines,
    // blanks inside the brackets and around the line, a tab before a key and blanks around '='.
    // The value "  /ca.pem " is trimmed to "/ca.pem".
    const Herausgeberdatei d = HerausgeberAuswerten("\xEF\xBB\xBF# von Hand\r\n"
                                                    "; Kommentar\r\n\r\n"
                                                    "  [ Herausgeber ]  \r\n"
                                                    "\terinnern=nein\r\n"
                                                    "zertifizierungsstelle   =  /ca.pem \r\n");
    ASSERT_TRUE(d) << d.Beschreibung;
    EXPECT_FALSE(d.Angaben.Erinnern);
    EXPECT_EQ(d.Angaben.Zertifizierungsstelle, "/ca.pem");
    // Keys missing from the file keep their defaults, and an empty text parses without error.
    EXPECT_TRUE(d.Angaben.Adresse.empty());
    EXPECT_TRUE(HerausgeberAuswerten(""));
}

TEST(Herausgeberdatei, AbrufadresseSetztDasJahrInDieVorlageOderDieEingebaute) {
    // Every {JAHR} of the template is replaced, here both: .../jahr/2027/Losung_2027.zip.
    EXPECT_EQ(Abrufadresse(Beispiel(), 2027), "https://127.0.0.1:8443/jahr/2027/Losung_2027.zip");
    // An empty Adresse falls back to the built-in template. TF_HERAUSGEBER_HOST is joined by
    // literal concatenation, so it is a string literal.
    EXPECT_EQ(Abrufadresse({}, 2027), "https://" TF_HERAUSGEBER_HOST
                                      "/fileadmin/media-losungen/download/Losung_2027_XML.zip");
    EXPECT_EQ(StandardAbrufvorlage().find("https://" TF_HERAUSGEBER_HOST "/"), 0u);
    EXPECT_EQ(BedingungenAdresse().find("https://" TF_HERAUSGEBER_HOST "/"), 0u);
    EXPECT_EQ(DownloadSeite().find("https://" TF_HERAUSGEBER_HOST "/"), 0u);
    // The built-in template passes its own check.
    Herausgeberangaben a;
    a.Adresse = StandardAbrufvorlage();
    // It passes the same checks as a hand-written value: https, a {JAHR} and no blanks.
    EXPECT_TRUE(HerausgeberAuswerten(HerausgeberText(a)));
}

TEST(Herausgeberdatei, FehlendeDateiGibtDieVorgaben) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfiguration", t.Pfad());
    // A missing file is no error: reading gives the defaults, and the file's path would be
    // Ordner/Herausgeber.conf.
    const Herausgeberdatei d = HerausgeberLesen(orte);
    ASSERT_TRUE(d) << d.Beschreibung;
    EXPECT_EQ(d.Angaben, Herausgeberangaben{});
    EXPECT_EQ(HerausgeberdateiPfad(orte), orte.Ordner / "Herausgeber.conf");
}

TEST(Herausgeberdatei, SpeichernLegtDateiUndOrdnerNurFuerDenBenutzerAn) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfiguration", t.Pfad());
    // Saving into a folder that does not exist yet creates the folder with 0700 and the file with
    // 0600.
    ASSERT_TRUE(HerausgeberSpeichern(orte, Beispiel()));
    EXPECT_EQ(Rechte(HerausgeberdateiPfad(orte)), 0600);
    EXPECT_EQ(Rechte(orte.Ordner), 0700);
    const Herausgeberdatei d = HerausgeberLesen(orte);
    ASSERT_TRUE(d) << d.Beschreibung;
    EXPECT_EQ(d.Angaben, Beispiel());
}

TEST(Herausgeberdatei, SpeichernBehaeltVonHandGeschriebeneAdresseUndZertifizierungsstelle) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfiguration", t.Pfad());
    ASSERT_TRUE(VonHandAnlegen(orte,
                             "[Herausgeber]\n"
                             "adresse = https://spiegel.example.org/{JAHR}.zip\n"
                             "zertifizierungsstelle = /home/anna/ca.pem\n"));
    Herausgeberangaben neu; // what a frontend knows: only the switches and the terms
    neu.BedingungenAngenommen = "2026-12-14";
    neu.BedingungenAdresse = BedingungenAdresse();
    neu.Automatisch = true;
    // The empty Adresse and Zertifizierungsstelle in neu keep the hand-written values, while the
    // terms and switches come from neu. The rewritten file stays 0600.
    ASSERT_TRUE(HerausgeberSpeichern(orte, neu));
    const Herausgeberdatei d = HerausgeberLesen(orte);
    ASSERT_TRUE(d) << d.Beschreibung;
    EXPECT_EQ(d.Angaben.Adresse, "https://spiegel.example.org/{JAHR}.zip");
    EXPECT_EQ(d.Angaben.Zertifizierungsstelle, "/home/anna/ca.pem");
    EXPECT_EQ(d.Angaben.BedingungenAngenommen, "2026-12-14");
    EXPECT_TRUE(d.Angaben.Automatisch);
    EXPECT_EQ(Rechte(HerausgeberdateiPfad(orte)), 0600);
}

TEST(Herausgeberdatei, SpeichernUeberschreibtKeineFehlerhafteDatei) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfiguration", t.Pfad());
    const std::string kaputt = "[Herausgeber]\nadresse = http://spiegel.example.org/{JAHR}.zip\n";
    ASSERT_TRUE(VonHandAnlegen(orte, kaputt));
    // A file that fails to parse is neither merged nor replaced: saving returns the parse error
    // and leaves the bytes as they were.
    const Herausgeberergebnis e = HerausgeberSpeichern(orte, {});
    EXPECT_EQ(e.Fehler, Herausgeberfehler::WertUngueltig);
    EXPECT_NE(e.Beschreibung.find("Herausgeber.conf ist fehlerhaft"), std::string::npos)
        << e.Beschreibung;
    EXPECT_EQ(DateiInhalt(HerausgeberdateiPfad(orte)), kaputt);
}

struct KaputteDatei {
    const char* name;
    const char* bytes;
    Herausgeberfehler fehler;
    std::size_t offset;
    const char* meldung;
};

// KeinDatum uses 2026-02-30, which fits JJJJ-MM-TT but is no calendar date. KeinUtf8 puts a 0xFF
// byte, never valid in UTF-8, into a value, and Steuerzeichen puts an escape sequence into one.
const KaputteDatei kKaputt[] = {
    {"HttpAdresse", "[Herausgeber]\nadresse = http://h.example.org/{JAHR}.zip\n",
     Herausgeberfehler::WertUngueltig, 14,
     "Zeile 2: Die Angabe „adresse“ muss eine https-Adresse sein („https://…“); "
     "unverschlüsselt wird nichts geladen."},
    {"AdresseOhneJahr", "[Herausgeber]\nadresse = https://h.example.org/2027.zip\n",
     Herausgeberfehler::WertUngueltig, 14,
     "Zeile 2: Die Angabe „adresse“ muss „{JAHR}“ enthalten, die Stelle der Jahreszahl."},
    {"AdresseMitLeerzeichen", "[Herausgeber]\nadresse = https://h.example.org/{JAHR} x.zip\n",
     Herausgeberfehler::WertUngueltig, 14,
     "Zeile 2: Die Angabe „adresse“ darf keine Leerzeichen enthalten."},
    {"SchalterWederJaNochNein", "[Herausgeber]\nerinnern = vielleicht\n",
     Herausgeberfehler::WertUngueltig, 14,
     "Zeile 2: Die Angabe „erinnern“ ist „ja“ oder „nein“, nicht „vielleicht“."},
    {"KeinDatum", "[Herausgeber]\nbedingungen_angenommen = 2026-02-30\n",
     Herausgeberfehler::WertUngueltig, 14,
     "Zeile 2: Die Angabe „bedingungen_angenommen“ ist ein Datum der Form JJJJ-MM-TT, nicht "
     "„2026-02-30“."},
    {"AndererAbschnitt", "[Gemeinde]\n", Herausgeberfehler::AbschnittUnbekannt, 0,
     "Zeile 1: Die Datei kennt nur den Abschnitt „[Herausgeber]“."},
    {"AbschnittDoppelt", "[Herausgeber]\n\n[Herausgeber]\n",
     Herausgeberfehler::AbschnittUnbekannt, 15,
     "Zeile 3: Der Abschnitt „[Herausgeber]“ steht schon in Zeile 1."},
    {"AngabeVorAbschnitt", "# x\nerinnern = ja\n", Herausgeberfehler::OhneAbschnitt, 4,
     "Zeile 2: Vor der Zeile „[Herausgeber]“ steht eine Angabe."},
    {"OhneGleichheitszeichen", "[Herausgeber]\nerinnern\n",
     Herausgeberfehler::OhneGleichheitszeichen, 14,
     "Zeile 2: Erwartet wird „Angabe = Wert“ oder „[Herausgeber]“."},
    {"UnbekannteAngabe", "[Herausgeber]\npasswort = x\n", Herausgeberfehler::SchluesselUnbekannt,
     14, "Zeile 2: Die Angabe „passwort“ ist unbekannt."},
    {"AngabeDoppelt", "[Herausgeber]\nerinnern = ja\nerinnern = nein\n",
     Herausgeberfehler::SchluesselDoppelt, 28, "Zeile 3: Die Angabe „erinnern“ steht doppelt."},
    {"KeinUtf8", "[Herausgeber]\nzertifizierungsstelle = /\xFF\n", Herausgeberfehler::KeinUtf8,
     14, "Zeile 2: Die Zeile ist kein gültiges UTF-8."},
    {"Steuerzeichen", "[Herausgeber]\nzertifizierungsstelle = /\x1B[31m\n",
     Herausgeberfehler::WertUngueltig, 14, "Zeile 2: Die Zeile enthält Steuerzeichen."},
};

class KaputteHerausgeberdatei : public ::testing::TestWithParam<KaputteDatei> {};

TEST_P(KaputteHerausgeberdatei, WirdMitZeileUndDeutschemSatzAbgelehnt) {
    const KaputteDatei& k = GetParam();
    const Herausgeberdatei d = HerausgeberAuswerten(k.bytes);
    // Kind, offset and exact message are all compared, so each case pins one rule of the parser.
    EXPECT_EQ(d.Fehler, k.fehler);
    EXPECT_EQ(d.Offset, k.offset);
    EXPECT_EQ(d.Beschreibung, k.meldung);
}

INSTANTIATE_TEST_SUITE_P(Faelle, KaputteHerausgeberdatei, ::testing::ValuesIn(kKaputt),
                         tf::test::NachName());

TEST(Herausgeberdatei, ZuGrosseDateiWirdNichtGelesen) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfiguration", t.Pfad());
    ASSERT_TRUE(VonHandAnlegen(orte,
                             "[Herausgeber]\n" + std::string(70000, '#') + "\n"));
    const Herausgeberdatei d = HerausgeberLesen(orte);
    EXPECT_EQ(d.Fehler, Herausgeberfehler::ZuGross);
    EXPECT_NE(d.Beschreibung.find(HerausgeberdateiPfad(orte).string()), std::string::npos);
}

} // namespace
} // namespace tf::publish

// Malformed inputs: each is refused with one clear German message, and nothing is written.
#include <gtest/gtest.h>

#include <cstring>

#include "core/import/import.h"
#include "vorlagen.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

using namespace tf::test;
using Jahr = std::vector<QuellTag>;

struct SchlechterFall {
    const char* name;
    std::string (*bytes)();
    ImportFehler fehler;
    const char* meldung;
};

std::string Xml(void (*aendern)(Jahr&)) {
    Jahr j = JahrErzeugen(2023);
    aendern(j);
    return XmlErzeugen(j);
}

std::string AbgeschnittenesXml() {
    const std::string x = XmlErzeugen(JahrErzeugen(2023));
    return x.substr(0, x.size() / 2);
}
std::string FehlenderTag() {
    return Xml([](Jahr& j) { j.erase(j.begin() + 39); });
}
std::string DoppelterTag() {
    return Xml([](Jahr& j) { j.insert(j.begin() + 10, j[9]); });
}
std::string FremdesJahr() {
    return Xml([](Jahr& j) { j[99].Jahr = 2024; });
}
std::string FalscheReihenfolge() {
    return Xml([](Jahr& j) { std::swap(j[49], j[50]); });
}
std::string LeererVers() {
    return Xml([](Jahr& j) { j[199].Losungstext = " # \u00A0"; });
}
std::string NurEinleitung() {
    return Xml([](Jahr& j) { j[5].Lehrtext = "/Jesus spricht:/ "; });
}
std::string FehlendeStelle() {
    return Xml([](Jahr& j) { j[300].Lehrtextvers.reset(); });
}
std::string UngueltigesDatum() {
    std::string x = XmlErzeugen(JahrErzeugen(2023));
    const std::size_t p = x.find("2023-02-28");
    return x.replace(p, 10, "2023-02-30");
}
std::string FehlendesDatum() {
    std::string x = XmlErzeugen(JahrErzeugen(2023));
    const std::size_t p = x.find("    <Datum>2023-01-05");
    return x.erase(p, x.find('\n', p) + 1 - p);
}
std::string ZuKurz() {
    return Xml([](Jahr& j) { j.pop_back(); });
}
std::string ZuLang() {
    Jahr j = JahrErzeugen(2023);
    QuellTag q = j.front();
    q.Jahr = 2024;
    j.push_back(q);
    return XmlErzeugen(j);
}
std::string FalscheWurzel() {
    return "<?xml version=\"1.0\"?>\n<Kalender><Tag/></Kalender>\n";
}
std::string UngueltigesUtf8() {
    std::string x = XmlErzeugen(JahrErzeugen(2023));
    const std::size_t p = x.find("Fürchte");
    return x.replace(p, 7, "F\xFCrchte");
}
std::string CsvOhneSpalte() {
    std::string c = CsvErzeugen(JahrErzeugen(2023, true));
    const std::size_t p = c.find("\t\"Lehrtextvers\"");
    return c.replace(p, 15, "\t\"Vers\"");
}
std::string CsvOffenesFeld() {
    std::string c = CsvErzeugen(JahrErzeugen(2023, true));
    return c.substr(0, c.rfind('"'));
}
std::string CsvFehlenderTag() {
    Jahr j = JahrErzeugen(2023, true);
    j.erase(j.begin() + 99);
    return CsvErzeugen(j);
}
std::string CsvLeereStelle() {
    Jahr j = JahrErzeugen(2023, true);
    j[2].Losungsvers = " ";
    return CsvErzeugen(j);
}
std::string Leer() {
    return {};
}
std::string Unbekannt() {
    return "%PDF-1.4\n1 0 obj\n";
}
std::string ZipZweiDateien() {
    const std::string x = XmlErzeugen(JahrErzeugen(2023));
    return ZipErzeugen({{"a.xml", x}, {"b.xml", x}});
}
std::string ZipLeer() {
    return ZipErzeugen({});
}
std::string ZipOrdner() {
    return ZipErzeugen({{"Losungen/", ""}});
}
std::string ZipFremdeDatei() {
    return ZipErzeugen({{"liesmich.txt", "Hallo Welt\r\n"}});
}
std::string ZipImZip() {
    return ZipErzeugen({{"innen.zip", ZipErzeugen({{"a.xml", XmlErzeugen(JahrErzeugen(2023))}})}});
}
std::string ZipKaputt() {
    std::string z = ZipErzeugen({{"a.xml", XmlErzeugen(JahrErzeugen(2023))}});
    return z.substr(0, z.size() - 30);
}
// A real entry that inflates to 30 MB of zeros from a few kilobytes.
std::string ZipBombe() {
    return ZipErzeugen({{"bombe.xml", std::string(30u << 20, '\0')}});
}
// An entry whose headers declare almost 4 GB for a few bytes of data.
std::string ZipRiesigDeklariert() {
    std::string z = ZipErzeugen({{"a.xml", "<FreeXml/>"}});
    for (const char* sig : {"PK\x03\x04", "PK\x01\x02"}) {
        const std::size_t p = z.find(sig, 0, 4);
        const std::size_t feld = p + (sig[2] == '\x03' ? 22 : 24);
        std::memcpy(z.data() + feld, "\xF0\xFF\xFF\xFF", 4);
    }
    return z;
}

const SchlechterFall kFaelle[] = {
    {"AbgeschnittenesXml", AbgeschnittenesXml, ImportFehler::XmlFehlerhaft,
     "Zeile 1681: Die XML-Datei ist fehlerhaft: End-Tag fehlt oder passt nicht zum Anfangs-Tag "
     "(Datei unvollständig?)."},
    {"FehlenderTag", FehlenderTag, ImportFehler::TagFehlt,
     "Zeile 362: Der 09.02.2023 fehlt (die Zeile enthält den 10.02.2023)."},
    {"DoppelterTag", DoppelterTag, ImportFehler::TagDoppelt,
     "Zeile 95: Der 10.01.2023 kommt doppelt vor."},
    {"FremdesJahr", FremdesJahr, ImportFehler::FremdesJahr,
     "Zeile 912: Der 10.04.2024 gehört nicht zum Jahrgang 2023."},
    {"FalscheReihenfolge", FalscheReihenfolge, ImportFehler::Reihenfolge,
     "Zeile 453: Der 20.02.2023 steht nicht in der Reihenfolge (erwartet wird der 19.02.2023)."},
    {"LeererVers", LeererVers, ImportFehler::FeldLeer,
     "Zeile 1830, 19.07.2023: Der Losungstext ist leer."},
    {"NurEinleitung", NurEinleitung, ImportFehler::FeldLeer,
     "Zeile 49, 06.01.2023: Der Lehrtext ist leer."},
    {"FehlendeStelle", FehlendeStelle, ImportFehler::FeldFehlt,
     "Zeile 2757, 28.10.2023: Die Bibelstelle des Lehrtextes (Lehrtextvers) fehlt."},
    {"UngueltigesDatum", UngueltigesDatum, ImportFehler::DatumUngueltig,
     "Zeile 535: Das Datum „2023-02-30T00:00:00“ ist ungültig."},
    {"FehlendesDatum", FehlendesDatum, ImportFehler::DatumFehlt, "Zeile 39: Das Datum fehlt."},
    {"ZuKurz", ZuKurz, ImportFehler::TagFehlt,
     "Der 31.12.2023 fehlt: die Datei endet nach dem 30.12.2023."},
    {"ZuLang", ZuLang, ImportFehler::FremdesJahr,
     "Zeile 3354: Der 01.01.2024 gehört nicht zum Jahrgang 2023."},
    {"FalscheWurzel", FalscheWurzel, ImportFehler::KeineLosungen,
     "Die XML-Datei enthält keine Losungen: erwartet wird das Wurzelelement „FreeXml“ (oder "
     "„dataroot“), gefunden „Kalender“."},
    {"UngueltigesUtf8", UngueltigesUtf8, ImportFehler::KeinUtf8,
     "Zeile 34: Die Datei enthält Zeichen, die kein gültiges UTF-8 sind."},
    {"CsvOhneSpalte", CsvOhneSpalte, ImportFehler::SpalteFehlt,
     "Zeile 1: Der Kopfzeile fehlt die Spalte „Lehrtextvers“."},
    {"CsvOffenesFeld", CsvOffenesFeld, ImportFehler::FeldOffen,
     "Zeile 432: Ein Feld in Anführungszeichen wird nicht geschlossen."},
    {"CsvFehlenderTag", CsvFehlenderTag, ImportFehler::TagFehlt,
     "Zeile 119: Der 10.04.2023 fehlt (die Zeile enthält den 11.04.2023)."},
    {"CsvLeereStelle", CsvLeereStelle, ImportFehler::FeldLeer,
     "Zeile 4, 03.01.2023: Die Bibelstelle der Losung (Losungsvers) ist leer."},
    {"Leer", Leer, ImportFehler::Leer, "Die Datei ist leer."},
    {"Unbekannt", Unbekannt, ImportFehler::FormatUnbekannt,
     "Das Dateiformat ist unbekannt: erwartet wird die Jahresdatei der Losungen als XML, als CSV "
     "oder als ZIP-Archiv mit einer dieser Dateien."},
    {"ZipZweiDateien", ZipZweiDateien, ImportFehler::ZipInhalt,
     "Das ZIP-Archiv enthält 2 Einträge; erwartet wird genau eine XML- oder CSV-Datei."},
    {"ZipLeer", ZipLeer, ImportFehler::ZipInhalt,
     "Das ZIP-Archiv ist leer; erwartet wird genau eine XML- oder CSV-Datei."},
    {"ZipOrdner", ZipOrdner, ImportFehler::ZipInhalt,
     "Das ZIP-Archiv enthält nur den Ordner „Losungen/“; erwartet wird genau eine XML- oder "
     "CSV-Datei."},
    {"ZipFremdeDatei", ZipFremdeDatei, ImportFehler::FormatUnbekannt,
     "Die Datei „liesmich.txt“ im ZIP-Archiv ist weder eine XML- noch eine CSV-Datei der "
     "Losungen."},
    {"ZipImZip", ZipImZip, ImportFehler::FormatUnbekannt,
     "Die Datei „innen.zip“ im ZIP-Archiv ist weder eine XML- noch eine CSV-Datei der Losungen."},
    {"ZipKaputt", ZipKaputt, ImportFehler::ZipBeschaedigt,
     "Das ZIP-Archiv ist beschädigt oder kein ZIP-Archiv."},
    {"ZipBombe", ZipBombe, ImportFehler::ZuGross,
     "Die Datei „bombe.xml“ im ZIP-Archiv ist entpackt zu groß (mehr als 20 MB)."},
    {"ZipRiesigDeklariert", ZipRiesigDeklariert, ImportFehler::ZuGross,
     "Die Datei „a.xml“ im ZIP-Archiv ist entpackt zu groß (mehr als 20 MB)."},
};

class SchlechteEingabe : public ::testing::TestWithParam<SchlechterFall> {};

TEST_P(SchlechteEingabe, WirdMitEinerMeldungAbgelehntUndSchreibtNichts) {
    const SchlechterFall& f = GetParam();
    TempOrdner ordner;
    const fs::path system = ordner.Pfad() / "System";
    fs::create_directories(system);
    // An existing data file of the year stays as it is.
    const fs::path alt = system / "Tägliche Losungen 2023 00.wwo";
    DateiAnlegen(alt, "alt");
    const fs::path quelle = ordner.Pfad() / "eingabe.dat";
    DateiAnlegen(quelle, f.bytes());
    int aufrufe = 0;
    const ImportErgebnis e = LosungenImportieren(quelle, system, [&](int, int) { ++aufrufe; });
    EXPECT_EQ(e.Fehler, f.fehler);
    EXPECT_EQ(e.Beschreibung, f.meldung);
    EXPECT_EQ(aufrufe, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(system), fs::directory_iterator()), 1);
    EXPECT_EQ(DateiInhalt(alt), "alt");
}

INSTANTIATE_TEST_SUITE_P(Faelle, SchlechteEingabe, ::testing::ValuesIn(kFaelle),
                         tf::test::NachName());

TEST(LosungenImportieren, LehntDateiUeberDerGrenzeUngelesenAb) {
    TempOrdner ordner;
    const fs::path quelle = ordner.Pfad() / "gross.xml";
    DateiAnlegen(quelle, "<FreeXml>");
    fs::resize_file(quelle, 50u << 20); // sparse: nothing is written to disk
    const ImportErgebnis e = LosungenImportieren(quelle, ordner.Pfad());
    EXPECT_FALSE(e);
    EXPECT_EQ(e.Beschreibung, "Die Datei ist zu groß (mehr als 20 MB).");
    fs::remove(quelle);
    EXPECT_TRUE(fs::is_empty(ordner.Pfad()));
}

TEST(LosungenImportieren, NenntFehlendeDateiUndFehlendenSystemordner) {
    TempOrdner ordner;
    const fs::path fehlt = ordner.Pfad() / "fehlt.xml";
    EXPECT_EQ(LosungenImportieren(fehlt, ordner.Pfad()).Beschreibung,
              "Die Datei „" + fehlt.string() + "“ wurde nicht gefunden.");
    EXPECT_EQ(LosungenImportieren(ordner.Pfad(), ordner.Pfad()).Beschreibung,
              "„" + ordner.Pfad().string() + "“ ist keine Datei.");
    const fs::path quelle = ordner.Pfad() / "l.xml";
    DateiAnlegen(quelle, XmlErzeugen(JahrErzeugen(2023)));
    const fs::path system = ordner.Pfad() / "System";
    EXPECT_EQ(LosungenImportieren(quelle, system).Beschreibung,
              "Der Systemordner „" + system.string() + "“ fehlt.");
    EXPECT_FALSE(fs::exists(system));
}

} // namespace
} // namespace tf

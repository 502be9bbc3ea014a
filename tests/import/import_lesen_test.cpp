// The readers on whole generated years in every accepted variant of the download.
#include <gtest/gtest.h>

#include "core/data/zeichensatz.h"
#include "core/import/import.h"
#include "vorlagen.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

using namespace tf::test;

struct GuterFall {
    const char* name;
    int jahr;
    bool nurLatin9;
    std::string (*bytes)(const std::vector<QuellTag>&);
    ImportFormat format;
};

class GuteEingabe : public ::testing::TestWithParam<GuterFall> {};

TEST_P(GuteEingabe, LiefertJedenTagDesJahres) {
    const GuterFall& f = GetParam();
    const std::string bytes = f.bytes(JahrErzeugen(f.jahr, f.nurLatin9));
    EXPECT_EQ(ImportFormatErkennen(bytes), f.format);
    const ImportGelesen g = ImportBytesLesen(bytes);
    ASSERT_TRUE(g) << g.Beschreibung;
    EXPECT_EQ(g.Jahrgang.Jahr, f.jahr);
    const int tage = f.jahr % 4 == 0 ? 366 : 365;
    ASSERT_EQ(static_cast<int>(g.Jahrgang.Tage.size()), tage);
    for (int n = 1; n <= tage; ++n)
        ASSERT_EQ(g.Jahrgang.Tage[static_cast<std::size_t>(n - 1)], Erwartet(n, f.nurLatin9))
            << "day " << n;
}

using Jahr = std::vector<QuellTag>;

std::string XmlBomCrlf(const Jahr& j) {
    XmlArt a;
    a.Bom = a.Crlf = true;
    return XmlErzeugen(j, a);
}
std::string XmlPunkt000(const Jahr& j) {
    XmlArt a;
    a.Punkt000 = true;
    return XmlErzeugen(j, a);
}
std::string XmlOhneSonntag(const Jahr& j) {
    XmlArt a;
    a.Sonntag = 0;
    return XmlErzeugen(j, a);
}
std::string XmlSonntagGefuellt(const Jahr& j) {
    XmlArt a;
    a.Sonntag = 2;
    return XmlErzeugen(j, a);
}
std::string XmlDataroot(const Jahr& j) {
    XmlArt a;
    a.Dataroot = a.Crlf = true;
    return XmlErzeugen(j, a);
}
std::string XmlUtf16(const Jahr& j) {
    std::string s = "\xFF\xFE";
    const auto einheit = [&s](char32_t c) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
    };
    for (char32_t c : Utf8ZuU32(XmlErzeugen(j))) {
        if (c < 0x10000) {
            einheit(c);
        } else {
            einheit(0xD800 + ((c - 0x10000) >> 10));
            einheit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return s;
}
std::string CsvLatin9(const Jahr& j) {
    return CsvErzeugen(j);
}
std::string CsvUtf8(const Jahr& j) {
    return CsvErzeugen(j, true);
}
std::string ZipMitXml(const Jahr& j) {
    return ZipErzeugen({{"Losungen Free 2024.xml", XmlErzeugen(j)}});
}
std::string ZipMitCsv(const Jahr& j) {
    return ZipErzeugen({{"losungen.csv", CsvErzeugen(j)}});
}

INSTANTIATE_TEST_SUITE_P(
    Formate, GuteEingabe,
    ::testing::Values(GuterFall{"XmlBomCrlf", 2024, false, XmlBomCrlf, ImportFormat::Xml},
                      GuterFall{"XmlPunkt000", 2023, false, XmlPunkt000, ImportFormat::Xml},
                      GuterFall{"XmlOhneSonntag", 2023, false, XmlOhneSonntag, ImportFormat::Xml},
                      GuterFall{"XmlSonntagGefuellt", 2024, false, XmlSonntagGefuellt,
                                ImportFormat::Xml},
                      GuterFall{"XmlDatarootLatin1", 2009, false, XmlDataroot, ImportFormat::Xml},
                      GuterFall{"XmlUtf16", 2025, false, XmlUtf16, ImportFormat::Xml},
                      GuterFall{"CsvLatin9", 2024, true, CsvLatin9, ImportFormat::Csv},
                      GuterFall{"CsvUtf8", 2023, false, CsvUtf8, ImportFormat::Csv},
                      GuterFall{"ZipMitXml", 2024, false, ZipMitXml, ImportFormat::Zip},
                      GuterFall{"ZipMitCsv", 2023, true, ZipMitCsv, ImportFormat::Zip}),
    tf::test::NachName());

TEST(ImportCsvLesen, DekodiertDieAchtStellenAnDenenLatin9VonLatin1Abweicht) {
    std::vector<QuellTag> tage = JahrErzeugen(2023, true);
    tage[0].Lehrtext = "€ Š š Ž ž Œ œ Ÿ und äöüß";
    const ImportGelesen g = ImportCsvLesen(CsvErzeugen(tage));
    ASSERT_TRUE(g) << g.Beschreibung;
    EXPECT_EQ(g.Jahrgang.Tage[0].Lehrtext, "€ Š š Ž ž Œ œ Ÿ und äöüß");
    // The raw bytes at those places are the ISO-8859-15 ones, not Windows-1252's.
    const std::string roh = NachLatin9("€Šš");
    EXPECT_EQ(roh, "\xA4\xA6\xA8");
}

TEST(ImportCsvLesen,
     LiestTypografischeAnfuehrungszeichenEinerAlsLatin9GespeichertenWindows1252Datei) {
    std::vector<QuellTag> tage = JahrErzeugen(2023, true);
    std::string csv = CsvErzeugen(tage);
    // 0x84 and 0x93 are control codes in ISO-8859-15; the exporter meant „ and “.
    const std::string alt = "\"" + NachLatin9(*tage[0].Losungstext) + "\"";
    const std::size_t p = csv.find(alt);
    ASSERT_NE(p, std::string::npos);
    csv.replace(p, alt.size(), "\"\x84Siehe\x93 (1)\"");
    const ImportGelesen g = ImportCsvLesen(csv);
    ASSERT_TRUE(g) << g.Beschreibung;
    EXPECT_EQ(g.Jahrgang.Tage[0].Losung, "„Siehe“ (1)");
}

TEST(ImportXmlLesen, BehaeltZeichenAusserhalbVonWindows1252) {
    std::vector<QuellTag> tage = JahrErzeugen(2023);
    tage[4].Losungstext = "/Er sprach:/ Ω ẞ 🙂 bleibt.";
    const ImportGelesen g = ImportXmlLesen(XmlErzeugen(tage));
    ASSERT_TRUE(g) << g.Beschreibung;
    EXPECT_EQ(g.Jahrgang.Tage[4].LosungEinleitung, "Er sprach:");
    EXPECT_EQ(g.Jahrgang.Tage[4].Losung, " Ω ẞ 🙂 bleibt.");
}

TEST(ImportXmlLesen, UebergehtLeerraumUmDasDatum) {
    std::string x = XmlErzeugen(JahrErzeugen(2023));
    const std::size_t p = x.find("<Datum>2023-03-01") + 7;
    x.insert(p, "\r\n\t ");
    x.insert(x.find("</Datum>", p), "\r\n");
    const ImportGelesen g = ImportXmlLesen(x);
    EXPECT_TRUE(g) << g.Beschreibung;
}

TEST(ImportFormatErkennen, RichtetSichNachInhaltNichtNachNamen) {
    EXPECT_EQ(ImportFormatErkennen("  \r\n<FreeXml/>"), ImportFormat::Xml);
    EXPECT_EQ(ImportFormatErkennen("\xEF\xBB\xBF<?xml version=\"1.0\"?>"), ImportFormat::Xml);
    EXPECT_EQ(ImportFormatErkennen("\"Datum\"\t\"Wtag\"\r\n"), ImportFormat::Csv);
    EXPECT_EQ(ImportFormatErkennen(std::string("PK\x03\x04", 4)), ImportFormat::Zip);
    EXPECT_EQ(ImportFormatErkennen("%PDF-1.4"), ImportFormat::Unbekannt);
    EXPECT_EQ(ImportFormatErkennen("Datum ohne Trennzeichen"), ImportFormat::Unbekannt);
    EXPECT_EQ(ImportFormatErkennen(""), ImportFormat::Unbekannt);
}

} // namespace
} // namespace tf

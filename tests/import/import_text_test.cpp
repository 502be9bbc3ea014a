#include <gtest/gtest.h>

#include "core/import/import_text.h"

namespace tf {
namespace {

TEST(ImportFeldBereinigen, LaesstDemLeserNichtsZuLoeschenOderKuerzen) {
    const struct {
        const char* roh;
        const char* erwartet;
    } faelle[] = {
        {"Aus #einem# Munde", "Aus einem Munde"},
        {"Gott\u00A0ist   die Liebe", "Gott ist die Liebe"},
        {"  vorn und hinten  ", "vorn und hinten"},
        {"Zeile eins\r\nZeile zwei\nZeile drei\rvier", "Zeile eins Zeile zwei Zeile drei vier"},
        {"Tab\tgetrennt \u00A0 \u202F gemischt", "Tab getrennt gemischt"},
        {"\xEF\xBB\xBFmit BOM", "mit BOM"},
        {"„HERR“ – ẞ Ω", "„HERR“ – ẞ Ω"},
        {"###", ""},
        {"", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ImportFeldBereinigen(f.roh), f.erwartet) << f.roh;
}

TEST(ImportVersZerlegen, ZerlegtWieDerLeser) {
    const struct {
        const char* text;
        const char* einleitung;
        const char* vers;
    } faelle[] = {
        {"/Jesus spricht:/ Ich bin das Licht.", "Jesus spricht:", " Ich bin das Licht."},
        {"/Jesus spricht: / Ich bin", "Jesus spricht:", " Ich bin"},
        {"/Jesus spricht:/Ich bin", "Jesus spricht:", "Ich bin"},
        {"Ohne Einleitung: ein Satz.", "", "Ohne Einleitung: ein Satz."},
        // Without a colon the reader gives the whole line as verse.
        {"/Der Engel sprach/ Fürchtet euch nicht.", "", "Der Engel sprach Fürchtet euch nicht."},
        // The reader cuts at the first colon.
        {"/Er sprach: zu Mose:/ Geh hin.", "Er sprach:", " zu Mose: Geh hin."},
        {"/:/ Kurz.", "", ": Kurz."},
        {"// Nur Vers.", "", "Nur Vers."},
        {"/Nicht geschlossen: Text", "", "/Nicht geschlossen: Text"},
        {"/Jesus spricht:/", "Jesus spricht:", ""},
    };
    for (const auto& f : faelle) {
        const ImportVers v = ImportVersZerlegen(f.text);
        EXPECT_EQ(v.Einleitung, f.einleitung) << f.text;
        EXPECT_EQ(v.Vers, f.vers) << f.text;
    }
}

TEST(BibelstelleNormalisieren, SchreibweisenDesHerausgebersWerdenZuDenenDerTabelle) {
    const struct {
        const char* roh;
        const char* erwartet;
    } faelle[] = {
        {"1. Johannes 4,16", "1.Johannes 4,16"},
        {"1. Johannes 4,10-11", "1.Johannes 4,10-11"},
        {"1 Mose 1,1", "1.Mose 1,1"},
        {"2.  Korinther 5,17", "2.Korinther 5,17"},
        {"Psalm 23,2-3", "Psalm 23,2-3"},
        {"Psalmen 90,12", "Psalm 90,12"},
        {"Hohes Lied 8,6", "Hohelied 8,6"},
        {"Hoheslied 2,4", "Hohelied 2,4"},
        {"Apostelgeschichte 2,42", "Apostelgeschichte 2,42"},
        {"Ruth 1,16", "Rut 1,16"},
        {"Prediger Salomo 3,1", "Prediger 3,1"},
        {"2. Koenige 5,1", "2.Könige 5,1"},
        {"Philipper 4,5.7", "Philipper 4,5.7"},
        {"Jeremia 1,7", "Jeremia 1,7"},
        {"Johannes 3,16", "Johannes 3,16"},
        {"3. Johannes 1,4", "3.Johannes 1,4"},
        {"Offenbarung des Johannes 21,5", "Offenbarung 21,5"},
        {"Judas", "Judas"},
        // Unknown books stay as they are.
        {"Jesus Sirach 2,1", "Jesus Sirach 2,1"},
        {"1. Makkabäer 2,3", "1. Makkabäer 2,3"},
        {"23,1", "23,1"},
        {"", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(BibelstelleNormalisieren(f.roh), f.erwartet) << f.roh;
}

TEST(BibelstelleNormalisieren, JederTabellennameBleibtUndSeineGetrennteFormWirdVerbunden) {
    // The 66 names of the Bible book table.
    const char* namen[] = {"1.Mose",
                           "2.Mose",
                           "3.Mose",
                           "4.Mose",
                           "5.Mose",
                           "Josua",
                           "Richter",
                           "Rut",
                           "1.Samuel",
                           "2.Samuel",
                           "1.Könige",
                           "2.Könige",
                           "1.Chronik",
                           "2.Chronik",
                           "Esra",
                           "Nehemia",
                           "Ester",
                           "Hiob",
                           "Psalm",
                           "Sprüche",
                           "Prediger",
                           "Hohelied",
                           "Jesaja",
                           "Jeremia",
                           "Klagelieder",
                           "Hesekiel",
                           "Daniel",
                           "Hosea",
                           "Joel",
                           "Amos",
                           "Obadja",
                           "Jona",
                           "Micha",
                           "Nahum",
                           "Habakuk",
                           "Zefanja",
                           "Haggai",
                           "Sacharja",
                           "Maleachi",
                           "Matthäus",
                           "Markus",
                           "Lukas",
                           "Johannes",
                           "Apostelgeschichte",
                           "Römer",
                           "1.Korinther",
                           "2.Korinther",
                           "Galater",
                           "Epheser",
                           "Philipper",
                           "Kolosser",
                           "1.Thessalonicher",
                           "2.Thessalonicher",
                           "1.Timotheus",
                           "2.Timotheus",
                           "Titus",
                           "Philemon",
                           "Hebräer",
                           "Jakobus",
                           "1.Petrus",
                           "2.Petrus",
                           "1.Johannes",
                           "2.Johannes",
                           "3.Johannes",
                           "Judas",
                           "Offenbarung"};
    for (const std::string name : namen) {
        const std::string stelle = name + " 3,16";
        EXPECT_EQ(BibelstelleNormalisieren(stelle), stelle);
        if (name[1] == '.') {
            const std::string mitBlank = name.substr(0, 2) + " " + name.substr(2) + " 3,16";
            EXPECT_EQ(BibelstelleNormalisieren(mitBlank), stelle);
        }
    }
}

} // namespace
} // namespace tf

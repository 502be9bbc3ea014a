// The modern edition checked by parsers and validators from Debian's packages: html5lib and
// tidy for the pages, jsonschema for the data file, icalendar for the calendar file. Texts that
// each format must escape travel through and come back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "core/generator/modern/ausgabe.h"
#include "core/generator/modern/datendateien.h"
#include "modern_hilfen.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Days 1 to 5, 365 and 366 of 2024; day 3 has texts that each format must escape, day 4 a
// verse long enough to be folded many times in the calendar file. Days 2 and 3 have names,
// day 3 one that each format must escape.
Tagestext PruefText(int n) {
    switch (n) {
    case 2:
        // Day 2 mixes Greek, long s, an emoji, a no-break space and a soft hyphen inside words,
        // and pointed Hebrew. Its introduction ends in a blank that must survive.
        return Tagestext{"Er spricht: ", "Ελπίς, ſ und 😀 – in\u00a0jeder\u00adSchrift.",
                         "Psalm 23,1",   "",
                         "עִבְרִית",        "Offenbarung 22,21"};
    case 3:
        // Day 3 carries markup, quotes, ampersand, comma, semicolon, backslashes, an already
        // escaped "\;", and both CRLF and LF breaks. The Lehrtext looks like entities and must
        // come back literally rather than decoded.
        return Tagestext{"<b>\"Zitat\"</b> & ",
                         "a, b; c\\d \\; e\r\nzweite Zeile\nund <script>alert('x')</script>",
                         "1.Mose 1,1-3; 2,4",
                         "'Lehr'",
                         "&amp; &lt;",
                         "Jakobus 1,17"};
    case 4: {
        std::string lang;
        // Twelve repetitions give a verse hundreds of octets long, so the calendar folds it many
        // times, some folds next to multi-octet characters.
        for (int i = 0; i < 12; ++i)
            lang += "Größe ist in der Stille 😀 verborgen; ";
        return Tagestext{"", lang, "Jesaja 30,15", "", lang, "Römer 8,28"};
    }
    default:
        return test::ModernerText(n);
    }
}

// The edition is written once for the whole suite into a shared temporary folder, and every test
// reads those same files.
class ExternePruefung : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ordner_ = std::make_unique<test::TempOrdner>();
        Einstellung e = StandardEinstellung();
        // Switches on optional page parts so their markup and links are validated too. The typed
        // start page exercises conversion to a URL.
        e.ZeileKalender = e.Druckformat = e.BibLink = e.StartseiteLink = 1;
        e.BibUebers = "UE/LB/";
        e.Startseite = "..\\..\\Über uns.html"; // as typed: backslashes, blank, umlaut
        e.SbGrund = 40;
        e.BibFenster = 4;
        // Days 6 to 364 are left out, which keeps days 1 to 5, 365 and 366: seven days.
        jahrgang_ = std::make_unique<ModernerJahrgang>(test::Jahrgang(
            2024, 366, [](int n) { return n > 5 && n < 365; }, PruefText));
        SonntagsnamenZuordnen(*jahrgang_, {{{2024, 1, 2}, "2. Sonntag nach Weihnachten"},
                                           {{2024, 1, 3}, "<b>\"Kar,frei;tag\"</b> & \\n 'x' 😀"}});
        // Each file the edition produces is handed to the callback and written under its name into
        // the suite's folder.
        ModerneAusgabeErstellen(e, *jahrgang_, "20240101T120000Z",
                                [](std::string_view name, std::string_view inhalt) {
                                    ASSERT_TRUE(test::DateiAnlegen(Pfad() / name, inhalt));
                                });
    }
    static void TearDownTestSuite() {
        ordner_.reset();
        jahrgang_.reset();
    }

    static const fs::path& Pfad() { return ordner_->Pfad(); }

    // Runs pruefen.py; fails the test on any problem and returns its "KEY NAME" -> text lines.
    std::map<std::string, std::string> Pruefen(const std::string& argumente) {
        const std::string skript = std::string(TF_SOURCE_DIR) + "/tests/modern/pruefen.py";
        const test::Ausgabe r = test::ProzessAusfuehren("/usr/bin/python3 " +
                                                        test::ShellWort(skript) + " " + argumente);
        EXPECT_EQ(r.Code, 0) << r.Aus << r.Fehler;
        std::map<std::string, std::string> texte;
        std::istringstream zeilen(r.Aus);
        std::string zeile;
        while (std::getline(zeilen, zeile)) {
            std::istringstream teile(zeile);
            std::string schluessel, name, hex;
            // With an empty text `hex` stays empty, so the entry is still created with an empty
            // value.
            teile >> schluessel >> name >> hex; // an empty text has no HEX
            std::string text;
            // An odd trailing hex digit is ignored.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            texte[schluessel + " " + name] = text;
        }
        return texte;
    }

    static std::string Datei(std::string_view name) {
        return test::ShellWort((Pfad() / name).string());
    }

    static std::unique_ptr<test::TempOrdner> ordner_; // the edition
    static std::unique_ptr<ModernerJahrgang> jahrgang_;
};

std::unique_ptr<test::TempOrdner> ExternePruefung::ordner_;
std::unique_ptr<ModernerJahrgang> ExternePruefung::jahrgang_;

TEST_F(ExternePruefung, SeitenNachHtml5libUndTidy) {
    std::string dateien;
    std::size_t anzahl = 0;
    for (const auto& eintrag : fs::directory_iterator(Pfad())) {
        if (eintrag.path().extension() == ".html") {
            dateien += " " + test::ShellWort(eintrag.path().string());
            ++anzahl;
        }
    }
    // Seven day pages plus the two extra pages give 9.
    EXPECT_EQ(anzahl, jahrgang_->Tage.size() + 2); // the day pages, index.html and heute.html
    Pruefen("html" + dateien);
}

TEST_F(ExternePruefung, JsonNachSchemaMitAllenTexten) {
    const auto texte = Pruefen(
        "json " +
        test::ShellWort(std::string(TF_SOURCE_DIR) + "/resources/modern/losungen.schema.json") +
        " " + Datei(LosungenJsonName(2024)));
    // Seven texts per day (the title and six verse texts), one per Sunday name on days 2 and 3,
    // plus one more line: 1 + 49 + 2 = 52.
    ASSERT_EQ(texte.size(), 1 + 7 * jahrgang_->Tage.size() + 2);
    for (const ModernerTag& tag : jahrgang_->Tage) {
        const std::string d = IsoDatum(tag.Datum) + " ";
        // A day without a Sunday name must not have the key at all, not even with an empty value.
        if (tag.Sonntagsname.empty())
            EXPECT_EQ(texte.count(d + "sonntagsname"), 0u);
        else
            EXPECT_EQ(texte.at(d + "sonntagsname"), tag.Sonntagsname);
        EXPECT_EQ(texte.at(d + "datumstitel"), tag.DatumstitelLang);
        EXPECT_EQ(texte.at(d + "losung.einleitung"), tag.Text.LosungEinleitung);
        EXPECT_EQ(texte.at(d + "losung.text"), tag.Text.Losung);
        EXPECT_EQ(texte.at(d + "losung.stelle"), tag.Text.LosungStelle);
        EXPECT_EQ(texte.at(d + "lehrtext.einleitung"), tag.Text.LehrtextEinleitung);
        EXPECT_EQ(texte.at(d + "lehrtext.text"), tag.Text.Lehrtext);
        EXPECT_EQ(texte.at(d + "lehrtext.stelle"), tag.Text.LehrtextStelle);
    }
}

// Line breaks come back as LF: iCalendar TEXT knows only one kind of line break.
std::string MitLf(std::string s) {
    // "a\r\nb\rc" becomes "a\nb\nc": a CRLF pair yields one LF, and a lone CR also yields LF.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

TEST_F(ExternePruefung, IcsNachIcalendarOhneWarnung) {
    const auto texte = Pruefen("ics " + Datei(LosungenIcsName(2024)));
    // Three texts per day: uid, summary and description.
    ASSERT_EQ(texte.size(), 3 * jahrgang_->Tage.size());
    for (const ModernerTag& tag : jahrgang_->Tage) {
        const std::string d = IsoDatum(tag.Datum) + " ";
        const Tagestext& t = tag.Text;
        EXPECT_EQ(texte.at(d + "uid"),
                  "tagesfunke-losung-" + IsoDatum(tag.Datum).erase(7, 1).erase(4, 1));
        EXPECT_EQ(texte.at(d + "summary"),
                  (tag.Sonntagsname.empty() ? "" : tag.Sonntagsname + ": ") + "Losung " +
                      t.LosungStelle + " · Lehrtext " + t.LehrtextStelle);
        // The expected text goes through MitLf because day 3's Losung contains a CRLF.
        EXPECT_EQ(texte.at(d + "description"),
                  MitLf(t.LosungEinleitung + t.Losung + "\n" + t.LosungStelle + "\n\n" +
                        t.LehrtextEinleitung + t.Lehrtext + "\n" + t.LehrtextStelle + "\n\n" +
                        Genehmigungsvermerk(StandardAdressen) + "\n" +
                        std::string(StandardAdressen.HerausgeberSeite)));
    }
}

} // namespace
} // namespace tf

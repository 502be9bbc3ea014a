/*
 * Builds the import tests' inputs. JahrErzeugen fills a whole year of QuellTag records from eleven
 * text templates. XmlErzeugen and CsvErzeugen write those records in the download's formats, and
 * ZipErzeugen packs byte strings into an archive. Each day picks its Losung and Lehrtext templates
 * by its day number n and carries n in its text. Erwartet(n) builds the matching expected
 * Tagestext from the same templates, so it must get the same nurLatin9 as JahrErzeugen. NachLatin9
 * turns UTF-8 into single ISO-8859-15 bytes for the CSV and records any character it cannot hold
 * as a test failure.
 */
#include "vorlagen.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "core/data/zeichensatz.h"

namespace tf::test {
namespace {

// roh and rohStelle are the text and reference as the download writes them; einleitung, vers and
// stelle are what the import must make of them. The entries show the rules: text between slashes
// becomes the introduction, # marks vanish, and no-break spaces, CR LF and runs of spaces become
// one space. References are normalised, for example "Psalmen 90,12" to "Psalm 90,12" and "1.
// Johannes" to "1.Johannes".
struct Vorlage {
    std::string roh, rohStelle;
    std::string einleitung, vers, stelle;
};

// Raw text as the download holds it, and the parts the import must make of it.
const std::vector<Vorlage>& Vorlagen(bool nurLatin9) {
    // Built once on the first call and shared by every later call. The order matters because days
    // pick entries by index and the Latin-9 variant replaces entry 4.
    static const std::vector<Vorlage> basis = {
        {"Der HERR ist mein Hirte; mir wird nichts mangeln.", "Psalm 23,1", "",
         "Der HERR ist mein Hirte; mir wird nichts mangeln.", "Psalm 23,1"},
        {"/Jesus spricht:/ Ich bin das Licht der Welt.", "Johannes 8,12",
         "Jesus spricht:", " Ich bin das Licht der Welt.", "Johannes 8,12"},
        {"Aus #einem# Munde gehet Loben und Fluchen.", "Jakobus 3,10", "",
         "Aus einem Munde gehet Loben und Fluchen.", "Jakobus 3,10"},
        {"Gott ist die Liebe;\u00A0und wer in der Liebe bleibt,   der bleibt in Gott.",
         "1. Johannes 4,16", "",
         "Gott ist die Liebe; und wer in der Liebe bleibt, der bleibt in Gott.", "1.Johannes 4,16"},
        {"„Fürchte dich nicht“ – spricht der HERR.", "Jesaja\u00A041,10", "",
         "„Fürchte dich nicht“ – spricht der HERR.", "Jesaja 41,10"},
        {" /Der Engel sprach:/  #Siehe#, ich verkündige euch große Freude. ", "Lukas 2,10",
         "Der Engel sprach:", " Siehe, ich verkündige euch große Freude.", "Lukas 2,10"},
        {"Lehre uns bedenken,\r\ndass wir sterben müssen.", "Psalmen 90,12", "",
         "Lehre uns bedenken, dass wir sterben müssen.", "Psalm 90,12"},
        {"/Paulus schreibt: / Freuet euch in dem Herrn allewege!", "Philipper 4,4.7",
         "Paulus schreibt:", " Freuet euch in dem Herrn allewege!", "Philipper 4,4.7"},
        {"Siehe, ich mache alles neu.", "Offenbarung 21,5", "", "Siehe, ich mache alles neu.",
         "Offenbarung 21,5"},
        {"Stark wie der Tod ist die Liebe.", "Hohes Lied 8,6", "",
         "Stark wie der Tod ist die Liebe.", "Hohelied 8,6"},
        {"/Mose sprach zum Volk:/ Der HERR wird für euch streiten.", "2. Mose 14,14",
         "Mose sprach zum Volk:", " Der HERR wird für euch streiten.", "2.Mose 14,14"},
    };
    // Entry 4 holds „, “ and –, which ISO-8859-15 cannot encode. The variant changes both the raw
    // text and the expected vers to guillemets, so NachLatin9 never fails and the expectation
    // still matches.
    static const std::vector<Vorlage> latin9 = [] {
        std::vector<Vorlage> v = basis;
        v[4].roh = v[4].vers = "»Fürchte dich nicht«, spricht der HERR.";
        return v;
    }();
    return nurLatin9 ? latin9 : basis;
}

// Day n uses entry n % 11: day 1 uses entry 1, day 11 uses entry 0.
const Vorlage& LosungVorlage(int n, bool l9) {
    return Vorlagen(l9)[n % 11];
}
// Because 5 and 11 share no factor, (n*5+3) % 11 runs through all eleven entries every eleven
// days, in another order than LosungVorlage. For n = 1 it gives 8, and both pick the same entry
// only when n % 11 == 2 (n = 13: 68 % 11 = 2).
const Vorlage& LehrVorlage(int n, bool l9) {
    return Vorlagen(l9)[(n * 5 + 3) % 11];
}

bool Schaltjahr(int j) {
    // Gregorian rule: 2024 and 2000 are leap years, 1900 and 2026 are not.
    return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
}

// 0 = Sunday.
int Wochentag(int j, int m, int t) {
    static constexpr int k[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the previous year, so the leap day falls at the end of the
    // counted year; m must be 1..12 for the table index.
    if (m < 3)
        j -= 1;
    // Worked example: 1 January 2026 gives j = 2025 and 2025 + 506 − 20 + 5 + 0 + 1 = 2517, and
    // 2517 % 7 = 4, a Thursday. 4 January gives 2520 % 7 = 0, the year's first Sunday.
    return (j + j / 4 - j / 100 + j / 400 + k[m - 1] + t) % 7;
}

// Replaces only &, < and >, which is enough for element text; quotes pass unchanged. Working byte
// by byte copies UTF-8 sequences untouched.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Zero-pads to two digits: 4 becomes "04", 12 stays "12".
std::string Zwei(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

} // namespace

std::vector<QuellTag> JahrErzeugen(int jahr, bool nurLatin9) {
    static constexpr std::array<const char*, 7> kNamen = {
        "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    static constexpr int kMonat[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<QuellTag> tage;
    // n is the 1-based day of the year, counted across months, and is the same numbering Erwartet
    // takes.
    int n = 0;
    for (int m = 1; m <= 12; ++m) {
        // February gets 29 days in leap years, so a leap year yields 366 records.
        const int bis = m == 2 && Schaltjahr(jahr) ? 29 : kMonat[m - 1];
        for (int t = 1; t <= bis; ++t) {
            ++n;
            QuellTag q;
            q.Jahr = jahr;
            q.Monat = m;
            q.Tag = t;
            const int w = Wochentag(jahr, m, t);
            q.Wtag = kNamen[static_cast<std::size_t>(w)];
            // The generated name uses n / 7 + 1: 4 January (n = 4) gives "1. Sonntag des Jahres",
            // 11 January (n = 11) the second.
            if (w == 0)
                q.Sonntag = std::to_string(n / 7 + 1) + ". Sonntag des Jahres";
            const Vorlage& a = LosungVorlage(n, nurLatin9);
            const Vorlage& b = LehrVorlage(n, nurLatin9);
            // The day number in round brackets for the Losung and square brackets for the Lehrtext
            // makes every day's texts distinct. A shifted or swapped day therefore fails the
            // comparison with Erwartet.
            q.Losungstext = a.roh + " (" + std::to_string(n) + ")";
            q.Losungsvers = a.rohStelle;
            q.Lehrtext = b.roh + " [" + std::to_string(n) + "]";
            q.Lehrtextvers = b.rohStelle;
            tage.push_back(std::move(q));
        }
    }
    return tage;
}

Tagestext Erwartet(int n, bool nurLatin9) {
    const Vorlage& a = LosungVorlage(n, nurLatin9);
    const Vorlage& b = LehrVorlage(n, nurLatin9);
    // The suffixes follow the cleaned vers, so the import must also fold the space between a
    // template's trailing blank and " (n)".
    return Tagestext{a.einleitung, a.vers + " (" + std::to_string(n) + ")", a.stelle,
                     b.einleitung, b.vers + " [" + std::to_string(n) + "]", b.stelle};
}

std::string XmlErzeugen(const std::vector<QuellTag>& tage, const XmlArt& art) {
    // Crlf picks the line end; Dataroot picks the old export's prolog, root element and row name.
    const std::string nl = art.Crlf ? "\r\n" : "\n";
    const std::string zeile = art.Dataroot ? "Tabelle1" : "Losungen";
    std::ostringstream o;
    if (art.Bom)
        o << "\xEF\xBB\xBF";
    if (art.Dataroot) {
        o << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" << nl
          << "<dataroot xmlns:od=\"urn:schemas-microsoft-com:officedata\" "
             "generated=\"2009-10-01T12:00:00\">"
          << nl << "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
          << "<xsd:element name=\"Tabelle1\"/></xsd:schema>" << nl;
    } else {
        o << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>" << nl << "<FreeXml>"
          << nl;
    }
    // Writes an element only when the optional holds a value. A missing field leaves no element at
    // all, while an empty string gives an empty element.
    const auto feld = [&](const char* name, const std::optional<std::string>& wert) {
        if (wert)
            o << "    <" << name << ">" << Escape(*wert) << "</" << name << ">" << nl;
    };
    for (const QuellTag& q : tage) {
        o << "  <" << zeile << ">" << nl;
        o << "    <Datum>" << q.Jahr << "-" << Zwei(q.Monat) << "-" << Zwei(q.Tag) << "T00:00:00"
          << (art.Punkt000 ? ".000" : "") << "</Datum>" << nl;
        o << "    <Wtag>" << q.Wtag << "</Wtag>" << nl;
        // Mode 1 writes an empty element on every day and drops any name. Mode 2 writes the name
        // where there is one and an empty element otherwise. Mode 0 writes neither.
        if (art.Sonntag == 1 || (art.Sonntag == 2 && q.Sonntag.empty()))
            o << "    <Sonntag />" << nl;
        if (art.Sonntag == 2 && !q.Sonntag.empty())
            o << "    <Sonntag>" << Escape(q.Sonntag) << "</Sonntag>" << nl;
        feld("Losungstext", q.Losungstext);
        feld("Losungsvers", q.Losungsvers);
        feld("Lehrtext", q.Lehrtext);
        feld("Lehrtextvers", q.Lehrtextvers);
        o << "  </" << zeile << ">" << nl;
    }
    o << (art.Dataroot ? "</dataroot>" : "</FreeXml>") << nl;
    // Only the Dataroot variant is converted from UTF-8 to code page 1252, and only after the
    // whole text is built; the other stays UTF-8 as its prolog says.
    return art.Dataroot ? Utf8ZuCp1252(o.str()) : o.str();
}

std::string NachLatin9(const std::string& utf8) {
    // Eight code points that ISO-8859-15 writes as single bytes. The same byte values taken as
    // code points are refused further down, since in ISO-8859-15 those bytes stand for the
    // characters in this table.
    static const std::array<std::pair<char32_t, unsigned char>, 8> kNeu = {{{0x20AC, 0xA4},
                                                                            {0x0160, 0xA6},
                                                                            {0x0161, 0xA8},
                                                                            {0x017D, 0xB4},
                                                                            {0x017E, 0xB8},
                                                                            {0x0152, 0xBC},
                                                                            {0x0153, 0xBD},
                                                                            {0x0178, 0xBE}}};
    std::string out;
    for (char32_t c : Utf8ZuU32(utf8)) {
        bool gefunden = false;
        for (const auto& [cp, b] : kNeu)
            if (cp == c) {
                out += static_cast<char>(b);
                gefunden = true;
            }
        if (gefunden)
            continue;
        const bool ersetzt = c == 0xA4 || c == 0xA6 || c == 0xA8 || c == 0xB4 || c == 0xB8 ||
                             c == 0xBC || c == 0xBD || c == 0xBE;
        // Anything else passes only if it is ASCII, or in 0xA0..0xFF and not one of the eight
        // reassigned values; 0x80..0x9F fail too. A refused character is dropped after the failure
        // is recorded, so the result gets shorter.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF && !ersetzt)) {
            out += static_cast<char>(c);
        } else {
            ADD_FAILURE() << "not in ISO-8859-15: U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    return out;
}

std::string CsvErzeugen(const std::vector<QuellTag>& tage, bool utf8) {
    std::ostringstream o;
    // Every field is quoted and inner quotes are doubled, so a"b becomes "a""b". A missing
    // optional gives "", the same as an empty string.
    const auto feld = [&](const std::optional<std::string>& s) {
        o << '"';
        for (char c : s.value_or(""))
            o << (c == '"' ? "\"\"" : std::string(1, c));
        o << '"';
    };
    // The column order differs from the XML elements: each reference comes before its text.
    o << "\"Datum\"\t\"Wtag\"\t\"Sonntag\"\t\"Losungsvers\"\t\"Losungstext\"\t\"Lehrtextvers\"\t"
         "\"Lehrtext\"\r\n";
    for (const QuellTag& q : tage) {
        // Dates are written DD.MM.YYYY: 3 April 2026 becomes 03.04.2026.
        feld(Zwei(q.Tag) + "." + Zwei(q.Monat) + "." + std::to_string(q.Jahr));
        o << '\t';
        feld(q.Wtag);
        o << '\t';
        feld(q.Sonntag);
        o << '\t';
        feld(q.Losungsvers);
        o << '\t';
        feld(q.Losungstext);
        o << '\t';
        feld(q.Lehrtextvers);
        o << '\t';
        feld(q.Lehrtext);
        o << "\r\n";
    }
    // The conversion runs once on the whole text; the header, quotes and tabs are ASCII and pass
    // unchanged.
    return utf8 ? o.str() : NachLatin9(o.str());
}

std::string ZipErzeugen(const std::vector<std::pair<std::string, std::string>>& eintraege) {
    // An empty list returns the 22-byte end-of-central-directory record alone, which is a complete
    // empty archive built by hand rather than through libzip.
    if (eintraege.empty())
        return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The archive is written into a memory buffer that starts empty.
    zip_source_t* quelle = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    zip_t* z = zip_open_from_source(quelle, ZIP_TRUNCATE, &fehler);
    EXPECT_NE(z, nullptr);
    // The extra reference lets the buffer outlive zip_close, so it can be read back afterwards;
    // zip_source_free releases it at the end.
    zip_source_keep(quelle);
    for (const auto& [name, inhalt] : eintraege) {
        // A name ending in a slash becomes a directory entry with no contents.
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // freep 0 means libzip never frees inhalt's bytes. They must stay valid until zip_close
        // writes the archive, which holds because eintraege is borrowed for the whole call.
        zip_source_t* s = zip_source_buffer(z, inhalt.data(), inhalt.size(), 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    // Closing writes the archive into quelle; reading it back is only possible after that.
    EXPECT_EQ(zip_close(z), 0);
    std::string out;
    EXPECT_EQ(zip_source_open(quelle), 0);
    // The size comes from seeking to the end, then the whole buffer is read in one call and the
    // byte count is checked.
    zip_source_seek(quelle, 0, SEEK_END);
    out.resize(static_cast<std::size_t>(zip_source_tell(quelle)));
    zip_source_seek(quelle, 0, SEEK_SET);
    EXPECT_EQ(zip_source_read(quelle, out.data(), out.size()),
              static_cast<zip_int64_t>(out.size()));
    zip_source_close(quelle);
    zip_source_free(quelle);
    zip_error_fini(&fehler);
    return out;
}

} // namespace tf::test

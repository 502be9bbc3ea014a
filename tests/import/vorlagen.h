#pragma once
// Full-year inputs in the download's formats, made from a handful of invented or public-domain
// (Luther 1912) verses, and the day texts an import of them must give.
#include <optional>
#include <string>
#include <vector>

#include "core/data/tagestext.h"
#include "tests/support/hilfen.h"

namespace tf::test {

// One day as the publisher writes it (UTF-8).
struct QuellTag {
    int Jahr = 0, Monat = 0, Tag = 0;
    std::string Wtag;
    std::string Sonntag;
    std::optional<std::string> Losungstext, Losungsvers, Lehrtext, Lehrtextvers;
};

// Every day of `jahr`. `nurLatin9`: only characters that ISO-8859-15 can hold.
std::vector<QuellTag> JahrErzeugen(int jahr, bool nurLatin9 = false);

// The day text expected for day n (1-based) of JahrErzeugen(jahr, nurLatin9).
Tagestext Erwartet(int n, bool nurLatin9 = false);

struct XmlArt {
    bool Bom = false;
    bool Crlf = false;
    bool Punkt000 = false; // "2024-01-01T00:00:00.000"
    int Sonntag = 1;       // 0: element missing, 1: empty element, 2: filled
    bool Dataroot = false; // old export: root "dataroot", rows "Tabelle1", ISO-8859-1
};

std::string XmlErzeugen(const std::vector<QuellTag>& tage, const XmlArt& art = {});
// Tab-separated, quoted, CR LF, ISO-8859-15 (`utf8`: UTF-8 instead).
std::string CsvErzeugen(const std::vector<QuellTag>& tage, bool utf8 = false);
// UTF-8 to ISO-8859-15; fails the test on a character it cannot hold.
std::string NachLatin9(const std::string& utf8);

// A ZIP archive holding the given entries (name, bytes), deflated.
std::string ZipErzeugen(const std::vector<std::pair<std::string, std::string>>& eintraege);

} // namespace tf::test

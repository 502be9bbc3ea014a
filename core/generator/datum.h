#pragma once
#include <string>
#include <string_view>

namespace tf {

struct Datum {
    int Jahr = 0;
    int Monat = 0; // 1..12
    int Tag = 0;   // 1..31
};

bool IstSchaltjahr(int jahr);
int TageImJahr(int jahr);
int TageImMonat(int jahr, int monat);

// Date of day n of a year (1 = 1 January; n may run outside the year).
Datum DatumZumTag(int jahr, int n);
// 1 Sunday, 2 Monday, ..., 7 Saturday.
int Wochentag(const Datum& d);

std::string_view WochentagName(int wochentag); // "Sonntag" ...
std::string_view MonatName(int monat);         // "Januar" ... "März" (UTF-8) ... "Dezember"

// The names of one day of a generated year.
struct Tagesangaben {
    std::string Jahr;            // the year as the year list shows it
    int Tage = 0;                // days in the data file
    int DatensatzID = 0;         // 1 = 1 January
    std::string DatumstitelLang; // "Sonntag, 2. Januar 2005" (UTF-8)
    std::string DatumstitelKurz; // "02.01.2005"
    std::string HtmlDateiName;   // "0102.html"
    std::string HtmlTagZurueck;  // previous date's page
    std::string HtmlTagVor;      // next date's page
};

// MMDD.html of a date.
std::string HtmlDateiNameZu(const Datum& d);

Tagesangaben TagesangabenErmitteln(std::string_view jahr, int tage, int datensatzId);

} // namespace tf

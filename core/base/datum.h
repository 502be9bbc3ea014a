#pragma once
// Calendar dates of the proleptic Gregorian calendar and their German names.
#include <string>
#include <string_view>

namespace tf {

struct Datum {
    int Jahr = 0;
    int Monat = 0; // 1..12
    int Tag = 0;   // 1..31

    bool operator==(const Datum&) const = default;
};

bool IstSchaltjahr(int jahr);
int TageImJahr(int jahr);
// Days of month 1..12 in a common year or in a leap year; 0 for any other month.
int MonatsTage(int monat, bool schaltjahr);
int TageImMonat(int jahr, int monat);

// Date of day n of a year (1 = 1 January; n may run outside the year).
Datum DatumZumTag(int jahr, int n);
// Day of the year of a valid date (1 = 1 January).
int Jahrestag(const Datum& d);
// 1 Sunday, 2 Monday, ..., 7 Saturday.
int Wochentag(const Datum& d);

std::string_view WochentagName(int wochentag); // "Sonntag" ... "Samstag"; empty outside 1..7
std::string_view MonatName(int monat); // "Januar" ... "März" (UTF-8) ... "Dezember"; empty outside

// "DD.MM.YYYY".
std::string DatumKurz(const Datum& d);
// Appends a number 0..99 as two digits.
void ZweiStellenAnhaengen(std::string& out, int wert);

// The number a year text ("2005") starts with; 0 when it starts with none.
int JahrAusText(std::string_view jahr);

} // namespace tf

/*
 * Derives one day's names from the year text and the day's record number: its MMDD.html page, its
 * neighbours' pages from record numbers one lower and one higher, and long and short date titles.
 */
#include "core/generator/tagesangaben.h"

namespace tf {

std::string HtmlDateiNameZu(const Datum& d) {
    std::string s;
    // "MMDD.html" is always nine characters.
    s.reserve(9);
    ZweiStellenAnhaengen(s, d.Monat);
    ZweiStellenAnhaengen(s, d.Tag);
    s += ".html";
    return s;
}

Tagesangaben TagesangabenErmitteln(std::string_view jahr, int tage, int datensatzID) {
    const int j = JahrAusText(jahr);
    const Datum d = DatumZumTag(j, datensatzID);

    Tagesangaben a;
    a.Jahr = std::string(jahr);
    a.Tage = tage;
    a.DatensatzID = datensatzID;
    a.HtmlDateiName = HtmlDateiNameZu(d);
    a.HtmlTagZurueck = HtmlDateiNameZu(DatumZumTag(j, datensatzID - 1));
    a.HtmlTagVor = HtmlDateiNameZu(DatumZumTag(j, datensatzID + 1));

    a.DatumstitelLang = WochentagName(Wochentag(d));
    a.DatumstitelLang += ", ";
    a.DatumstitelLang += std::to_string(d.Tag);
    a.DatumstitelLang += ". ";
    a.DatumstitelLang += MonatName(d.Monat);
    a.DatumstitelLang += ' ';
    a.DatumstitelLang += std::to_string(d.Jahr);
    a.DatumstitelKurz = DatumKurz(d);
    return a;
}

} // namespace tf

/*
 * Builds the two preview sample pages from fixed data for 2 January 2002 and writes them into the
 * system folder. Both builders first derive the page fragments from the style with year "2002".
 * The day page then joins those fragments, the sample day and the sample texts through the day
 * page's sample writer. The writing functions pair each built page with its file name through
 * SeiteSchreiben, and the overloads without `haken` take the ticks from
 * GewaehlteUebersetzungen(e).
 */
#include "core/preview/beispiele.h"

#include "core/generator/fragmente.h"
#include "core/generator/kalender.h"
#include "core/generator/seite_schreiben.h"
#include "core/generator/tagesseite.h"

namespace tf {
namespace {

// The sample day: Wednesday, 2 January 2002.
Tagesangaben BeispielAngaben() {
    Tagesangaben a;
    a.Jahr = "2002";
    // 365 days because 2002 is not a leap year.
    a.Tage = 365;
    a.DatensatzID = 2;
    a.DatumstitelLang = "Mittwoch, 2.Januar 2002";
    a.DatumstitelKurz = "02.01.2002";
    return a;
}

} // namespace

std::string BeispielLosungSeiteErstellen(const Einstellung& e, const Uebersetzungshaken& haken) {
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "", "2002");
    // The first and fourth fields stay empty; only the sample texts and their references are
    // filled in.
    const Tagestext text{"", std::string(kBeispielLosung),   std::string(kBeispielLosungStelle),
                         "", std::string(kBeispielLehrtext), std::string(kBeispielLehrtextStelle)};
    // The page's own file name is passed in, so the page's links lead back to "temp.html".
    return BeispielTagesseiteErstellen(f, BeispielAngaben(), text, haken, kBeispielLosungDatei);
}

std::string BeispielLosungSeiteErstellen(const Einstellung& e) {
    return BeispielLosungSeiteErstellen(e, GewaehlteUebersetzungen(e));
}

std::string BeispielKalenderSeiteErstellen(const Einstellung& e) {
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "", "2002");
    return BeispielKalenderSeiteErstellen(f);
}

Dateiergebnis hBeispielLosungAktualisieren(const std::filesystem::path& systemordner, const Einstellung& e,
                                  const Uebersetzungshaken& haken) {
    return SeiteSchreiben(systemordner / kBeispielLosungDatei,
                          BeispielLosungSeiteErstellen(e, haken));
}

Dateiergebnis hBeispielLosungAktualisieren(const std::filesystem::path& systemordner, const Einstellung& e) {
    return hBeispielLosungAktualisieren(systemordner, e, GewaehlteUebersetzungen(e));
}

Dateiergebnis hBeispielKalenderAktualisieren(const std::filesystem::path& systemordner,
                                    const Einstellung& e) {
    return SeiteSchreiben(systemordner / kBeispielKalenderDatei, BeispielKalenderSeiteErstellen(e));
}

Dateiergebnis BeispieleSchreiben(const std::filesystem::path& systemordner, const Einstellung& e) {
    Dateiergebnis kalender = hBeispielKalenderAktualisieren(systemordner, e);
    Dateiergebnis losung = hBeispielLosungAktualisieren(systemordner, e);
    // Both pages are always attempted. A calendar failure wins; otherwise the day page's result is
    // returned, whether it succeeded or failed.
    return !kalender ? kalender : losung;
}

} // namespace tf

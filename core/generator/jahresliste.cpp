/*
 * Builds the year list from the data files' years and checks the Datenordner for what has been
 * written of each year.
 */
#include "core/generator/jahresliste.h"

#include <system_error>

#include "core/data/datendatei.h"

namespace tf {

namespace {

bool DateiDa(const fs::path& p) {
    // The error_code overloads make a missing or unreadable path read as absent instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool OrdnerDa(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

Jahreseintrag JahreseintragErmitteln(const Arbeitsbereich& ab, const Jahr& jahr) {
    const fs::path ordner = ab.Datenordner / Ausgabeordner(Ausgabe::Klassisch, jahr.Zahl());
    // The classic year counts as written only when both the calendar and "0417.html" are present.
    Jahreseintrag e{jahr, DateiDa(ordner / "kalender.html") && DateiDa(ordner / "0417.html"), {}};
    for (const Ausgabe a : kAusgaben)
        e.Ausgaben.Setzen(a, a == Ausgabe::Klassisch
                                 ? e.Erstellt
                                 : OrdnerDa(ab.Datenordner / Ausgabeordner(a, jahr.Zahl())));
    return e;
}

std::vector<Jahreseintrag> JahreslisteErmitteln(const Arbeitsbereich& ab) {
    std::vector<Jahreseintrag> liste;
    // Texts that Jahr::AusText rejects are skipped; the rest keep the order JahreErmitteln
    // returns.
    for (const std::string& text : JahreErmitteln(ab.Systemordner))
        if (const std::optional<Jahr> jahr = Jahr::AusText(text))
            liste.push_back(JahreseintragErmitteln(ab, *jahr));
    return liste;
}

} // namespace tf

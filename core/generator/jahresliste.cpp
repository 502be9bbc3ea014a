#include "core/generator/jahresliste.h"

#include <system_error>

#include "core/data/datendatei.h"
#include "core/generator/modern/jahrgang.h"

namespace tf {

namespace {

bool DateiDa(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool OrdnerDa(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

Jahreseintrag JahreseintragErmitteln(const Arbeitsbereich& ab, const Jahr& jahr) {
    const fs::path ordner = ab.Datenordner / jahr.Text();
    return {jahr, DateiDa(ordner / "kalender.html") && DateiDa(ordner / "0417.html"),
            OrdnerDa(ab.Datenordner / std::string(kModernOrdner) / jahr.Text())};
}

std::vector<Jahreseintrag> JahreslisteErmitteln(const Arbeitsbereich& ab) {
    std::vector<Jahreseintrag> liste;
    for (const std::string& text : JahreErmitteln(ab.Systemordner))
        if (const std::optional<Jahr> jahr = Jahr::AusText(text))
            liste.push_back(JahreseintragErmitteln(ab, *jahr));
    return liste;
}

} // namespace tf

// settings show | settings reset
#include "cli/befehle.h"
#include "core/style/einstellungsdatei.h"

namespace tf::cli {
namespace {

constexpr std::string_view kAufruf =
    "settings show | settings reset\n"
    "      show: one line per style field (Name = Wert), then the shown preset names\n"
    "            in list order\n"
    "      reset: writes the settings file of a first start";

// The style as start-up loads it, fields in declared order, then the presets' shown names.
int Zeigen(Kontext& k) {
    const EinstellungsStand stand = StilLaden(k.Bereich.Systemordner);
    for (const EinstellungFeld& f : EinstellungFelder())
        k.Aus << f.Name << " = " << FeldwertText(stand.Aktuell(), f) << "\n";
    for (const std::string& name : stand.AngezeigteNamen())
        k.Aus << name << "\n";
    return kErfolg;
}

int Zuruecksetzen(Kontext& k) {
    if (!ErsterStartSchreiben(k.Bereich.Systemordner)) {
        k.Fehler << "Die Einstellungsdatei konnte nicht geschrieben werden: "
                 << (k.Bereich.Systemordner / kEinstellungsdateiname).string() << "\n";
        return kAbgelehnt;
    }
    return kErfolg;
}

int Einstellungen(Kontext& k) {
    if (k.Argumente.size() != 1)
        return Aufruffehler(k, kAufruf);
    if (k.Argumente[0] == "show")
        return Zeigen(k);
    if (k.Argumente[0] == "reset")
        return Zuruecksetzen(k);
    return Aufruffehler(k, kAufruf);
}

const bool registriert = BefehlRegistrieren("settings", kAufruf, &Einstellungen);

} // namespace
} // namespace tf::cli

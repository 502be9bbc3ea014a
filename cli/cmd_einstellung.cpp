// settings show | settings reset
#include "cli/befehle.h"
#include "core/style/einstellungsdatei.h"

namespace tf::cli {
namespace {

const Befehlsbeschreibung kEinstellungen{
    "settings",
    {{"settings show", "gibt die aktuelle Einstellung und die Namen der Vorgaben aus"},
     {"settings reset", "schreibt die Einstellungsdatei eines ersten Programmstarts"}},
    "settings show: gibt die Einstellung aus, wie sie nach dem Laden beim\n"
    "Programmstart gilt, je Feld eine Zeile „Name = Wert“ in der festen Reihenfolge\n"
    "der Felder, danach die angezeigten Namen der gespeicherten Einstellungen\n"
    "(Vorgaben) in der Reihenfolge der Liste.\n"
    "\n"
    "settings reset: schreibt die Einstellungsdatei ilOptions3.dat im Systemordner\n"
    "so, wie sie ein erster Start mit unverändertem Schließen des Fensters schreibt:\n"
    "Standardeinstellung und die eingebauten Vorgaben."};

// The style as start-up loads it, fields in declared order, then the presets' shown names.
int Zeigen(Kontext& k) {
    // No arguments are checked here because Einstellungen already requires exactly one. The style
    // is loaded as at start-up, so a missing settings file still gives values.
    const EinstellungsStand stand = StilLaden(k.Bereich.Systemordner);
    // Each value is formatted by FeldwertText from the current style; the order comes from
    // EinstellungFelder, not from the file.
    for (const EinstellungFeld& f : EinstellungFelder())
        k.Aus << f.Name << " = " << FeldwertText(stand.Aktuell(), f) << "\n";
    for (const std::string& name : stand.AngezeigteNamen())
        k.Aus << name << "\n";
    return kErfolg;
}

int Zuruecksetzen(Kontext& k) {
    // Any existing settings file is replaced by the first-start content. On failure, the message
    // names the full path of the settings file.
    if (!ErsterStartSchreiben(k.Bereich.Systemordner)) {
        k.Fehler << "Die Einstellungsdatei konnte nicht geschrieben werden: "
                 << (k.Bereich.Systemordner / kEinstellungsdateiname).string() << "\n";
        return kAbgelehnt;
    }
    return kErfolg;
}

// Exactly one argument, "show" or "reset", is accepted. No argument, "show extra" or any other
// word gives the usage error with status 2.
int Einstellungen(Kontext& k) {
    if (k.Argumente.size() != 1)
        return Aufruffehler(k, kEinstellungen);
    if (k.Argumente[0] == "show")
        return Zeigen(k);
    if (k.Argumente[0] == "reset")
        return Zuruecksetzen(k);
    return Aufruffehler(k, kEinstellungen);
}

// Registers the settings command at static initialisation.
const bool registriert = BefehlRegistrieren(kEinstellungen, &Einstellungen);

} // namespace
} // namespace tf::cli

/*
 * Runs a generation with the settings' current style, recording the run and saving the settings
 * file only once the run has reported its start. The caller's start callback is wrapped so that
 * recording happens at that moment, before any later failure. A run that never starts therefore
 * leaves Vermerkt and Gespeichert false.
 */
#include "core/generator/vermerkter_lauf.h"

#include "core/style/einstellungsdatei.h"

namespace tf {

VermerkterLauf ErstellenUndVermerken(Erstellungsauftrag auftrag, EinstellungsStand& stand,
                                     const Zeitpunkt& zeit, Laufbegleitung begleitung) {
    VermerkterLauf v;
    auftrag.Stil = stand.Aktuell();
    const int jahr = auftrag.Jahrgang ? auftrag.Jahrgang->Zahl() : 0;
    // Captures v and stand by reference; these stay valid because TagesfunkeErstellen returns
    // before this function does. The caller's own callback still runs afterwards with the same day
    // count.
    begleitung.Begonnen = [&, weiter = std::move(begleitung.Begonnen)](int tage) {
        stand.LaufVermerken(jahr, zeit);
        v.Vermerkt = true;
        if (weiter)
            weiter(tage);
    };
    v.Lauf = TagesfunkeErstellen(auftrag, begleitung);
    if (v.Vermerkt)
        v.Gespeichert = StilSpeichern(auftrag.Bereich.Systemordner, stand);
    return v;
}

std::string EinstellungNichtGespeichertText(const fs::path& systemordner) {
    return "Die Einstellungsdatei konnte nicht geschrieben werden: " +
           (systemordner / kEinstellungsdateiname).string();
}

} // namespace tf

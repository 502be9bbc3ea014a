/*
 * Builds one year's modern edition and hands each file to the `ablegen` callback by name and
 * content, which decides where it is stored: the stylesheet, one page per day in `j.Tage` order,
 * then the calendar, today page, script, JSON and ICS files.
 */
#include "core/generator/modern/ausgabe.h"

#include "core/generator/modern/datendateien.h"
#include "core/generator/modern/seiten.h"
#include "core/generator/modern/skript.h"
#include "core/generator/modern/stil.h"

namespace tf {

void ModerneAusgabeErstellen(const Einstellung& e, const ModernerJahrgang& j,
                             std::string_view zeitstempel, const Ablage& ablegen,
                             const Adressen& adr) {
    ablegen(kModernStil, ModernesStylesheetErstellen(e));
    // One buffer is reused for every day's page, which is built and passed to `ablegen` before the
    // next day starts.
    std::string seite;
    for (std::size_t i = 0; i < j.Tage.size(); ++i) {
        ModerneTagesseiteErstellen(seite, e, j, i, adr);
        ablegen(j.Tage[i].Datei, seite);
    }
    ablegen(kModernKalender, ModernenKalenderErstellen(e, j, adr));
    ablegen(kModernHeute, ModerneHeuteSeiteErstellen(j.Jahr));
    ablegen(kModernSkript, LosungSkriptErstellen(j.Jahr));
    ablegen(LosungenJsonName(j.Jahr), LosungenJsonErstellen(j, adr));
    ablegen(LosungenIcsName(j.Jahr), LosungenIcsErstellen(j, zeitstempel, adr));
}

} // namespace tf

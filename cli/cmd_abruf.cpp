// fetch JAHR [--accept-terms]
#include "cli/befehle.h"
#include "core/data/jahr.h"
#include "core/publish/abruf.h"

namespace tf::cli {
namespace {

namespace pub = tf::publish;

// The help text for fetch; Aufruffehler prints the usage line from its single Aufrufform whenever
// the arguments do not fit.
const Befehlsbeschreibung kAbruf{
    "fetch",
    {{"fetch JAHR [--accept-terms]",
      "lädt die Jahresdatei des Herausgebers über https herunter und importiert sie"}},
    "Lädt die Jahresdatei JAHR beim Herausgeber herunter (über https) und übernimmt\n"
    "sie wie „tagesfunke import“: mit allen Prüfungen, und bei einem Fehler wird\n"
    "nichts geschrieben. Die Datei bleibt bis dahin im Arbeitsspeicher; ein\n"
    "abgebrochener Download hinterlässt keine Datei.\n"
    "\n"
    "Die Losungen werden nach den Nutzungsbedingungen des Herausgebers abgegeben.\n"
    "Solange sie nicht angenommen sind, nennt fetch ihre Adresse und lädt nichts\n"
    "(Exit-Status 1).\n"
    "  --accept-terms  nimmt die Nutzungsbedingungen an und lädt; Datum und Adresse\n"
    "                  der Bedingungen werden vermerkt, spätere Abrufe brauchen die\n"
    "                  Option nicht mehr\n"
    "\n"
    "Die Adresse, die Zertifizierungsstelle und die Annahme stehen in\n"
    "~/.config/Editor für Tagesfunke/Herausgeber.conf (bzw. unter $XDG_CONFIG_HOME):\n"
    "  [Herausgeber]\n"
    "  adresse = https://…/Losung_{JAHR}_XML.zip  (nur https; leer: die eingebaute)\n"
    "  zertifizierungsstelle = DATEI               (leer: die des Systems)\n"
    "Ein Proxy wird wie üblich mit https_proxy und no_proxy angegeben.\n"
    "\n"
    "Exit-Status 1, wenn die Bedingungen nicht angenommen sind, der Jahrgang noch\n"
    "nicht bereitsteht (404) oder der Download scheitert; die Meldung nennt dann\n"
    "auch den Weg von Hand (Downloadseite, dann „tagesfunke import DATEI“)."};

int Abrufen(Kontext& k) {
    std::string jahrtext;
    bool annehmen = false;
    for (const std::string& a : k.Argumente) {
        // Each argument is accepted once, in any order. A second --accept-terms, a second word, an
        // empty word or any other word starting with '-' falls through to the usage error, so
        // "fetch 2025 2026" ends with status 2 on the word "2026".
        if (a == "--accept-terms" && !annehmen)
            annehmen = true;
        else if (jahrtext.empty() && !a.empty() && a.front() != '-')
            jahrtext = a;
        else
            return Aufruffehler(k, kAbruf);
    }
    // Only a year of four digits names a file of the publisher.
    const std::optional<Jahr> jahr = Jahr::AusText(jahrtext);
    // Both tests must pass. AusText has to read a year, and the text must consist of digits only,
    // so a form such as "+2025" is refused here even if AusText would read it.
    if (!jahr || jahrtext.find_first_not_of("0123456789") != std::string::npos)
        return Aufruffehler(k, kAbruf);

    pub::Abrufauftrag auftrag;
    auftrag.Jahr = jahr->Zahl();
    auftrag.Systemordner = k.Bereich.Systemordner;
    // The flag is only passed on. Whether anything is downloaded without it is decided inside
    // JahrgangAbrufen.
    auftrag.BedingungenAnnehmen = annehmen;
    // The profile locations are resolved on every call; the publisher settings are read from there
    // by the fetch.
    const pub::Profilorte orte = pub::ProfilorteErmitteln();
    const pub::Abrufergebnis e = pub::JahrgangAbrufen(orte, auftrag);
    // Every failed result, whatever its cause, prints the result's own description and maps to
    // status 1. Nothing is printed on the standard output.
    if (!e) {
        k.Fehler << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    // On success, the year, the day count and the written file all come from the import part of
    // the result, not from the arguments.
    k.Aus << "Jahrgang " << e.Import.Jahr << " vom Herausgeber geladen und importiert ("
          << e.Import.Tage << " Tage): " << e.Import.Datei.string() << "\n";
    return kErfolg;
}

// Registration happens during static initialisation of this file; the stored bool is only there to
// force the call.
const bool registriert = BefehlRegistrieren(kAbruf, &Abrufen);

} // namespace
} // namespace tf::cli

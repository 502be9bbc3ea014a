// next-year [--check] [--notify] | next-year --timer
#include "cli/befehle.h"
#include "cli/profilhilfen.h"
#include "core/publish/benachrichtigung.h"
#include "core/publish/herausgeber.h"
#include "core/publish/jahreswechsel.h"

namespace tf::cli {
namespace {

namespace pub = tf::publish;

const Befehlsbeschreibung kNaechstesJahr{
    "next-year",
    {{"next-year [--check] [--notify]",
      "bringt das nächste Jahr auf jede Website, die das laufende zeigt"},
     {"next-year --timer", "die tägliche Erinnerung an das neue Jahr (vom Zeitgeber des Pakets)"}},
    "Bringt das fällige Jahr in einem Schritt auf jede Website: bis 31. Dezember das\n"
    "nächste Jahr, vom 1. bis 15. Januar das laufende (dann zeigt heute.html den\n"
    "Besuchern schon eine Fehlerseite). Betroffen ist jedes Profil, mit dem das Jahr\n"
    "davor veröffentlicht wurde und das fällige noch nicht:\n"
    "  1. fehlen die Losungsdaten, werden sie beim Herausgeber heruntergeladen (nur,\n"
    "     wenn seine Nutzungsbedingungen angenommen sind: tagesfunke fetch JAHR\n"
    "     --accept-terms);\n"
    "  2. das Jahr wird in der Einstellung des letzten Laufs des Vorjahres erstellt\n"
    "     (ohne einen solchen in der aktuellen), mit der modernen Ausgabe, wenn das\n"
    "     Vorjahr mit ihr veröffentlicht wurde;\n"
    "  3. das Jahr und heute.html werden mit jedem betroffenen Profil veröffentlicht,\n"
    "     ohne Rückfragen: das Passwort kommt aus dem Schlüsselbund oder ~/.netrc;\n"
    "  4. je Profil sagt eine Zeile, wie es steht, und welche alten Jahrgänge noch\n"
    "     online sind.\n"
    "Ein abgebrochener Lauf wird einfach wiederholt und macht dort weiter.\n"
    "\n"
    "  --check         ändert nichts und sagt nur je Profil, was fällig ist\n"
    "  --notify        sagt das Ergebnis zusätzlich als Benachrichtigung am Desktop\n"
    "                  (ohne Desktop auf der Fehlerausgabe), nur vom 15. November\n"
    "                  bis 15. Januar und mit „erinnern = ja“ in Herausgeber.conf;\n"
    "                  ein Klick darauf öffnet den Editor auf der Seite\n"
    "                  „Veröffentlichen“\n"
    "  --timer         so ruft der Zeitgeber des Pakets (tagesfunke-erinnerung.timer)\n"
    "                  den Befehl täglich auf: vom 15. November bis 15. Januar und nur\n"
    "                  mit Profilen; mit „automatisch = ja“ in Herausgeber.conf wie\n"
    "                  --notify, sonst wie --check --notify; sonst tut er nichts\n"
    "\n"
    "Exit-Status 0, wenn jedes betroffene Profil das fällige Jahr online hat, sonst 1;\n"
    "mit --check 0, wenn nichts fällig ist, und 1, wenn etwas fällig ist."};

int NaechstesJahr(Kontext& k) {
    pub::Jahreswechselauftrag auftrag;
    bool benachrichtigen = false;
    bool zeitgeber = false;
    for (const std::string& a : k.Argumente) {
        // Each flag is accepted at most once. Repeats, unknown words or any extra argument give
        // the usage error with status 2.
        if (a == "--check" && !auftrag.Pruefen)
            auftrag.Pruefen = true;
        else if (a == "--notify" && !benachrichtigen)
            benachrichtigen = true;
        else if (a == "--timer" && !zeitgeber)
            zeitgeber = true;
        else
            return Aufruffehler(k, kNaechstesJahr);
    }
    // --timer cannot be combined with the other two, because the timer decision sets both checking
    // and notifying itself.
    if (zeitgeber && (auftrag.Pruefen || benachrichtigen))
        return Aufruffehler(k, kNaechstesJahr);
    auftrag.Bereich = k.Bereich;
    // The time is taken once, so the date for the reminder choice and the run itself use the same
    // instant.
    auftrag.Jetzt = Jetzt();
    const pub::Profilorte orte = pub::ProfilorteErmitteln();

    // The reminder's choices. A profile file that cannot be read counts as having profiles:
    // the run then says what is wrong with it.
    if (zeitgeber || benachrichtigen) {
        // The publisher settings are read only when a reminder choice is needed. An unreadable
        // file ends with status 1 before any profile is touched.
        const pub::Herausgeberdatei h = pub::HerausgeberLesen(orte);
        if (!h) {
            k.Fehler << h.Beschreibung << "\n";
            return kAbgelehnt;
        }
        const pub::Profilliste l = pub::ProfileLesen(orte.Profildatei);
        // Unreadable profile list gives true; a readable but empty list gives false; a list with
        // entries gives true.
        const bool profile = !l || !l.Profile.empty();
        const Datum heute = pub::DatumVon(auftrag.Jetzt);
        if (zeitgeber) {
            // The timer has three outcomes. Nichts exits with 0 and changes nothing, Pruefen turns
            // the run into a check only, and any other step runs fully. Whether to notify comes
            // from the decision either way.
            const pub::Zeitgeberauftrag z = pub::ZeitgeberEntscheiden(heute, h.Angaben, profile);
            if (z.Schritt == pub::Zeitgeberschritt::Nichts)
                return kErfolg;
            auftrag.Pruefen = z.Schritt == pub::Zeitgeberschritt::Pruefen;
            benachrichtigen = z.Benachrichtigen;
        } else {
            // With --notify alone the run always happens, but the notification may be switched off
            // by the date or the settings.
            benachrichtigen = pub::ErinnerungErlaubt(heute, h.Angaben, profile);
        }
    }
    // The fetch function is passed in so the run can download missing data for the year that is
    // due.
    auftrag.Abrufen = &pub::JahrgangAbrufen;
    auftrag.Worte.Bericht.Fortsetzen = "„tagesfunke next-year“ setzt fort.";
    auftrag.Worte.Bericht.VeraltetLoeschen = "„tagesfunke publish --delete“";
    // Cancellation comes from AbbruchEinrichten, so the run can stop and a later call continues.
    auftrag.Abbrechen = AbbruchEinrichten();
    // Progress messages go to the error stream, line by line, while the run is going.
    auftrag.Meldung = [&k](const std::string& text) { k.Fehler << text << "\n"; };

    const pub::Jahreswechsel w = pub::NaechstesJahr(orte, auftrag);
    // The report lines go to the standard output only when the result is readable, otherwise to
    // the error stream.
    for (const std::string& zeile : w.Zeilen)
        (w.Lesbar ? k.Aus : k.Fehler) << zeile << "\n";
    // Without a desktop the text goes to the error stream, so that cron mails it.
    if (benachrichtigen && !w.Benachrichtigungstext.empty())
        pub::Benachrichtigen(
            {"Tagesfunke " + std::to_string(w.Faellig.Jahr), w.Benachrichtigungstext},
            pub::BenachrichtigungswegNeben(k.Programmdateiordner), k.Fehler);
    // With a check, exit 0 needs a readable result and nothing due; one due profile gives 1. A
    // full run exits with 0 only if every affected profile has the due year online.
    if (auftrag.Pruefen)
        return w.Lesbar && !w.EtwasFaellig() ? kErfolg : kAbgelehnt;
    return w.AllesOnline() ? kErfolg : kAbgelehnt;
}

// Registers next-year at static initialisation.
const bool registriert = BefehlRegistrieren(kNaechstesJahr, &NaechstesJahr);

} // namespace
} // namespace tf::cli

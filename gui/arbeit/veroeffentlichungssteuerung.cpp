/*
 * Connects the publish engine's use cases to the window. Testen and Veroeffentlichen each run the
 * engine on Sperrarbeit's worker with a Fensterrueckfragen that carries the engine's questions to
 * the GUI thread and queues its progress and notes as signals. The result lives in a shared_ptr
 * held by both the work and the danach lambda. The GUI thread reads it only after the worker has
 * ended, then emits Getestet or Veroeffentlicht followed by Beendet. The free functions build the
 * boxes of the trust dialogue from a Vertrauensfrage, and Fensterrueckfragen chains them for a
 * changed key.
 */
#include "gui/arbeit/veroeffentlichungssteuerung.h"

#include <chrono>
#include <memory>

#include "core/publish/bericht.h"
#include "gui/arbeit/arbeitsfenster.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/basis/text.h"

namespace tf::gui {

namespace pub = tf::publish;

namespace {

// How often the worker reports progress to the page.
constexpr std::chrono::milliseconds kFortschrittsabstand{50};

// The window's wording, copied into every order as Worte for the engine to use in its reports.
const pub::Berichtsworte kWorte{
    "Ein neuer Klick auf „Veröffentlichen“ setzt fort.",
    "„Veraltete Dateien auf dem Server löschen“",
    "Tragen Sie es im Feld „Passwort“ ein; mit „Speichern“ kommt es in den Schlüsselbund.",
    "„tagesfunke next-year“",
    "„Alte Jahrgänge entfernen“"};

} // namespace

Meldung Vertrauensfrage(const pub::Vertrauensfrage& f) {
    // With an empty Art the parenthesis reads just "(SHA-256)"; otherwise the kind and a comma
    // come first.
    const QString art = f.Art.empty() ? QString() : Text(f.Art) + ", ";
    return {QStringLiteral("Unbekannter Server"),
            Text(f.Grund) + "\r\n\r\nFingerabdruck (" + art + "SHA-256):\r\n" +
                Text(f.Fingerabdruck) +
                "\r\n\r\nVergleichen Sie ihn mit dem Fingerabdruck, den Ihr Anbieter nennt. "
                "Nur wenn beide gleich sind, wählen Sie „Vertrauen“; der Fingerabdruck wird "
                "dann gespeichert und künftig geprüft.",
            Symbol::Frage, Knoepfe::VertrauenAbbrechen};
}

Meldung GeaenderterSchluessel(const pub::Vertrauensfrage& f) {
    // With an empty Art nothing follows "Schlüssel"; otherwise the kind follows in parentheses.
    const QString art = f.Art.empty() ? QString() : " (" + Text(f.Art) + ")";
    Meldung m{QStringLiteral("Schlüssel des Servers geändert"),
              QStringLiteral("Der Server %1 zeigt einen anderen Schlüssel%2 als bisher. Das kann "
                             "ein Angriff sein; die Verbindung wurde abgelehnt.")
                      .arg(Text(f.Host), art) +
                  "\r\n\r\nBisher: " + Text(f.Bekannt) + "\r\nJetzt: " + Text(f.Fingerabdruck) +
                  "\r\n\r\nFragen Sie Ihren Anbieter, ob er den Schlüssel gewechselt hat, und "
                  "lassen Sie sich den neuen Fingerabdruck nennen. Nur dann wählen Sie „Neuen "
                  "Schlüssel übernehmen …“ und fügen ihn ein.",
              Symbol::Kritisch, Knoepfe::AbbrechenUebernehmen};
    // Makes Enter choose Abbrechen explicitly; it is also the first button of
    // AbbrechenUebernehmen.
    m.Vorgabe = Antwort::Abbrechen;
    return m;
}

Meldung FingerabdruckEingabe(const pub::Vertrauensfrage& f) {
    return {QStringLiteral("Neuen Schlüssel übernehmen"),
            QStringLiteral("Fügen Sie den Fingerabdruck ein, den Ihr Anbieter für %1 nennt:")
                .arg(Text(f.Host)),
            Symbol::Frage, Knoepfe::OK};
}

Meldung FalscherFingerabdruck(const pub::Vertrauensfrage& f) {
    return {QStringLiteral("Schlüssel des Servers geändert"),
            QStringLiteral("Der eingefügte Fingerabdruck ist nicht der, den der Server %1 jetzt "
                           "zeigt. Der Schlüssel wurde nicht übernommen; es wurde nichts "
                           "übertragen.")
                .arg(Text(f.Host)),
            Symbol::Kritisch, Knoepfe::OK};
}

// The window's side of the use case, on the worker: questions go to the GUI thread and wait
// for the answer there; progress and notes are queued.
class Veroeffentlichungssteuerung::Fensterrueckfragen : public pub::Rueckfragen {
  public:
    Fensterrueckfragen(Veroeffentlichungssteuerung& s, const Arbeitsmittel& mittel)
        : s_(s), mittel_(mittel) {}

    bool NeuemServerVertrauen(const pub::Vertrauensfrage& frage) override {
        // Starts as Abbrechen, so trust is refused when Warten skips the lambda during teardown.
        Antwort antwort = Antwort::Abbrechen;
        mittel_.Warten([&] {
            antwort = s_.meldungen_.Zeigen(s_.fenster_.Fenster(), Vertrauensfrage(frage));
        });
        return antwort == Antwort::Vertrauen;
    }
    // The new key is taken only when the user pastes exactly the fingerprint the server shows
    // (the one the hoster names); anything else is told and refused.
    std::optional<std::string> GeaendertenSchluesselBestaetigen(
        const pub::Vertrauensfrage& frage) override {
        // Stays empty on every path but an exact match: declining the box, cancelling the input, a
        // wrong paste, or a lambda skipped during teardown.
        std::optional<std::string> bestaetigt;
        mittel_.Warten([&] {
            QWidget* fenster = s_.fenster_.Fenster();
            if (s_.meldungen_.Zeigen(fenster, GeaenderterSchluessel(frage)) != Antwort::Uebernehmen)
                return;
            const std::optional<QString> eingabe =
                s_.meldungen_.Eingeben(fenster, FingerabdruckEingabe(frage));
            if (!eingabe)
                return;
            // Only whitespace around the paste is ignored; otherwise the comparison with the shown
            // fingerprint is exact and case-sensitive.
            if (eingabe->trimmed() != Text(frage.Fingerabdruck)) {
                s_.meldungen_.Zeigen(fenster, FalscherFingerabdruck(frage));
                return;
            }
            bestaetigt = frage.Fingerabdruck;
        });
        return bestaetigt;
    }
    std::optional<std::string> PasswortErfragen(const pub::Profil&) override {
        return std::nullopt; // the page's field is the way to give one
    }
    void Fortschritt(const pub::Fortschrittsstand& f) override {
        const auto jetzt = std::chrono::steady_clock::now();
        // The last report (the summary's counts) is never dropped.
        if (!f.Ende && jetzt - zuletzt_ < kFortschrittsabstand)
            return;
        zuletzt_ = jetzt;
        // f is copied into the lambda because it is only a reference into the engine's call; the
        // signal is then emitted from the GUI thread.
        mittel_.Senden([s = &s_, f] { emit s->Fortschritt(f); });
    }
    void Hinweis(const std::string& text) override {
        // The text is converted on the worker, so the queued lambda carries a QString.
        mittel_.Senden([s = &s_, t = Text(text)] { emit s->Hinweis(t); });
    }

  private:
    Veroeffentlichungssteuerung& s_;
    // Refers to the Arbeitsmittel the worker lambda received; each Fensterrueckfragen lives only
    // inside that lambda, so it never outlives it.
    const Arbeitsmittel& mittel_;
    // Default-constructed at the clock's epoch; each report is compared against it until the first
    // one is sent.
    std::chrono::steady_clock::time_point zuletzt_{};
};

Veroeffentlichungssteuerung::Veroeffentlichungssteuerung(Arbeitsfenster& fenster,
                                                         Sperrarbeit& arbeit, Meldungen& meldungen,
                                                         pub::Profilorte orte, QObject* parent)
    : QObject(parent), fenster_(fenster), arbeit_(arbeit), meldungen_(meldungen),
      orte_(std::move(orte)) {}

bool Veroeffentlichungssteuerung::Laeuft() const {
    return arbeit_.Laeuft();
}

void Veroeffentlichungssteuerung::Abbrechen() {
    // Only sets the worker's flag, which a publish order receives as Abbrechen; a test order is
    // given no such pointer.
    if (arbeit_.Laeuft())
        arbeit_.Abbrechen();
}

bool Veroeffentlichungssteuerung::Testen(const std::string& profilname,
                                         std::optional<std::string> passwort) {
    // Refused before the result is allocated; Starten would refuse as well.
    if (arbeit_.Laeuft())
        return false;
    // The worker writes it and the GUI thread reads it in danach only after the thread has ended,
    // so the two never touch it at once.
    auto ergebnis = std::make_shared<pub::Profiltest>();
    const bool gestartet = arbeit_.Starten(
        0,
        [this, ergebnis, profilname, passwort](const Arbeitsmittel& mittel) {
            Fensterrueckfragen rueckfragen(*this, mittel);
            pub::Testauftrag auftrag;
            auftrag.Profilname = profilname;
            auftrag.Passwort = passwort;
            auftrag.Worte = kWorte;
            *ergebnis = pub::ProfilTesten(orte_, auftrag, rueckfragen);
        },
        [this, ergebnis] {
            emit Getestet(*ergebnis);
            emit Beendet();
        });
    if (gestartet)
        emit Gestartet();
    return gestartet;
}

bool Veroeffentlichungssteuerung::Veroeffentlichen(Veroeffentlichungsauftrag auftrag) {
    if (arbeit_.Laeuft())
        return false;
    auto ergebnis = std::make_shared<pub::Veroeffentlichung>();
    // Read before the move below, since the order is gone once moved into the work.
    const bool probelauf = auftrag.Probelauf;
    const bool gestartet = arbeit_.Starten(
        0,
        [this, ergebnis, auftrag = std::move(auftrag)](const Arbeitsmittel& mittel) {
            Fensterrueckfragen rueckfragen(*this, mittel);
            // The captured order is const in the lambda; the copy takes the window's words and the
            // worker's cancel flag.
            pub::Veroeffentlichungsauftrag a = auftrag;
            a.Worte = kWorte;
            a.Abbrechen = mittel.Abbruch;
            *ergebnis = pub::Veroeffentlichen(orte_, a, rueckfragen);
        },
        [this, ergebnis, probelauf] {
            // Getestet or Veroeffentlicht always comes before Beendet, so listeners have the
            // result before the window is free.
            emit Veroeffentlicht(*ergebnis, probelauf);
            emit Beendet();
        });
    if (gestartet)
        emit Gestartet();
    return gestartet;
}

} // namespace tf::gui

#pragma once
// Publishing from the window: "Verbindung testen", the dry run and the publish run of a saved
// profile, each the engine's use case (core/publish/veroeffentlichung.h) on the window's one
// worker while the window is locked but for the page's cancel button. This controller is the
// window's side of the use case: it asks the trust question on the GUI thread, refuses a
// changed key unless the user pastes exactly its new fingerprint, and hands progress, notes and
// results to the page. The keyring is asked on the worker, never on the GUI thread.
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "core/publish/profil.h"
#include "core/publish/veroeffentlichung.h"
#include "gui/basis/meldungen.h"

namespace tf::gui {

class Arbeitsfenster;
class Sperrarbeit;
struct Arbeitsmittel;

// Title of the page's boxes.
inline const QString kVeroeffentlichenTitel = QStringLiteral("Veröffentlichen");

// What the page asks for: the engine's order; the controller adds the window's words and the
// cancel flag of the worker.
using Veroeffentlichungsauftrag = publish::Veroeffentlichungsauftrag;

// The trust question for an unknown host or an unverified certificate; the box of a changed
// key with both fingerprints (each once), "Abbrechen" its default; the input of the new
// fingerprint; and the refusal of a fingerprint that is not the one shown.
Meldung Vertrauensfrage(const publish::Vertrauensfrage& frage);
Meldung GeaenderterSchluessel(const publish::Vertrauensfrage& frage);
Meldung FingerabdruckEingabe(const publish::Vertrauensfrage& frage);
Meldung FalscherFingerabdruck(const publish::Vertrauensfrage& frage);

class Veroeffentlichungssteuerung : public QObject {
    Q_OBJECT
  public:
    Veroeffentlichungssteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                                publish::Profilorte orte, QObject* parent = nullptr);

    // Starts the work and returns at once; false (nothing started) while other work runs.
    bool Testen(const std::string& profilname, std::optional<std::string> passwort);
    bool Veroeffentlichen(Veroeffentlichungsauftrag auftrag);
    // Stops a publish run after the files in flight.
    void Abbrechen();
    bool Laeuft() const;

  signals:
    void Gestartet();
    // Queued from the worker, at most a few times a second, and once at the end.
    void Fortschritt(const tf::publish::Fortschrittsstand& stand);
    // The use case's notes (an unencrypted connection, a fingerprint now trusted), queued.
    void Hinweis(const QString& text);
    void Getestet(const tf::publish::Profiltest& ergebnis);
    void Veroeffentlicht(const tf::publish::Veroeffentlichung& ergebnis, bool probelauf);
    // After Getestet or Veroeffentlicht: the window is free again.
    void Beendet();

  private:
    class Fensterrueckfragen;

    Arbeitsfenster& fenster_;
    Sperrarbeit& arbeit_;
    Meldungen& meldungen_;
    publish::Profilorte orte_;
};

} // namespace tf::gui

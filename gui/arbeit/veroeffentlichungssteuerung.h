#pragma once
// Publishing from the window: "Verbindung testen", the dry run and the publish run, each on the
// window's one worker (the one of the generation run) while the window is locked but for the
// page's cancel button. The engine does the work; this controller finds the password (the
// page's field, else keyring or ~/.netrc), asks the trust question on the GUI thread and runs
// again with the confirmed fingerprint, refuses a changed host key with both fingerprints,
// and reports progress and results to the page.
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "core/publish/abgleich.h"
#include "core/publish/profil.h"
#include "core/publish/verbindungstest.h"
#include "gui/basis/meldungen.h"

namespace tf::gui {

class Arbeitsfenster;
class Sperrarbeit;
struct Arbeitsmittel;

// Title of the page's boxes.
inline const QString kVeroeffentlichenTitel = QStringLiteral("Veröffentlichen");

struct Veroeffentlichungsauftrag {
    publish::Profil Profil;
    // Typed on the page and not stored; without it the keyring or ~/.netrc is asked.
    std::optional<std::string> Passwort;
    std::filesystem::path Datenordner;
    publish::Auswahl Umfang;
    bool Loeschen = false;       // stale files of ours on the server
    bool AllesHochladen = false; // not only what changed
    bool Probelauf = false;      // "Vorschau": list what would be uploaded and deleted
};

// The trust question for an unknown host or an unverified certificate, and the refusal of a
// changed host key; `r` holds the reason and the key the server showed.
Meldung Vertrauensfrage(const publish::Profil& p, const publish::Uebertragungsergebnis& r,
                        const publish::Gegenstellenschluessel& schluessel);
Meldung GeaenderterSchluessel(const publish::Profil& p, const publish::Uebertragungsergebnis& r,
                              const publish::Gegenstellenschluessel& schluessel,
                              const std::filesystem::path& bekannteHosts);

class Veroeffentlichungssteuerung : public QObject {
    Q_OBJECT
  public:
    Veroeffentlichungssteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                                publish::Profilorte orte, QObject* parent = nullptr);

    // Starts the work and returns at once; false (nothing started) while other work runs.
    bool Testen(const publish::Profil& profil, std::optional<std::string> passwort);
    bool Veroeffentlichen(Veroeffentlichungsauftrag auftrag);
    // Stops a publish run after the files in flight.
    void Abbrechen();
    bool Laeuft() const;

  signals:
    void Gestartet();
    // Queued from the worker, at most a few times a second, and once at the end.
    void Fortschritt(const tf::publish::Fortschrittsstand& stand);
    void Getestet(const tf::publish::Verbindungstest& ergebnis);
    void Veroeffentlicht(const tf::publish::Abgleichergebnis& ergebnis, bool probelauf);
    // After Getestet or Veroeffentlicht: the window is free again.
    void Beendet();

  private:
    // Password and connection of the profile, then `lauf` with the trust question between two
    // attempts. `R` is the engine's result (it carries the reason and the server's key).
    template <class R, class Lauf>
    void Arbeiten(const publish::Profil& profil, std::optional<std::string> passwort,
                  const Arbeitsmittel& mittel, R& ergebnis, Lauf lauf);
    // The box for a refused trust (a changed key) after the work.
    void Vertrauensabschluss(const publish::Profil& profil, const publish::Uebertragungsergebnis& r,
                             const publish::Gegenstellenschluessel& schluessel);

    Arbeitsfenster& fenster_;
    Sperrarbeit& arbeit_;
    Meldungen& meldungen_;
    publish::Profilorte orte_;
};

} // namespace tf::gui

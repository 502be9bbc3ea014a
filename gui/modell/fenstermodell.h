#pragma once
// The one model the window binds: the current style with the presets (EinstellungsStand), the
// years of the data files and what has been written of them, the marked year, whether a run
// also writes the modern edition, and what page 5 publishes with which profile. Every change
// goes through a setter here and ends in one report, Geaendert; the controls, the lists and the
// preview follow that report, and the controllers read their choices here, never from a
// widget. A setter given what the model already holds reports nothing, so a widget that shows
// the model and reports its user's changes back cannot start a loop. Tests read the model
// through the window's const view.
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/generator/dateinamen.h"
#include "core/generator/jahresliste.h"
#include "core/publish/bestand.h"
#include "gui/modell/jahresmodell.h"
#include "gui/modell/profilmodell.h"
#include "core/style/vorgaben.h"
#include "core/workspace/arbeitsbereich.h"

namespace tf::gui {

// What a report says changed.
enum class Aenderung {
    Feld,             // one field by the user; the preview shows it
    FeldOhneVorschau, // one field by the user that the preview does not show at once
    Stil,             // the whole style was replaced (preset, "Std.", "Alle Std", loading)
    Liste,            // only the presets list (an entry deleted, a run recorded)
    Jahre,            // the year list
    Ausgaben,         // the editions a run writes beside the classic one
    Markierung,       // the marked year
    Wahl,             // what page 5 publishes
    Profilwahl,       // the profile chosen on page 5
};

// What page 5 publishes: the written years but those the user took out, and the switches
// beside them. A year written later is in until it is taken out.
struct Veroeffentlichungswahl {
    std::set<int> Abgewaehlt;
    bool Heute = true;          // "heute.html"
    bool Modern = true;         // "Moderne Ausgabe"
    bool NurAenderungen = true; // "Nur Änderungen"
    bool Veraltete = false;     // "Veraltete Dateien auf dem Server löschen"

    bool operator==(const Veroeffentlichungswahl&) const = default;
};

// Key of an edition's switch in the per-user settings store: "Ausgabe/Modern".
QString Ausgabeschluessel(Ausgabe a);

class Fenstermodell : public QObject {
    Q_OBJECT
  public:
    // `einstellungsdatei` is the per-user settings store's file (QSettings in INI form);
    // empty: the store of the organisation "Editor für Tagesfunke".
    explicit Fenstermodell(Arbeitsbereich bereich, QString einstellungsdatei = {},
                           QObject* parent = nullptr);

    const Arbeitsbereich& Bereich() const { return bereich_; }

    // ---- style and presets
    const EinstellungsStand& Stand() const { return stand_; }
    const Einstellung& Stil() const { return stand_.Aktuell(); }

    // The state loaded at start (or any replacement of the whole state).
    void StandSetzen(EinstellungsStand stand);
    // A user change of one field: the follow rules apply, the preset selection goes.
    void FeldSetzen(std::int16_t Einstellung::*feld, std::int16_t wert, bool vorschau = true);
    void TextSetzen(std::string Einstellung::*feld, std::string wert, bool vorschau);
    // A pick in the presets list: applies that preset. False (nothing changed) for a position
    // that is no entry.
    bool VorgabeWaehlen(int position);
    // "Std." and "Alle Std".
    void StandardZuruecksetzen();
    void RollbalkenZuruecksetzen();
    // Saves the current style under a shown name, selected and applied. False for a blank name.
    bool Speichern(const std::string& angezeigterName);
    // Deletes the selected preset; the style stays. False without a selection.
    bool MarkierteLoeschen();
    // The run's preset, selected but not applied.
    void LaufVermerken(int jahr, const Zeitpunkt& zeit);

    // ---- years
    const std::vector<Jahreseintrag>& Jahre() const { return jahre_.Eintraege(); }
    // The same years as a list model for the views.
    Jahresmodell& JahreModell() { return jahre_; }
    // Discovers the years of the data files again.
    void JahreErmitteln();
    // Looks at one year again (after a run or an import); a new year takes its place in
    // file-name order.
    void JahrAktualisieren(const Jahr& jahr);
    // The year marked in List2, the one a generation run writes; nullopt when none is. A year
    // no longer found by a discovery is marked no more.
    const std::optional<Jahr>& MarkiertesJahr() const { return markiert_; }
    void JahrMarkieren(const std::optional<Jahr>& jahr);

    // ---- the editions a run writes: the classic one always, the others when switched on
    const Ausgabenmenge& Ausgaben() const { return ausgaben_; }
    void AusgabeSetzen(Ausgabe a, bool an);

    // ---- publishing profiles (the profile file of both programs)
    Profilmodell& Profile() { return profile_; }
    const Profilmodell& Profile() const { return profile_; }
    // The saved profile shown in page 5's fields, the one its runs use; empty: none (a new
    // profile being filled in).
    const std::string& GewaehltesProfil() const { return profil_; }
    void ProfilWaehlen(const std::string& name);

    // ---- what page 5 publishes
    const Veroeffentlichungswahl& Wahl() const { return wahl_; }
    void WahlSetzen(const Veroeffentlichungswahl& wahl);
    // The written years and whether each has its modern edition, in list order.
    std::vector<Jahreseintrag> ErstellteJahre() const;
    // Whether heute.html exists in the data folder (only then can it be published).
    bool HeuteVorhanden() const;
    // What a run publishes by the standing choice: the written years not taken out, heute.html
    // when chosen and written, the modern edition when chosen and written for one of them.
    publish::Auswahl Umfang() const;
    // What the offer after a generation run publishes: `jahr` alone with heute.html and its
    // modern edition where written; the standing choice is neither read nor changed.
    publish::Auswahl UmfangNur(int jahr) const;

  signals:
    void Geaendert(tf::gui::Aenderung art);

  private:
    void FolgenAnwenden(std::int16_t Einstellung::*feld, std::int16_t wert);

    Arbeitsbereich bereich_;
    QString einstellungsdatei_;
    EinstellungsStand stand_;
    Jahresmodell jahre_;
    Profilmodell profile_;
    Ausgabenmenge ausgaben_{Ausgabe::Klassisch};
    std::optional<Jahr> markiert_;
    std::string profil_;
    Veroeffentlichungswahl wahl_;
};

} // namespace tf::gui

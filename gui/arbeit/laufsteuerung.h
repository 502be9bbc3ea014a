#pragma once
// The generation run from BefErstellen: the question, the refusals with the field they point
// to, the run's preset, then the core run on the worker while the window is locked, one box per
// day without text, and the final message.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/generator/lauf.h"
#include "gui/basis/meldungen.h"

namespace tf::gui {

class Arbeitsfenster;
class Fenstermodell;
class Sperrarbeit;
enum class Eingabefeld;

// Titles and question of the run's boxes.
inline const QString kErstellenTitel = QStringLiteral("Tagesfunke erstellen");
inline const QString kErstelltTitel = QStringLiteral("Tagesfunke");
inline const QString kErstellenFrage =
    QStringLiteral("Eventuell schon vorhandene Daten für das markierte Jahr werden "
                   "überschrieben!\r\n\r\nSollen die Tagesfunke für das Jahr jetzt neu erstellt "
                   "werden?");

// How the window answers a reason of the run: the box's title and, for a refusal, the field
// the user is sent to (none for the data file and for an incomplete run).
struct Laufantwort {
    QString Titel;
    std::optional<Eingabefeld> Feld;
};
Laufantwort LaufantwortZu(Laufgrund grund);

// The offer of the final message after a run of a year published before with `profile`
// (the last used first).
QString Angebotstext(const QString& jahr, const QStringList& profile);

class Laufsteuerung : public QObject {
    Q_OBJECT
  public:
    Laufsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                  Fenstermodell& modell, QObject* parent = nullptr);

    // Click on BefErstellen. A refused or unanswered run ends before this returns; a started
    // run returns at once and ends with Beendet().
    void Erstellen();

    // The profiles a year was published with before (the engine's records), the last used
    // first; the final message of a run of that year then offers "Jetzt veröffentlichen"
    // with one of them or all.
    std::function<QStringList(const Jahr& jahr)> VeroeffentlichtMit;

  signals:
    // A started run ended: the window is unlocked and the final message was shown.
    void Beendet();
    // The user chose "Jetzt veröffentlichen" in the final message: with these profiles, one
    // after another.
    void JetztVeroeffentlichen(const QStringList& profile, int jahr);

  private:
    void Melden(const QString& titel, const std::string& text, Symbol art);

    Arbeitsfenster& fenster_;
    Sperrarbeit& arbeit_;
    Meldungen& meldungen_;
    Fenstermodell& modell_;
};

} // namespace tf::gui

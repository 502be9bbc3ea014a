#pragma once
// The generation run from BefErstellen: the question, the preconditions with their group
// switch and focus move, the run's preset, then the core run on a worker while the window is
// locked, one box per day without text, and the final message.
#include <QObject>

#include "core/style/vorgaben.h"
#include "core/workspace/arbeitsbereich.h"
#include "gui/app/meldungen.h"

namespace tf::gui {

class Arbeitsfenster;
class Sperrarbeit;

class Laufsteuerung : public QObject {
    Q_OBJECT
  public:
    Laufsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                  const Arbeitsbereich& bereich, const EinstellungsStand& stand,
                  QObject* parent = nullptr);

    // Click on BefErstellen. A refused or unanswered run ends before this returns; a started
    // run returns at once and ends with Beendet().
    void Erstellen();

  signals:
    // A started run ended: the window is unlocked and the final message was shown.
    void Beendet();

  private:
    void Melden(const std::string& titel, const std::string& text, Symbol art);

    Arbeitsfenster& fenster_;
    Sperrarbeit& arbeit_;
    Meldungen& meldungen_;
    const Arbeitsbereich& bereich_;
    const EinstellungsStand& stand_;
};

} // namespace tf::gui

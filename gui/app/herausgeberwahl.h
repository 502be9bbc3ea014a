#pragma once
// Beside the terms on page 3: whether the publisher's terms were accepted (the first download
// accepts them) and the two choices of the winter reminder, "Im Winter an das neue Jahr
// erinnern" and "Neues Jahr automatisch herunterladen, erstellen und veröffentlichen" (the
// second only once the terms were accepted). Both are stored in Herausgeber.conf at once, where
// the command line and the reminder read them; nothing of this goes into the settings file.
#include <QWidget>

#include "core/publish/profil.h"
#include "gui/basis/meldungen.h"

class QCheckBox;
class QLabel;

namespace tf::gui {

inline const QString kErinnernText = QStringLiteral("Im Winter an das neue Jahr erinnern");
inline const QString kAutomatischText =
    QStringLiteral("Neues Jahr automatisch herunterladen, erstellen und veröffentlichen");

class Herausgeberwahl : public QWidget {
    Q_OBJECT
  public:
    Herausgeberwahl(publish::Profilorte orte, Meldungen& meldungen, QWidget* eltern = nullptr);

    // Shows what Herausgeber.conf holds now (after a download accepted the terms, or after the
    // command line changed it).
    void Laden();

    QCheckBox* Erinnern() const { return checkErinnern_; }
    QCheckBox* Automatisch() const { return checkAutomatisch_; }
    QLabel* Bedingungen() const { return labelBedingungen_; }

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    // Stores one switch; a file that cannot be written is said and the boxes show the file.
    void Speichern(bool erinnern, bool automatisch);

    publish::Profilorte orte_;
    Meldungen& meldungen_;
    QLabel* labelBedingungen_ = nullptr;
    QCheckBox* checkErinnern_ = nullptr;
    QCheckBox* checkAutomatisch_ = nullptr;
    bool laedt_ = false; // the boxes are being set from the file, not by the user
};

} // namespace tf::gui

#pragma once
// The dialog that asks for the name under which the current style is saved as a preset.
#include <QDialog>
#include <QString>

#include "core/style/vorgaben.h"
#include "gui/basis/meldungen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tf::gui {

class DlgFarbmuster : public QDialog {
    Q_OBJECT
  public:
    // `stand` tells which names are taken; questions go through `meldungen`.
    DlgFarbmuster(const EinstellungsStand& stand, Meldungen& meldungen, QWidget* parent = nullptr);

    // Puts the proposal into Text1, selected in full, and shows the dialog modally. The name
    // typed is then in EinstellName (empty when cancelled).
    void NameAbfragen(const QString& vorschlag);

    QString EinstellName;

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* BefOK;
    QPushButton* BefAbbrechen;

  protected:
    void showEvent(QShowEvent* ereignis) override;

  public slots:
    void reject() override;

  private:
    void BefOKClick();

    const EinstellungsStand& stand_;
    Meldungen& meldungen_;
};

} // namespace tf::gui

#pragma once
// Page 2, "Tagesfunke testen": the created years in a list, their page of 17 April or their
// calendar shown in the lower frame of a fixed frameset, and the data folder opened in the
// desktop's file manager.
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "core/workspace/arbeitsbereich.h"
#include "gui/basis/oeffner.h"

class QCheckBox;
class QLabel;
class QAbstractItemModel;
class QListView;
class QSortFilterProxyModel;
class QPushButton;
class QWebEngineView;

namespace tf::gui {

// Usage text of the page; paragraphs separated by CR LF CR LF.
extern const QString kTestseiteHinweis;

class TestSeite : public QWidget {
    Q_OBJECT

  public:
    TestSeite(const Arbeitsbereich& bereich, QWidget* eltern = nullptr);

    // The year model (Jahresmodell) whose written years List3 shows: a year whose folder holds
    // both "kalender.html" and "0417.html".
    void JahreSetzen(QAbstractItemModel* jahre);
    // After the years were looked at again: the selected position is kept when it still
    // exists, else the first year is selected, and the selected year is shown; with no year the
    // list and the three buttons are disabled.
    void JahreAktualisieren();
    // The year selected in List3; empty when none.
    QString GewaehltesJahr() const;
    // Shows the frameset "frameindex.html" of the system folder, when it exists.
    void FramesetLaden();

    // 1 after "Zum Kalender von:", 0 after "Zum 17.04. von:" (and at start).
    int ZuletztKalender() const { return zuletztKalender_; }
    // File name of the document shown as a whole ("frameindex.html" while the frameset is).
    QString LocationName() const;
    // The page last sent into the frame "Frame_Unten".
    QUrl RahmenZiel() const { return rahmenZiel_; }

    // Replaces the desktop call of "Datenordner zeigen" (tests).
    void OeffnerSetzen(UrlOeffner oeffner) { oeffner_ = std::move(oeffner); }

  signals:
    // A page was sent into the frame "Frame_Unten".
    void RahmenGeladen(const QUrl& ziel);

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    void Zum17April();
    void ZumKalender();
    void JahrGewaehlt();
    // Opens the selected year's file in the lower frame; false when there is nothing to open.
    bool SeiteOeffnen(const QString& datei);
    void RahmenNavigieren(const QUrl& ziel);
    void DatenordnerZeigen();
    void KnoepfeAusrichten();
    // The modern choice is offered while the selected year has a modern edition.
    void ModernAnbieten();

    Arbeitsbereich bereich_;
    UrlOeffner oeffner_ = MitDesktopOeffnen;
    int zuletztKalender_ = 0;
    bool laedt_ = false; // the view is loading a document
    QUrl ausstehend_;    // frame target waiting for the document to finish loading
    QUrl rahmenZiel_;

    QLabel* label13_;
    QWebEngineView* wb2_;
    QPushButton* command2_;
    QPushButton* command3_;
    QListView* list3_;
    QSortFilterProxyModel* erstellt_;
    int zeile_ = -1; // the last selected position in List3
    QPushButton* befOrdner_;
    QCheckBox* checkModernZeigen_; // the year's modern edition instead of the classic one
    QLabel* label15_;
};

} // namespace tf::gui

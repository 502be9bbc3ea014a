#pragma once
// The editor window on temporary folders: a program folder holding a copy of the built
// System folder and an empty data folder; message boxes answered by the test.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "gui/app/anwendung.h"
#include "gui/app/bibeltext.h"
#include "tests/support/hilfen.h"
#include "hilfen/antwortende_meldungen.h"
#include "hilfen/eigenes_heim.h"

namespace tf::gui::test {

class FensterUmgebung {
  public:
    FensterUmgebung() {
        tf::test::ProgrammordnerAnlegen(programm_.path().toStdString(), false);
        bereich_ =
            ArbeitsbereichEinrichten(programm_.path().toStdString(), daten_.path().toStdString());
    }

    // The window as start-up leaves it (not shown).
    Bibeltext& Fenster() {
        if (!fenster_) {
            Fensteranschluesse anschluesse{Meldungen, programm_.path() + "/speicher.ini"};
            anschluesse.Uhr = [this] { return Uhr(); };
            fenster_ = std::make_unique<Bibeltext>(bereich_, std::move(anschluesse));
            fenster_->Starten();
        }
        return *fenster_;
    }

    // Closes the window (which writes the settings file) and forgets it.
    void Schliessen() {
        fenster_->close();
        fenster_.reset();
    }

    const Arbeitsbereich& Bereich() const { return bereich_; }
    // The per-user settings store the window was given.
    QString Speicher() const { return programm_.path() + "/speicher.ini"; }
    QString Systemdatei(const QString& name) const {
        return QString::fromStdString((bereich_.Systemordner / name.toStdString()).string());
    }

    AntwortendeMeldungen Meldungen;
    // The window's clock: a day in June unless a test sets another, so that no test depends
    // on the month it runs in (the turn-of-year note).
    std::function<std::chrono::system_clock::time_point()> Uhr = [] {
        return std::chrono::system_clock::from_time_t(1781870400); // 2026-06-19 12:00 UTC
    };

  private:
    QTemporaryDir programm_;
    QTemporaryDir daten_;
    Arbeitsbereich bereich_;
    std::unique_ptr<Bibeltext> fenster_;
};

// List position of a stored preset name, -1 when it is not listed.
inline int ListenPosition(const EinstellungsStand& stand, const std::string& name) {
    const auto& namen = stand.List1();
    const auto treffer = std::find(namen.begin(), namen.end(), name);
    return treffer == namen.end() ? -1 : static_cast<int>(treffer - namen.begin());
}

// Clicks row `zeile` of List1, as the user picks an entry.
inline void ZeileKlicken(Bibeltext& fenster, int zeile) {
    auto* list1 = fenster.findChild<QListWidget*>(QStringLiteral("List1"));
    list1->scrollToItem(list1->item(zeile));
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {},
                      list1->visualItemRect(list1->item(zeile)).center());
}

// Picks the entry of a stored preset name in List1 with a click, as the user would.
inline void EintragWaehlen(Bibeltext& fenster, const std::string& name) {
    ZeileKlicken(fenster, ListenPosition(fenster.Modell().Stand(), name));
}

// A user change that leaves the style as it was: the presets selection goes.
inline void AuswahlDurchAenderungAufheben(Bibeltext& fenster) {
    auto* kasten = fenster.findChild<QAbstractButton*>(QStringLiteral("Check4"));
    kasten->click();
    kasten->click();
}

// The rows of a list view as its model shows them.
inline QStringList Zeilen(const QAbstractItemView* ansicht) {
    QStringList zeilen;
    for (int i = 0; i < ansicht->model()->rowCount(); ++i)
        zeilen << ansicht->model()->index(i, 0).data().toString();
    return zeilen;
}

// The child control of the window with this object name.
template <class T> T* Control(const QWidget& fenster, const QString& name) {
    T* control = fenster.findChild<T*>(name);
    if (!control)
        qFatal("Kein Control %s", qPrintable(name));
    return control;
}

} // namespace tf::gui::test

// main() of a window test: a temporary home (the HTML view keeps its profile there) and the
// editor's application settings.
#define TF_FENSTER_TEST_MAIN(Klasse)                                                               \
    TF_QTEST_MAIN_EIGENES_HEIM_MIT(Klasse, tf::gui::AnwendungVorbereiten(),                        \
                                   tf::gui::AnwendungEinrichten())

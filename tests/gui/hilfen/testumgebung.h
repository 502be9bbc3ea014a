#pragma once
// A temporary program folder (a copy of the built System folder with the demo years) and data
// folder, a private HOME for the settings store and the lock, and a stand-in for the main
// window's side of the run and the import.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <string>

#include "core/style/vorgaben.h"
#include "core/workspace/arbeitsbereich.h"
#include "tests/support/hilfen.h"
#include "gui/arbeit/arbeitsfenster.h"
#include "gui/modell/fenstermodell.h"

namespace tf::gui::test {

namespace fs = std::filesystem;

// HOME and the XDG folders point into a temporary folder for the whole test program, so
// neither the settings store nor the single-instance lock touch the real home.
inline void PrivatesHeimEinrichten(const QTemporaryDir& heim) {
    const QString p = heim.path();
    qputenv("HOME", QFile::encodeName(p));
    qputenv("XDG_DATA_HOME", QFile::encodeName(p + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(p + "/.config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(p + "/.cache"));
}

// Program folder <tmp>/Programm with System/ (and Hilfe/ when built) copied from the build,
// data folder <tmp>/Daten/losung.
class Testordner {
  public:
    Testordner() {
        const fs::path wurzel = QFile::encodeName(tmp_.path()).toStdString();
        const fs::path programm = wurzel / "Programm";
        tf::test::ProgrammordnerAnlegen(programm);
        bereich_ = ArbeitsbereichEinrichten(programm, wurzel / "Daten" / "losung");
    }
    const Arbeitsbereich& Bereich() const { return bereich_; }
    fs::path Wurzel() const { return QFile::encodeName(tmp_.path()).toStdString(); }

  private:
    QTemporaryDir tmp_;
    Arbeitsbereich bereich_;
};

// Regular files below `ordner` (0 when it does not exist).
inline int DateienUnter(const fs::path& ordner) {
    int n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ordner, ec), e; !ec && it != e; it.increment(ec))
        if (it->is_regular_file())
            ++n;
    return n;
}

// The window's side as a plain widget: Progress1, List2 and records of what was asked of it.
// With a model, List2 reports its user's mark into the model and shows the model's mark, and
// shows the model's years again whenever they change.
class Testfenster : public QWidget, public Arbeitsfenster {
  public:
    explicit Testfenster(Fenstermodell* modell = nullptr) : modell_(modell) {
        auto* layout = new QVBoxLayout(this);
        progress1_ = new QProgressBar(this);
        progress1_->hide();
        list2_ = new QListWidget(this);
        layout->addWidget(progress1_);
        layout->addWidget(list2_);
        if (!modell_)
            return;
        QObject::connect(list2_, &QListWidget::itemSelectionChanged, this, [this] {
            const QList<QListWidgetItem*> auswahl = list2_->selectedItems();
            modell_->JahrMarkieren(auswahl.isEmpty()
                                       ? std::nullopt
                                       : Jahr::AusText(auswahl.first()->text().toStdString()));
        });
        QObject::connect(modell_, &Fenstermodell::Geaendert, this, [this](Aenderung art) {
            if (art == Aenderung::Jahre) {
                QStringList jahre;
                for (const Jahreseintrag& e : modell_->Jahre())
                    jahre << QString::fromStdString(e.Jahrgang.Text());
                const QSignalBlocker sperre(list2_);
                list2_->clear();
                list2_->addItems(jahre);
            }
            if (art == Aenderung::Jahre || art == Aenderung::Markierung)
                MarkierungZeigen();
        });
    }

    QWidget* Fenster() override { return this; }
    void Sperren(bool gesperrt) override {
        Gesperrt = gesperrt;
        Sperrverlauf << gesperrt;
    }
    void FortschrittBeginnen(int maximum) override {
        progress1_->setRange(0, maximum);
        progress1_->setValue(0);
        progress1_->show();
    }
    void FortschrittSetzen(int wert) override { progress1_->setValue(wert); }
    void FortschrittBeenden() override {
        progress1_->hide();
        progress1_->setValue(0);
    }
    void FeldZeigen(Eingabefeld feld) override { Felder << feld; }

    QProgressBar* Progress1() const { return progress1_; }
    QListWidget* List2() const { return list2_; }
    // The years as the list shows them.
    QStringList Jahre() const {
        QStringList j;
        for (int i = 0; i < list2_->count(); ++i)
            j << list2_->item(i)->text();
        return j;
    }
    // Shows `jahre` (not the model's) with row `auswahl` marked (-1: none), as if the user
    // marked it.
    void JahreSetzen(const QStringList& jahre, int auswahl) {
        {
            const QSignalBlocker sperre(list2_);
            list2_->clear();
            list2_->addItems(jahre);
        }
        list2_->setCurrentRow(auswahl);
        if (modell_)
            modell_->JahrMarkieren(auswahl < 0 ? std::nullopt
                                               : Jahr::AusText(jahre[auswahl].toStdString()));
    }

    bool Gesperrt = false;
    QList<bool> Sperrverlauf;
    QList<Eingabefeld> Felder;

  private:
    void MarkierungZeigen() {
        const std::optional<Jahr>& jahr = modell_->MarkiertesJahr();
        const auto treffer =
            jahr ? list2_->findItems(QString::fromStdString(jahr->Text()), Qt::MatchExactly)
                 : QList<QListWidgetItem*>();
        if (treffer.isEmpty())
            list2_->clearSelection();
        else if (list2_->currentItem() != treffer.first() || !treffer.first()->isSelected())
            list2_->setCurrentItem(treffer.first());
    }

    Fenstermodell* modell_ = nullptr;
    QProgressBar* progress1_ = nullptr;
    QListWidget* list2_ = nullptr;
};

} // namespace tf::gui::test

// From a click on a colour row to both preview views showing the new pages: the time a user
// waits to see a change. The real window on a copy of the built System folder; each
// repetition is one click (alternating between two rows, so every click is a change) up to the
// preview's finished load of the frameset with the day and the calendar sample.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vorschau_klick_bench [benchmark options]
//
// The median of the repetitions is the figure; goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>

#include "core/workspace/arbeitsbereich.h"
#include "gui/app/anwendung.h"
#include "gui/app/bibeltext.h"
#include "gui/basis/meldungen.h"
#include "gui/preview/vorschau.h"
#include "gui/widgets/farbliste.h"

namespace {

class KeineBoxen : public tf::gui::Meldungen {
  public:
    tf::gui::Antwort Zeigen(QWidget*, const tf::gui::Meldung&) override {
        return tf::gui::Antwort::OK;
    }
    void Hinweisen(QWidget*, const tf::gui::Meldung&) override {}
    Wahlantwort Waehlen(QWidget*, const tf::gui::Meldung&) override {
        return {tf::gui::Antwort::OK, 0};
    }
    std::optional<QString> Eingeben(QWidget*, const tf::gui::Meldung&) override {
        return std::nullopt;
    }
};

bool OrdnerKopieren(const QString& von, const QString& nach) {
    QDir().mkpath(nach);
    for (const QFileInfo& info :
         QDir(von).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString ziel = nach + "/" + info.fileName();
        if (info.isDir() ? !OrdnerKopieren(info.filePath(), ziel)
                         : !QFile::copy(info.filePath(), ziel))
            return false;
    }
    return true;
}

// Lets events run until the preview has loaded, at most `ms`; false on time-out.
bool GeladenAbwarten(tf::gui::Vorschau& vorschau, int ms) {
    if (!vorschau.Laedt())
        return true;
    QEventLoop schleife;
    QObject::connect(&vorschau, &tf::gui::Vorschau::Geladen, &schleife, &QEventLoop::quit);
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
    return !vorschau.Laedt();
}

struct Umgebung {
    QTemporaryDir programm;
    QTemporaryDir daten;
    KeineBoxen boxen;
    std::unique_ptr<tf::gui::Bibeltext> fenster;

    bool Einrichten() {
        if (!OrdnerKopieren(QStringLiteral(TF_BINARY_DIR "/System"), programm.path() + "/System"))
            return false;
        const tf::Arbeitsbereich bereich = tf::ArbeitsbereichEinrichten(
            programm.path().toStdString(), daten.path().toStdString());
        fenster = std::make_unique<tf::gui::Bibeltext>(
            bereich, tf::gui::Fensteranschluesse{boxen, programm.path() + "/speicher.ini"});
        fenster->Starten();
        fenster->show();
        return GeladenAbwarten(fenster->Vorschauansicht(), 20000);
    }
};

void BM_KlickBisVorschauGeladen(benchmark::State& state) {
    static Umgebung umgebung;
    static const bool bereit = umgebung.Einrichten();
    if (!bereit) {
        state.SkipWithError("window or preview not ready");
        return;
    }
    auto* liste = umgebung.fenster->findChild<tf::gui::FarbListe*>(QStringLiteral("NetFarben5"));
    QWidget* bild = liste->BildP2();
    const int z = liste->Zeilenhoehe();
    // Two rows in view: the first and the second visible one.
    const QPoint zeile1 = bild->mapFrom(liste, QPoint(60, z / 2));
    const QPoint zeile2 = zeile1 + QPoint(0, z);
    tf::gui::Vorschau& vorschau = umgebung.fenster->Vorschauansicht();
    bool zweite = false;
    for (auto _ : state) {
        zweite = !zweite;
        QTest::mouseClick(bild, Qt::LeftButton, {}, zweite ? zeile2 : zeile1);
        if (!vorschau.Laedt()) {
            state.SkipWithError("the click did not refresh the preview");
            break;
        }
        if (!GeladenAbwarten(vorschau, 10000)) {
            state.SkipWithError("the preview did not finish loading within 10 s");
            break;
        }
    }
}
BENCHMARK(BM_KlickBisVorschauGeladen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(41);

} // namespace

int main(int argc, char** argv) {
    tf::gui::AnwendungVorbereiten();
    QApplication app(argc, argv);
    tf::gui::AnwendungEinrichten();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

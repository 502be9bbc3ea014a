/*
 * Imports one local data file on the shared Sperrarbeit, whether it was dropped on the window or
 * chosen in a file dialog from the year list's context menu. Einrichten must run before drops or
 * the menu work; it makes this object an event filter of the drop target and hooks up the list's
 * custom context menu. Both ways end in Importieren, which starts the work with a shared result.
 * The finishing lambda puts a recognised year into the model and marks it, shows the message and
 * emits Beendet. While other work runs, drags are refused and the menu entries are disabled.
 */
#include "gui/arbeit/importsteuerung.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QAbstractScrollArea>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "core/generator/lauf.h"
#include "gui/basis/startordner.h"
#include "core/import/import.h"
#include "gui/arbeit/arbeitsfenster.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/modell/fenstermodell.h"

namespace tf::gui {

namespace {

// Default Dateiwahl: the unique_ptr deletes the dialog on return. A cancelled dialog or an empty
// selection gives an empty string, which callers treat as no choice.
QString StandardDateiwahl(QWidget* eltern) {
    std::unique_ptr<QFileDialog> dialog(ImportDateidialog(eltern));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

QString ErfolgMeldung(const ImportErgebnis& e) {
    return QStringLiteral("Die Losungsdaten für das Jahr %1 wurden importiert (%2 Tage).")
        .arg(e.Jahr)
        .arg(e.Tage);
}

} // namespace

// Opens in the download folder, as Startordner adjusts it. The filter takes xml, csv and zip in
// lower or upper case, and "all files" is the second choice.
QFileDialog* ImportDateidialog(QWidget* eltern) {
    auto* dialog = new QFileDialog(
        eltern, kImportTitel,
        Startordner(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)),
        QStringLiteral("Losungsdaten (*.xml *.csv *.zip *.XML *.CSV *.ZIP);;Alle Dateien (*)"));
    dialog->setObjectName(QStringLiteral("ImportDateidialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Only one file that already exists can be chosen.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return dialog;
}

// A null pointer, no URLs, several URLs or a non-local URL all give an empty string, so a drop of
// two files is refused.
QString AbgelegteDatei(const QMimeData* daten) {
    if (!daten || !daten->hasUrls())
        return {};
    const QList<QUrl> urls = daten->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

Importsteuerung::Importsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                                 Fenstermodell& modell, QObject* parent)
    : QObject(parent), Dateiwahl(StandardDateiwahl), fenster_(fenster), arbeit_(arbeit),
      meldungen_(meldungen), modell_(modell) {
    importAktion_ = new QAction(kImportMenue, this);
    connect(importAktion_, &QAction::triggered, this, &Importsteuerung::DateiWaehlenUndImportieren);
}

// Both widgets are used at once, so neither may be null; they are kept without taking ownership.
void Importsteuerung::Einrichten(QWidget* ablageziel, QWidget* jahresliste) {
    ablageziel_ = ablageziel;
    ablageziel_->setAcceptDrops(true);
    ablageziel_->installEventFilter(this);
    jahresliste_ = jahresliste;
    jahresliste_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(jahresliste_, &QWidget::customContextMenuRequested, this,
            &Importsteuerung::KontextmenueZeigen);
}

// Only events of the drop target are handled here; returning false passes every other event on
// unchanged.
bool Importsteuerung::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt != ablageziel_)
        return false;
    switch (ereignis->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(ereignis);
        // A drag is accepted only when no work runs and it carries exactly one local file.
        // Returning true consumes the event either way.
        if (!arbeit_.Laeuft() && !AbgelegteDatei(e->mimeData()).isEmpty())
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(ereignis);
        const QString datei = AbgelegteDatei(e->mimeData());
        // A drop is ignored when it carries no single file or when Importieren refuses because
        // other work runs.
        if (datei.isEmpty() || !Importieren(datei)) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void Importsteuerung::KontextmenueZeigen(const QPoint& stelle) {
    QMenu menue(jahresliste_);
    // The enabled state is set again each time the menu opens, because work may have started or
    // ended since the last time.
    importAktion_->setEnabled(!arbeit_.Laeuft());
    menue.addAction(importAktion_);
    for (QAction* aktion : weitere_) {
        aktion->setEnabled(!arbeit_.Laeuft());
        menue.addAction(aktion);
    }
    // For scroll areas such as item views, the requested position is in viewport coordinates, so
    // it is mapped from the viewport; otherwise it is mapped from the widget itself.
    auto* ansicht = qobject_cast<QAbstractScrollArea*>(jahresliste_);
    menue.exec((ansicht ? ansicht->viewport() : jahresliste_)->mapToGlobal(stelle));
}

void Importsteuerung::DateiWaehlenUndImportieren() {
    if (arbeit_.Laeuft())
        return;
    const QString datei = Dateiwahl(fenster_.Fenster());
    if (!datei.isEmpty())
        Importieren(datei);
}

// Returns Starten's answer, which is false while other work runs.
bool Importsteuerung::Importieren(const QString& datei) {
    auto ergebnis = std::make_shared<ImportErgebnis>();
    // encodeName gives the file name in the local 8-bit encoding that std::filesystem expects.
    const std::filesystem::path quelle = QFile::encodeName(datei).toStdString();
    // Read now, on the calling thread, and copied into the worker so that it does not touch the
    // model.
    const std::filesystem::path systemordner = modell_.Bereich().Systemordner;
    return arbeit_.Starten(
        kFortschrittMaximum, [ergebnis, quelle, systemordner](const Arbeitsmittel& mittel) {
            *ergebnis = LosungenImportieren(quelle, systemordner, [&mittel](int erledigt, int) {
                mittel.Fortschritt(erledigt);
            });
        },
        [this, ergebnis] {
            QString text;
            if (*ergebnis) {
                // A number that Jahr::AusZahl rejects leaves the model unchanged, but the success
                // message still shows.
                if (const std::optional<Jahr> jahr = Jahr::AusZahl(ergebnis->Jahr)) {
                    modell_.JahrAktualisieren(*jahr);
                    modell_.JahrMarkieren(*jahr);
                }
                text = ErfolgMeldung(*ergebnis);
            } else {
                text = QString::fromStdString(ergebnis->Beschreibung);
            }
            // Success and refusal are both shown with the information symbol.
            meldungen_.Zeigen(fenster_.Fenster(), {kImportTitel, text, Symbol::Information});
            // Emitted after the message for every started import.
            emit Beendet(static_cast<bool>(*ergebnis));
        });
}

} // namespace tf::gui

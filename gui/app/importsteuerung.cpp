/*
 * Imports a yearly data file that the user picks in a file dialog, reaches through the year list's
 * context menu, or drops onto a chosen widget. Einrichten has to run first: it installs the drop
 * filter and the context menu. Every path ends in Importieren, which hands the core import to
 * Sperrarbeit as a worker step plus a completion step. The completion step enters the year in the
 * list, shows the message and emits Beendet. Starting is refused while another run is going.
 */
#include "gui/app/importsteuerung.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "core/data/datendatei.h"
#include "core/import/import.h"
#include "gui/app/arbeitsfenster.h"
#include "gui/app/sperrarbeit.h"

namespace tf::gui {

namespace {

QString StandardDateiwahl(QWidget* eltern) {
    return QFileDialog::getOpenFileName(
        eltern, kImportTitel, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        QStringLiteral("Losungsdaten (*.xml *.csv *.zip *.XML *.CSV *.ZIP);;Alle Dateien (*)"));
}

QString ErfolgMeldung(const ImportErgebnis& e) {
    return QStringLiteral("Die Losungsdaten für das Jahr %1 wurden importiert (%2 Tage).")
        .arg(e.Jahr)
        .arg(e.Tage);
}

} // namespace

// Only a drop of exactly one local file yields a name. Several files, a non-file URL or data
// without URLs give an empty string, which callers treat as "not importable".
QString AbgelegteDatei(const QMimeData* daten) {
    if (!daten || !daten->hasUrls())
        return {};
    const QList<QUrl> urls = daten->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

Importsteuerung::Importsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                                 const Arbeitsbereich& bereich, QObject* parent)
    : QObject(parent), Dateiwahl(StandardDateiwahl), fenster_(fenster), arbeit_(arbeit),
      meldungen_(meldungen), bereich_(bereich) {
    importAktion_ = new QAction(kImportMenue, this);
    connect(importAktion_, &QAction::triggered, this, &Importsteuerung::DateiWaehlenUndImportieren);
}

void Importsteuerung::Einrichten(QWidget* ablageziel) {
    ablageziel_ = ablageziel;
    ablageziel_->setAcceptDrops(true);
    ablageziel_->installEventFilter(this);
    QListWidget* list2 = fenster_.List2();
    list2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list2, &QWidget::customContextMenuRequested, this,
            &Importsteuerung::KontextmenueZeigen);
}

// Events of any other object pass through untouched. Handled drag and drop events return true, so
// the target widget never sees them.
bool Importsteuerung::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt != ablageziel_)
        return false;
    switch (ereignis->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(ereignis);
        // The drag is refused while a run is going, so the cursor already shows that a drop would
        // do nothing.
        if (!arbeit_.Laeuft() && !AbgelegteDatei(e->mimeData()).isEmpty())
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(ereignis);
        const QString datei = AbgelegteDatei(e->mimeData());
        // A false from Importieren marks the drop as ignored.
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
    QListWidget* list2 = fenster_.List2();
    QMenu menue(list2);
    // The action is enabled afresh each time the menu opens, so it follows the current run state.
    importAktion_->setEnabled(!arbeit_.Laeuft());
    menue.addAction(importAktion_);
    menue.exec(list2->viewport()->mapToGlobal(stelle));
}

void Importsteuerung::DateiWaehlenUndImportieren() {
    if (arbeit_.Laeuft())
        return;
    // Dateiwahl is a replaceable member whose default is the file dialog above; a cancelled dialog
    // gives an empty name and nothing happens.
    const QString datei = Dateiwahl(fenster_.Fenster());
    if (!datei.isEmpty())
        Importieren(datei);
}

bool Importsteuerung::Importieren(const QString& datei) {
    // Shared by both steps: the worker writes the result and the completion step reads it
    // afterwards.
    auto ergebnis = std::make_shared<ImportErgebnis>();
    // QFile::encodeName turns the name into the local 8-bit file-system encoding before it becomes
    // a path.
    const std::filesystem::path quelle = QFile::encodeName(datei).toStdString();
    // Captured as a copy, so the worker never reads bereich_.
    const std::filesystem::path systemordner = bereich_.Systemordner;
    return arbeit_.Starten(
        [ergebnis, quelle, systemordner](const Arbeitsmittel& mittel) {
            *ergebnis = LosungenImportieren(quelle, systemordner, [&mittel](int erledigt, int) {
                // Only the count done is forwarded; the total is dropped.
                mittel.Fortschritt(erledigt);
            });
        },
        [this, ergebnis] {
            QString text;
            // A true ImportErgebnis means success; otherwise its Beschreibung is shown as the
            // message.
            if (*ergebnis) {
                JahrEintragen(ergebnis->Jahr);
                text = ErfolgMeldung(*ergebnis);
            } else {
                text = QString::fromStdString(ergebnis->Beschreibung);
            }
            meldungen_.Zeigen(fenster_.Fenster(), {kImportTitel, text, Symbol::Information});
            emit Beendet(static_cast<bool>(*ergebnis));
        });
}

// The year at its place in file-name order, as the year discovery lists it, and selected.
// The list is otherwise left as it is.
void Importsteuerung::JahrEintragen(int jahr) {
    const std::string text = std::to_string(jahr);
    // A year whose decimal text is not four characters long is not entered at all.
    if (text.size() != 4)
        return;
    const std::string name = DatendateiName(text);
    QListWidget* list2 = fenster_.List2();
    int zeile = 0;
    // The first row whose file name is not below the new one is where the year belongs. For
    // example, with rows 2023 and 2025 and year 2024, it stops at row 1; since "2025" differs,
    // "2024" is inserted there and selected. If 2024 is already present, it is only selected.
    while (zeile < list2->count() &&
           DatendateiName(list2->item(zeile)->text().toStdString()) < name)
        ++zeile;
    if (zeile == list2->count() || list2->item(zeile)->text().toStdString() != text)
        list2->insertItem(zeile, QString::fromStdString(text));
    list2->setCurrentRow(zeile);
}

} // namespace tf::gui

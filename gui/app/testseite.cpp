/*
 * Shows the selected created year's 17 April page or its calendar inside the lower frame
 * "Frame_Unten" of the system folder's frameset. A change of selection or of the modern box runs
 * JahrGewaehlt, which reopens whichever page the last successful button chose (zuletztKalender_).
 * SeiteOeffnen builds the file path and loads the frameset first when the view shows anything
 * else. It then sends the target at once, or parks it in ausstehend_ until loadFinished, depending
 * on the shared flag laedt_. RahmenNavigieren sets the frame's location by script and, only when
 * the frame was found, records rahmenZiel_ and emits RahmenGeladen.
 */
#include "gui/app/testseite.h"

#include "gui/modell/jahresmodell.h"

#include "gui/basis/platzieren.h"

#include "core/generator/dateinamen.h"
#include "core/generator/modern/jahrgang.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QPushButton>
#include <QWebEngineView>

#include <initializer_list>
#include <system_error>
#include <utility>

namespace tf::gui {
namespace {

// Matched against the file name of the view's URL; the frameset lies in the system folder, the
// other two in each classic year folder.
const QString kFrameset = QStringLiteral("frameindex.html");
const QString kTag = QStringLiteral("0417.html");
const QString kKalender = QStringLiteral("kalender.html");

QString Pfadtext(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool DateiVorhanden(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

const QString kTestseiteHinweis = QStringLiteral(
    "Markieren Sie in der Liste das Jahr, zu dem Sie die Losungen anzeigen möchten. Betätigen Sie "
    "danach eine der beiden Schaltflächen (auch zur Aktualisierung der Anzeige).\r\n\r\n"
    "Das Nachladen des Frameset, die Bibeltextanzeige und der Hyperlink zur Startseite können "
    "hier nicht getestet werden. \r\n\r\n"
    "Über die Schaltfläche 'Datenordner zeigen' wird der Datei-Explorer gestartet und der Ordner "
    "mit den erzeugten Datenjahrgängen angezeigt. ");

TestSeite::TestSeite(const Arbeitsbereich& bereich, QWidget* eltern)
    : QWidget(eltern), bereich_(bereich) {
    // The page does not resize; every child below is placed by an absolute pixel rectangle.
    setFixedSize(777, 505);

    label13_ = Bezeichnung(this, "Label13", "Zuletzt erstellte Tagesfunke:", {0, 8, 163, 13});
    wb2_ = Platzieren(new QWebEngineView(this), "WB2", {0, 24, 545, 481});
    command2_ =
        Platzieren(new QPushButton("Zum 17.04. von:", this), "Command2", {560, 24, 121, 25});
    command3_ =
        Platzieren(new QPushButton("Zum Kalender von:", this), "Command3", {560, 56, 121, 25});
    list3_ = Platzieren(new QListView(this), "List3", {704, 24, 73, 56});
    list3_->setAccessibleName(QStringLiteral("Erstellte Jahrgänge"));
    Beschriften(label13_, wb2_);
    // The written years of the year model (JahreSetzen).
    erstellt_ = new QSortFilterProxyModel(this);
    // Only rows whose ErstelltRolle data, in its text form, equals "true" pass, so List3 shows
    // written years only and follows the source model's resets and changes through the proxy.
    erstellt_->setFilterRole(Jahresmodell::ErstelltRolle);
    erstellt_->setFilterFixedString(QStringLiteral("true"));
    list3_->setModel(erstellt_);
    befOrdner_ =
        Platzieren(new QPushButton("Datenordner zeigen", this), "BefOrdner", {560, 88, 217, 25});
    // Below the buttons and above Label15.
    checkModernZeigen_ =
        Kasten(this, "CheckModernZeigen", "Moderne Ausgabe zeigen", {560, 120, 217, 17},
               "Die beiden Schaltflächen zeigen die moderne Ausgabe des Jahres (index.html "
               "statt des Kalenders)");
    checkModernZeigen_->setEnabled(false);
    // The CR LF pairs of the shared hint text become plain line breaks for the label.
    label15_ = Bezeichnung(this, "Label15", QString(kTestseiteHinweis).replace("\r\n", "\n"),
                           {576, 144, 185, 337});
    label15_->setWordWrap(true);

    // Run again in showEvent, once List3 has its real geometry.
    KnoepfeAusrichten();

    connect(command2_, &QPushButton::clicked, this, &TestSeite::Zum17April);
    connect(command3_, &QPushButton::clicked, this, &TestSeite::ZumKalender);
    // An invalid index, such as a cleared selection, keeps the last row in zeile_ but still
    // reshows the page; JahreAktualisieren blocks this signal while it sets the index itself.
    connect(list3_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& aktuell) {
                if (aktuell.isValid())
                    zeile_ = aktuell.row();
                JahrGewaehlt();
            });
    connect(befOrdner_, &QPushButton::clicked, this, &TestSeite::DatenordnerZeigen);
    connect(checkModernZeigen_, &QCheckBox::toggled, this, &TestSeite::JahrGewaehlt);
    connect(wb2_, &QWebEngineView::loadStarted, this, [this] { laedt_ = true; });
    // A parked target is sent only when the document that finished is the frameset; std::exchange
    // empties ausstehend_ so it is sent once, and it stays parked through any other load.
    connect(wb2_, &QWebEngineView::loadFinished, this, [this] {
        laedt_ = false;
        if (ausstehend_.isValid() && LocationName() == kFrameset)
            RahmenNavigieren(std::exchange(ausstehend_, QUrl()));
    });
}

// The proxy re-filters whenever the source model changes, so List3 needs no further call after
// this one.
void TestSeite::JahreSetzen(QAbstractItemModel* jahre) {
    erstellt_->setSourceModel(jahre);
}

// Example: zeile_ 3 with two written years selects row 0; at start zeile_ is -1, which also
// selects row 0.
void TestSeite::JahreAktualisieren() {
    const int anzahl = erstellt_->rowCount();
    if (anzahl > 0) {
        // Blocked so that setting the index does not also run JahrGewaehlt; it is run once at the
        // end instead.
        const QSignalBlocker sperre(list3_->selectionModel());
        list3_->setCurrentIndex(erstellt_->index(zeile_ >= 0 && zeile_ < anzahl ? zeile_ : 0, 0));
        // Records the row actually selected, so a later shrink of the list falls back from here.
        zeile_ = list3_->currentIndex().row();
    }
    const bool jahreDa = anzahl > 0;
    // With no row, the current index is invalid and GewaehltesJahr is empty, so ModernAnbieten
    // also disables the modern box.
    for (QWidget* w : std::initializer_list<QWidget*>{command3_, command2_, befOrdner_, list3_})
        w->setEnabled(jahreDa);
    ModernAnbieten();
    if (jahreDa)
        JahrGewaehlt();
}

// The display text of the current proxy row, e.g. "2025"; empty for an invalid index.
QString TestSeite::GewaehltesJahr() const {
    return list3_->currentIndex().data().toString();
}

// The box is offered only while the year's modern output folder exists under the data folder; the
// error_code overload makes a failed check count as absent.
void TestSeite::ModernAnbieten() {
    const QString jahr = GewaehltesJahr();
    std::error_code ec;
    checkModernZeigen_->setEnabled(
        !jahr.isEmpty() &&
        fs::is_directory(bereich_.Datenordner / Ausgabeordner(Ausgabe::Modern, jahr.toInt()), ec));
}

// A missing frameset leaves laedt_ unchanged, so SeiteOeffnen then tries to navigate at once.
void TestSeite::FramesetLaden() {
    const fs::path frameset = bereich_.Systemordner / kFrameset.toStdString();
    if (!DateiVorhanden(frameset))
        return;
    laedt_ = true; // until loadFinished: a frame target waits for the frameset
    wb2_->setUrl(QUrl::fromLocalFile(Pfadtext(frameset)));
}

QString TestSeite::LocationName() const {
    return wb2_->url().fileName();
}

// The last choice changes only when the page really opened, so a year lacking the file keeps the
// previous choice.
void TestSeite::Zum17April() {
    if (SeiteOeffnen(kTag))
        zuletztKalender_ = 0;
}

void TestSeite::ZumKalender() {
    if (SeiteOeffnen(kKalender))
        zuletztKalender_ = 1;
}

// The modern offer is refreshed first because SeiteOeffnen reads whether the box is enabled.
void TestSeite::JahrGewaehlt() {
    ModernAnbieten();
    if (zuletztKalender_ == 1)
        ZumKalender();
    else
        Zum17April();
}

bool TestSeite::SeiteOeffnen(const QString& datei) {
    const QString jahr = GewaehltesJahr();
    if (jahr.isEmpty())
        return false;
    // A box left checked for a year without a modern edition is disabled, so that year falls back
    // to the classic pages.
    const bool modern = checkModernZeigen_->isEnabled() && checkModernZeigen_->isChecked();
    // Example for year "2025": classic gives Datenordner/2025/kalender.html; modern gives the
    // year's modern folder with kModernKalender for the calendar, while 0417.html keeps its name.
    const fs::path pfad =
        modern ? bereich_.Datenordner / Ausgabeordner(Ausgabe::Modern, jahr.toInt()) /
                     (datei == kKalender ? std::string(kModernKalender) : datei.toStdString())
               : bereich_.Datenordner / jahr.toStdString() / datei.toStdString();
    if (!DateiVorhanden(pfad))
        return false;
    const QUrl ziel = QUrl::fromLocalFile(Pfadtext(pfad));
    // One pass of events lets a frameset load that has already finished run loadFinished and clear
    // laedt_; otherwise the target is parked below.
    if (LocationName() != kFrameset) {
        FramesetLaden();
        QCoreApplication::processEvents();
    }
    // Any load in progress, not only the frameset's, parks the target; loadFinished sends it once
    // the frameset is shown.
    if (laedt_)
        ausstehend_ = ziel; // sent as soon as the frameset has loaded
    else
        RahmenNavigieren(ziel);
    return true;
}

void TestSeite::RahmenNavigieren(const QUrl& ziel) {
    // Only the lower frame navigates; the frameset itself stays loaded.
    const QString adresse =
        QString::fromUtf8(QJsonDocument(QJsonArray{ziel.toString(QUrl::FullyEncoded)})
                              .toJson(QJsonDocument::Compact));
    // The URL goes in as a one-element JSON array, so it is quoted and escaped as a JavaScript
    // literal; the script returns false when no frame of that name exists.
    const QString skript =
        QStringLiteral("(function(u){var f=window.frames['Frame_Unten'];"
                       "if(!f)return false;f.location.href=u[0];return true;})(") +
        adresse + ")";
    // The callback runs later on the GUI thread; a false or non-boolean result records and emits
    // nothing.
    wb2_->page()->runJavaScript(skript, [this, ziel](const QVariant& ok) {
        if (!ok.toBool())
            return;
        rahmenZiel_ = ziel;
        emit RahmenGeladen(ziel);
    });
}

void TestSeite::DatenordnerZeigen() {
    // The folder with the year folders itself (without a closing separator).
    fs::path ordner = bereich_.Datenordner.lexically_normal();
    // Example: "/data/" normalises to "/data/" with an empty file name, so its parent "/data" is
    // opened.
    if (!ordner.has_filename())
        ordner = ordner.parent_path();
    // MitDesktopOeffnen unless OeffnerSetzen replaced it.
    oeffner_(QUrl::fromLocalFile(Pfadtext(ordner)));
}

void TestSeite::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    KnoepfeAusrichten();
}

void TestSeite::KnoepfeAusrichten() {
    // Command3 ends where List3 really ends; BefOrdner follows at the same step as Command3
    // follows Command2.
    const QRect liste = list3_->geometry();
    // Example: List3 at y 24 with height 56 puts Command3 (height 25) at y 55; the step from
    // Command2 at 24 is 31, so BefOrdner goes to 86.
    command3_->move(command3_->x(), liste.y() + liste.height() - command3_->height());
    befOrdner_->move(befOrdner_->x(), command3_->y() + (command3_->y() - command2_->y()));
}

} // namespace tf::gui

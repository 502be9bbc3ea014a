/*
 * Publishes created years to a server under a saved profile, and edits, saves, renames and deletes
 * those profiles. Edits in the form are compared with the saved profile (Ungespeichert) and
 * settled by a save, discard or cancel box before switching, renaming, running or closing. Every
 * run uses the profile as saved, plus an optional password typed for that run. The choice of years
 * and options lives in Fenstermodell and is only mirrored here, with signals blocked. Runs go
 * through the Veroeffentlichungssteuerung given to Anbinden: Gestartet and Beendet lock and unlock
 * the page, Fortschritt and Veroeffentlicht fill bar and report, and a series of profiles advances
 * one run after each Beendet. Keyring calls run on a worker thread inside AmSchluesselbund while a
 * local event loop keeps the window painting.
 */
#include "gui/app/veroeffentlichungsseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QThread>
#include <QToolButton>
#include <memory>
#include <system_error>
#include <utility>

#include "core/publish/bericht.h"
#include "core/publish/geheimnis.h"
#include "core/publish/jahreswechsel.h"
#include "core/publish/stand.h"
#include "gui/arbeit/veroeffentlichungssteuerung.h"
#include "gui/basis/platzieren.h"
#include "gui/basis/startordner.h"
#include "gui/modell/fenstermodell.h"
#include "gui/basis/text.h"

namespace tf::gui {

namespace pub = tf::publish;

namespace {

// The protocol choices: the engine's protocol and, for WebDAV, https or http.
struct Protokollwahl {
    // Caption of the combo row.
    const char* Text;
    pub::Protokoll Art;
    // Only read for WebDAV; the other rows carry true without effect.
    bool Https;
};
// The order is the combo's row order; ProtokollZeile maps a profile back to its row.
constexpr Protokollwahl kProtokolle[] = {
    {"SFTP", pub::Protokoll::Sftp, true},
    {"FTPS (FTP mit TLS)", pub::Protokoll::Ftps, true},
    {"FTP (unverschlüsselt)", pub::Protokoll::Ftp, true},
    {"WebDAV (https)", pub::Protokoll::Webdav, true},
    {"WebDAV (http, unverschlüsselt)", pub::Protokoll::Webdav, false},
};

// Example: WebDAV with Https false gives row 4; a protocol found in no row gives row 0.
int ProtokollZeile(const pub::Profil& p) {
    for (int i = 0; i < static_cast<int>(std::size(kProtokolle)); ++i)
        if (kProtokolle[i].Art == p.Art &&
            (p.Art != pub::Protokoll::Webdav || kProtokolle[i].Https == p.Https))
            return i;
    return 0;
}

// The text fields of a profile: the key the engine reads and writes it under, the control,
// its caption and whether it is required. Shown, read and checked through this one table.
struct Profilzeile {
    const char* Schluessel;
    const char* Name;
    const char* Beschriftung;
    bool Pflicht;
    const char* Tipp;
};
// The order is the order of felder_, so felder_[1] is the port and felder_[kSchluesselzeile] the
// SSH key; Feldtexte and Ungespeichert both rely on it.
constexpr Profilzeile kZeilen[] = {
    {"host", "TextHost", "Server", true, "Name oder Adresse des Servers, z. B. web.example.org"},
    {"port", "TextPort", "Port", false, "Leer lassen für den üblichen Port des Protokolls"},
    {"benutzer", "TextBenutzer", "Benutzer", true, "Ihr Benutzername beim Server"},
    {"ordner", "TextOrdner", "Ordner auf dem Server", true,
     "Der Ordner auf dem Server, der dem Datenordner entspricht, z. B. /var/www/losung"},
    {"adresse", "TextAdresse", "Web-Adresse", false,
     "Öffentliche Adresse dieses Ordners, z. B. https://www.example.org/losung/ (optional)"},
    {"schluessel", "TextSchluessel", "SSH-Schlüssel", false,
     "Privater Schlüssel für SFTP (optional; sonst ssh-agent oder ~/.ssh)"},
};
// Index of the "schluessel" row in kZeilen; it has to follow any reordering of the table.
constexpr std::size_t kSchluesselzeile = 5;

// Places of the page (777 x 505, like pages 2 to 4).
constexpr int kBeschriftungX = 192;
// Row n of the form lies at y = 24 + 28 n: the name is row 0, the protocol row 1, the six table
// rows 2 to 7, the password row 8.
constexpr int kFeldX = 320;
constexpr int kFeldBreite = 217;
constexpr int kZeile0 = 24;
constexpr int kZeilenabstand = 28;

// Every field is 21 px high; only the width varies.
QRect Feldort(int zeile, int breite = kFeldBreite) {
    return {kFeldX, kZeile0 + zeile * kZeilenabstand, breite, 21};
}

// Trims surrounding whitespace; toStdString yields UTF-8.
std::string Utf8Text(const QString& s) {
    return s.trimmed().toStdString();
}

// One engine line per text line, each converted through Text.
QString Zeilen(const std::vector<std::string>& zeilen) {
    QStringList l;
    for (const std::string& z : zeilen)
        l << Text(z);
    return l.join("\n");
}

// A new text of the line under the form asks its viewport for a new layout; the scroll area
// is asked instead, so that the line grows with its text and scrolls.
class Nachmessen : public QObject {
  public:
    // Parented to the scroll area, so the filter is deleted with it.
    explicit Nachmessen(QScrollArea* bereich) : QObject(bereich), bereich_(bereich) {}
    // Returns false so the viewport still handles its own request; the posted copy makes the
    // scroll area recompute its widget's height afterwards.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest)
            QCoreApplication::postEvent(bereich_, new QEvent(QEvent::LayoutRequest));
        return false;
    }

  private:
    QScrollArea* bereich_;
};

// Warnings and failed tests are shown in red, successful tests in green.
const QString kWarnfarbe = QStringLiteral("color: #a00000;");
const QString kGutfarbe = QStringLiteral("color: #006000;");

} // namespace

// A non-native open dialog for one existing file, starting from ~/.ssh as resolved by Startordner;
// the caller owns it.
QFileDialog* SchluesselDateidialog(QWidget* eltern) {
    auto* dialog = new QFileDialog(eltern, QStringLiteral("SSH-Schlüssel wählen"),
                                   Startordner(QDir::homePath() + "/.ssh"));
    dialog->setObjectName(QStringLiteral("SchluesselDateidialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return dialog;
}

VeroeffentlichungsSeite::VeroeffentlichungsSeite(Fenstermodell& modell, Meldungen& meldungen,
                                                 QWidget* eltern)
    : QWidget(eltern), modell_(modell), meldungen_(meldungen) {
    setFixedSize(777, 505);
    // Schluesselwahl and Namenswahl are replaceable members; these defaults show modal dialogs.
    // The unique_ptr deletes the dialog on return although it has a parent, and an empty string
    // means nothing was chosen.
    Schluesselwahl = [](QWidget* e) {
        std::unique_ptr<QFileDialog> dialog(SchluesselDateidialog(e));
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().first();
    };
    // nullopt only on cancel; an accepted empty or unchanged name is ignored by Umbenennen.
    Namenswahl = [](QWidget* e, const QString& alt) -> std::optional<QString> {
        QInputDialog dialog(e);
        dialog.setObjectName(QStringLiteral("NamensDialog"));
        dialog.setWindowTitle(QStringLiteral("Profil umbenennen"));
        dialog.setLabelText(QStringLiteral("Neuer Name für das Profil „%1“:").arg(alt));
        dialog.setTextValue(alt);
        dialog.setOkButtonText(QStringLiteral("Umbenennen"));
        dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };
    // Bauen must come first: Verbinden connects the controls and felder_ that it creates.
    Bauen();
    Verbinden();
}

void VeroeffentlichungsSeite::Bauen() {
    // Profiles.
    QLabel* labelProfile = Bezeichnung(this, "LabelProfile", "Profile:", {0, 8, 177, 13});
    listeProfile_ = Platzieren(new QListView(this), "ListeProfile", {0, 24, 177, 185},
                               "Die Profile zum Veröffentlichen (auch für die Kommandozeile)");
    Beschriften(labelProfile, listeProfile_);
    // The list shows the model's profiles directly; names change only through Umbenennen, never in
    // place.
    listeProfile_->setModel(&modell_.Profile());
    listeProfile_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    befNeu_ = Platzieren(new QPushButton("Neu", this), "BefNeu", {0, 216, 57, 25},
                         "Ein neues Profil anlegen");
    befSpeichern_ =
        Platzieren(new QPushButton("Speichern", this), "BefProfilSpeichern", {60, 216, 57, 25},
                   "Das Profil speichern (das Passwort in den Schlüsselbund)");
    befLoeschen_ = Platzieren(new QPushButton("Löschen", this), "BefProfilLoeschen",
                              {120, 216, 57, 25}, "Das markierte Profil löschen");
    befTesten_ =
        Platzieren(new QPushButton("Verbindung testen", this), "BefTesten", {0, 248, 177, 25},
                   "Anmelden, den Ordner auflisten, eine Probedatei ablegen und wieder "
                   "löschen");
    befUmbenennen_ =
        Platzieren(new QPushButton("Umbenennen …", this), "BefProfilUmbenennen",
                   {0, 280, 177, 25}, "Dem markierten Profil einen neuen Namen geben");

    // The profile's fields.
    // A caption beside each field, the field's buddy.
    const auto beschriftung = [this](int zeile, const QString& name, const QString& text) {
        // Captions sit 4 px below the top of their field.
        return Bezeichnung(this, name, text,
                           {kBeschriftungX, kZeile0 + zeile * kZeilenabstand + 4, 124, 13});
    };
    QLabel* labelName = beschriftung(0, "LabelName", "Profilname:");
    textName_ =
        Platzieren(new QLineEdit(this), "TextName", Feldort(0), "Name des Profils, z. B. Gemeinde");
    Beschriften(labelName, textName_);
    QLabel* labelProtokoll = beschriftung(1, "LabelProtokoll", "Protokoll:");
    komboProtokoll_ = Platzieren(new QComboBox(this), "KomboProtokoll", Feldort(1),
                                 "Wie die Seiten zum Server kommen");
    Beschriften(labelProtokoll, komboProtokoll_);
    for (const Protokollwahl& w : kProtokolle)
        komboProtokoll_->addItem(QString::fromUtf8(w.Text));
    int zeile = 2;
    for (const Profilzeile& z : kZeilen) {
        const QString name = QString::fromUtf8(z.Name);
        // Example: "TextPort" gives the caption "LabelPort".
        QLabel* label =
            beschriftung(zeile, "Label" + name.mid(4), QString::fromUtf8(z.Beschriftung) + ":");
        // Only the key row is 28 px narrower, leaving room for the "…" button at its right end.
        const bool mitKnopf = &z == &kZeilen[kSchluesselzeile];
        felder_.push_back(Platzieren(new QLineEdit(this), name,
                                     Feldort(zeile, mitKnopf ? kFeldBreite - 28 : kFeldBreite),
                                     QString::fromUtf8(z.Tipp)));
        Beschriften(label, felder_.back());
        ++zeile;
    }
    // Digits only, 1 to 65535 (empty: the protocol's usual port).
    felder_[1]->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(
            "[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5]")),
        felder_[1]));
    // x = 320 + 217 − 25 = 512, so the button ends where a full-width field ends, 3 px right of
    // the shortened key field.
    befSchluessel_ = Platzieren(new QToolButton(this), "BefSchluessel",
                                {kFeldX + kFeldBreite - 25, kZeile0 + 7 * kZeilenabstand, 25, 21},
                                "Schlüsseldatei wählen");
    befSchluessel_->setText(QStringLiteral("…"));
    // After the loop zeile is 8: the password row follows the six table rows.
    QLabel* labelPasswort = beschriftung(zeile, "LabelPasswort", "Passwort:");
    textPasswort_ = Platzieren(new QLineEdit(this), "TextPasswort", Feldort(zeile),
                               "Wird nur im Schlüsselbund des Desktops gespeichert, nie in einer "
                               "Datei");
    Beschriften(labelPasswort, textPasswort_);
    textPasswort_->setEchoMode(QLineEdit::Password);
    textPasswort_->setPlaceholderText(QStringLiteral("leer: gespeichertes verwenden"));
    // Filled by ProtokollGeaendert for unencrypted protocols, empty otherwise.
    labelWarnung_ = Bezeichnung(this, "LabelWarnung", {}, {kBeschriftungX, 280, 345, 26});
    labelWarnung_->setWordWrap(true);
    labelWarnung_->setStyleSheet(kWarnfarbe);
    // The line under the form: three lines high; a longer text (a refused key with its
    // fingerprints) scrolls instead of being cut off.
    bereichTest_ = Platzieren(new QScrollArea(this), "BereichTest", {0, 310, 537, 40});
    bereichTest_->setFrameShape(QFrame::NoFrame);
    bereichTest_->setFocusPolicy(Qt::NoFocus);
    bereichTest_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label follows the area's width; with the height-for-width policy below it grows taller
    // than 40 px and scrolls.
    bereichTest_->setWidgetResizable(true);
    bereichTest_->setAccessibleName(QStringLiteral("Ergebnis"));
    labelTest_ = new QLabel(bereichTest_);
    labelTest_->setObjectName(QStringLiteral("LabelTest"));
    labelTest_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelTest_->setWordWrap(true);
    labelTest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QSizePolicy hoehe(QSizePolicy::Preferred, QSizePolicy::Minimum);
    hoehe.setHeightForWidth(true);
    labelTest_->setSizePolicy(hoehe);
    bereichTest_->setWidget(labelTest_);
    // See Nachmessen: without it, a longer text would not make the label grow.
    bereichTest_->viewport()->installEventFilter(new Nachmessen(bereichTest_));

    // What to publish.
    QLabel* labelUmfang = Bezeichnung(this, "LabelUmfang", "Veröffentlichen:", {552, 8, 225, 13});
    // Rows come from JahreAktualisieren; each check state mirrors the model's choice.
    listeJahre_ = Platzieren(new QListWidget(this), "ListeJahre", {552, 24, 225, 89},
                             "Die erstellten Jahrgänge, die hochgeladen werden");
    Beschriften(labelUmfang, listeJahre_);
    checkHeute_ = Kasten(this, "CheckHeute", "heute.html", {552, 120, 225, 17},
                         "Die Seite heute.html im Datenordner mit hochladen", true);
    checkModern_ = Kasten(this, "CheckModernMit", "Moderne Ausgabe", {552, 140, 225, 17},
                          "Die moderne Ausgabe der gewählten Jahrgänge mit hochladen", true);
    checkNurAenderungen_ =
        Kasten(this, "CheckNurAenderungen", "Nur Änderungen", {552, 160, 225, 17},
               "Nur hochladen, was auf dem Server fehlt oder sich geändert hat", true);
    checkVeraltete_ = Kasten(this, "CheckVeraltete", "Veraltete Dateien auf dem Server löschen",
                             {552, 180, 225, 17},
                             "Dateien des Programms in den Jahrgangsordnern löschen, die es im "
                             "Datenordner nicht mehr gibt (fremde Dateien bleiben)");
    befVorschau_ = Platzieren(new QPushButton("Vorschau", this), "BefVorschau", {552, 216, 105, 25},
                              "Zeigt, was hochgeladen und gelöscht würde, ohne etwas zu ändern");
    befVeroeffentlichen_ =
        Platzieren(new QPushButton("Veröffentlichen", this), "BefVeroeffentlichen",
                   {664, 216, 113, 25}, "Lädt die gewählten Jahrgänge zum Server hoch");
    befAbbrechen_ =
        Platzieren(new QPushButton("Abbrechen", this), "BefAbbrechenVeroeff", {664, 248, 113, 25},
                   "Hält nach den laufenden Dateien an; der Server bleibt stimmig");
    // Enabled only while a real run is going (Sperren).
    befAbbrechen_->setEnabled(false);
    befAlteEntfernen_ = Platzieren(new QPushButton("Alte Jahrgänge entfernen", this),
                                   "BefAlteEntfernen", {552, 280, 225, 25},
                                   "Entfernt die Jahrgänge, die die Nutzungsbedingungen des "
                                   "Herausgebers nicht mehr erlauben (nur die Dateien des "
                                   "Programms)");
    // Shown by AlteJahrgaengeZeigen when the profile has published years it reports as old.
    befAlteEntfernen_->hide();

    // The run.
    progress_ = Platzieren(new QProgressBar(this), "ProgressVeroeff", {0, 356, 777, 17});
    // Range 0 to 1 at value 0 is an empty bar; Sperren's range 0 to 0 makes it a busy bar.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat({});
    labelDatei_ = Bezeichnung(this, "LabelDatei", {}, {0, 376, 777, 13});
    textBericht_ = Platzieren(new QPlainTextEdit(this), "TextBericht", {0, 392, 657, 113});
    textBericht_->setReadOnly(true);
    textBericht_->setAccessibleName(QStringLiteral("Bericht"));
    befWebsite_ =
        Platzieren(new QPushButton("Website öffnen", this), "BefWebsite", {664, 480, 113, 25},
                   "Öffnet die veröffentlichte heute.html im Browser");
    // Shown after a successful real run, or for a profile that has published and has an address
    // for heute.html.
    befWebsite_->hide();
}

void VeroeffentlichungsSeite::Verbinden() {
    // Every change of the current row goes through ProfilGewaehlt, which may refuse it and put the
    // selection back.
    connect(listeProfile_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { ProfilGewaehlt(index); });
    connect(komboProtokoll_, &QComboBox::currentIndexChanged, this,
            &VeroeffentlichungsSeite::ProtokollGeaendert);
    connect(befNeu_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::Neu);
    connect(befSpeichern_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::Speichern);
    connect(befLoeschen_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::Loeschen);
    connect(befUmbenennen_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::Umbenennen);
    connect(befTesten_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::Testen);
    connect(befSchluessel_, &QToolButton::clicked, this,
            &VeroeffentlichungsSeite::SchluesselWaehlen);
    connect(befVorschau_, &QPushButton::clicked, this, [this] { Starten(true); });
    connect(befAlteEntfernen_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::AlteEntfernen);
    connect(befVeroeffentlichen_, &QPushButton::clicked, this, [this] { Starten(false); });
    connect(befWebsite_, &QPushButton::clicked, this, &VeroeffentlichungsSeite::WebsiteOeffnen);
    // The user's choice goes into the model; the page shows it from there.
    connect(listeJahre_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The model keeps deselected years, so a newly created year starts selected; WahlSetzen
        // reports Geaendert, and WahlZeigen then finds nothing to change.
        Veroeffentlichungswahl wahl = modell_.Wahl();
        if (item->checkState() == Qt::Checked)
            wahl.Abgewaehlt.erase(item->text().toInt());
        else
            wahl.Abgewaehlt.insert(item->text().toInt());
        modell_.WahlSetzen(wahl);
    });
    // The pointer to member selects which flag of the choice each box writes.
    for (auto [kasten, feld] :
         {std::pair{checkHeute_, &Veroeffentlichungswahl::Heute},
          std::pair{checkModern_, &Veroeffentlichungswahl::Modern},
          std::pair{checkNurAenderungen_, &Veroeffentlichungswahl::NurAenderungen},
          std::pair{checkVeraltete_, &Veroeffentlichungswahl::Veraltete}})
        connect(kasten, &QCheckBox::toggled, this, [this, feld](bool an) {
            Veroeffentlichungswahl wahl = modell_.Wahl();
            wahl.*feld = an;
            modell_.WahlSetzen(wahl);
        });
    // Only changes of the choice are shown here; other kinds of change are ignored.
    connect(&modell_, &Fenstermodell::Geaendert, this, [this](Aenderung art) {
        if (art == Aenderung::Wahl)
            WahlZeigen();
    });
    // The written years of the one model.
    Jahresmodell* jahre = &modell_.JahreModell();
    // Any change of the year model rebuilds or re-checks the list.
    connect(jahre, &QAbstractItemModel::modelReset, this,
            &VeroeffentlichungsSeite::JahreAktualisieren);
    connect(jahre, &QAbstractItemModel::dataChanged, this,
            &VeroeffentlichungsSeite::JahreAktualisieren);
    connect(jahre, &QAbstractItemModel::rowsInserted, this,
            &VeroeffentlichungsSeite::JahreAktualisieren);
    connect(jahre, &QAbstractItemModel::rowsRemoved, this,
            &VeroeffentlichungsSeite::JahreAktualisieren);
    // Sets the port placeholder and the warning for the combo's first row, then shows the model's
    // choice.
    ProtokollGeaendert();
    WahlZeigen();
}

void VeroeffentlichungsSeite::Anbinden(Veroeffentlichungssteuerung& steuerung) {
    // Until this call steuerung_ is null, and Testen, Starten and AlteEntfernen return at once.
    steuerung_ = &steuerung;
    connect(&steuerung, &Veroeffentlichungssteuerung::Gestartet, this, [this] { Sperren(true); });
    connect(&steuerung, &Veroeffentlichungssteuerung::Beendet, this, [this] {
        // Unlocks first; queued, so the next run of a series starts after Beendet has been
        // handled.
        Sperren(false);
        // A series goes on once the worker is free.
        if (!reihe_.isEmpty())
            QMetaObject::invokeMethod(this, &VeroeffentlichungsSeite::NaechstesDerReihe,
                                      Qt::QueuedConnection);
    });
    connect(&steuerung, &Veroeffentlichungssteuerung::Fortschritt, this,
            &VeroeffentlichungsSeite::Fortschritt);
    connect(&steuerung, &Veroeffentlichungssteuerung::Getestet, this,
            &VeroeffentlichungsSeite::Getestet);
    connect(&steuerung, &Veroeffentlichungssteuerung::Veroeffentlicht, this,
            &VeroeffentlichungsSeite::Veroeffentlicht);
    // Collected during the run and put above its summary in Veroeffentlicht; cleared at each
    // start.
    connect(&steuerung, &Veroeffentlichungssteuerung::Hinweis, this,
            [this](const QString& text) { hinweise_ << text; });
    // Disabled after one click, so the stop is asked for once; the line keeps its text until the
    // end.
    connect(befAbbrechen_, &QPushButton::clicked, this, [this] {
        steuerung_->Abbrechen();
        befAbbrechen_->setEnabled(false);
        labelDatei_->setText(QStringLiteral("Hält nach den laufenden Dateien an …"));
    });
}

void VeroeffentlichungsSeite::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // The profile file is reread at each show, except during a run; UmfangAbgleichen itself does
    // nothing while laufend_ is set.
    if (!laufend_ && !(steuerung_ && steuerung_->Laeuft()))
        ProfileLaden();
    UmfangAbgleichen();
}

// ---- profiles

void VeroeffentlichungsSeite::ProfileLaden() {
    // The profile as saved before the reload, to tell afterwards whether the file changed it.
    const QString vorher = textName_->text().trimmed();
    std::optional<pub::Profil> gespeichert;
    if (const pub::Profil* p = pub::ProfilSuchen(modell_.Profile().Profile(), Utf8Text(vorher)))
        gespeichert = *p;
    // A load error is reported once per distinct description: std::exchange stores the new text
    // and returns the old one for the comparison, so repeated shows of the same broken file give
    // one box, and a good load resets it.
    const pub::Profilergebnis e = modell_.Profile().Laden();
    if (e)
        gemeldeterLadefehler_.clear();
    else if (std::exchange(gemeldeterLadefehler_, e.Beschreibung) != e.Beschreibung)
        Melden(kVeroeffentlichenTitel,
               "Die Profildatei ist fehlerhaft und wird nicht verwendet:\r\n" +
                   Text(modell_.Profile().Orte().Profildatei.string()) + "\r\n\r\n" +
                   Text(e.Beschreibung),
               Symbol::Kritisch);
    // Three cases: the shown profile is unchanged in the file, and only the row is marked again; a
    // name not in a non-empty file is a new profile being typed and stays; otherwise the first
    // profile is shown.
    int zeile = modell_.Profile().Zeile(Utf8Text(vorher));
    // The profile shown is unchanged in the file: the fields keep what the user typed.
    if (zeile >= 0 && gespeichert &&
        modell_.Profile().Profile()[static_cast<std::size_t>(zeile)] == *gespeichert) {
        ProfilMarkieren(Utf8Text(vorher), false);
        return;
    }
    if (zeile < 0 && !vorher.isEmpty() && !modell_.Profile().Profile().empty())
        return; // a new profile being filled in stays in the fields
    // With no profile in the file, nothing is shown and the fields stay as they are.
    if (zeile < 0)
        zeile = modell_.Profile().rowCount() > 0 ? 0 : -1;
    if (zeile >= 0)
        ProfilMarkieren(modell_.Profile().Profile()[static_cast<std::size_t>(zeile)].Name, true);
}

void VeroeffentlichungsSeite::ProfilMarkieren(const std::string& name, bool zeigen) {
    // An empty name clears the selection; so does a name not in the list.
    const int zeile = name.empty() ? -1 : modell_.Profile().Zeile(name);
    // While markierend_ is set, ProfilGewaehlt ignores the row change; the old value is restored,
    // so nested calls keep the outer flag.
    const bool vorher = std::exchange(markierend_, true);
    if (zeile < 0) {
        listeProfile_->selectionModel()->clear();
        listeProfile_->setCurrentIndex({});
    } else {
        listeProfile_->setCurrentIndex(modell_.Profile().index(zeile));
    }
    markierend_ = vorher;
    if (zeigen && zeile >= 0)
        ProfilZeigen(modell_.Profile().Profile()[static_cast<std::size_t>(zeile)]);
}

void VeroeffentlichungsSeite::ProfilGewaehlt(const QModelIndex& index) {
    // Rows set by ProfilMarkieren, and invalid ones, are ignored.
    if (markierend_ || !index.isValid())
        return;
    // A click on the profile already shown does nothing.
    const std::string ziel = modell_.Profile().Profile()[static_cast<std::size_t>(index.row())].Name;
    if (ziel == modell_.GewaehltesProfil())
        return;
    // Saving may read the list anew: the picked profile is found again by its name.
    if (!AenderungenKlaeren()) {
        ProfilMarkieren(modell_.GewaehltesProfil(), false);
        return;
    }
    ProfilMarkieren(ziel, true);
}

// The fields as they show a profile, for the comparison with the saved one.
QStringList VeroeffentlichungsSeite::Feldtexte() const {
    // Order: name, combo row as a number, then the six fields in kZeilen order, matching the list
    // Ungespeichert builds from the saved profile; the password is not part of it.
    QStringList texte{textName_->text().trimmed(), QString::number(komboProtokoll_->currentIndex())};
    for (const QLineEdit* feld : felder_)
        texte << feld->text().trimmed();
    return texte;
}

bool VeroeffentlichungsSeite::Ungespeichert() const {
    // For a saved profile a typed password alone is no edit; only the fields listed by Feldtexte
    // are compared.
    const std::string& gezeigt = modell_.GewaehltesProfil();
    const pub::Profil* gespeichert =
        gezeigt.empty() ? nullptr : pub::ProfilSuchen(modell_.Profile().Profile(), gezeigt);
    if (gespeichert) {
        QStringList texte{Text(gespeichert->Name), QString::number(ProtokollZeile(*gespeichert))};
        for (const Profilzeile& z : kZeilen)
            texte << Text(pub::ProfilfeldLesen(*gespeichert, z.Schluessel)).trimmed();
        return Feldtexte() != texte;
    }
    // A new profile (or one deleted meanwhile): anything typed.
    if (!textPasswort_->text().isEmpty())
        return true;
    // Index 1, the protocol row, always holds a number, so it is skipped.
    const QStringList texte = Feldtexte();
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (i != 1 && !texte[i].isEmpty())
            return true;
    return false;
}

Antwort VeroeffentlichungsSeite::AenderungenErfragen() {
    // The question names the typed name, else the shown profile's name, else the new profile.
    QString name = textName_->text().trimmed();
    if (name.isEmpty())
        name = Text(modell_.GewaehltesProfil());
    const QString frage = name.isEmpty()
                              ? QStringLiteral("Änderungen am neuen Profil speichern?")
                              : QStringLiteral("Änderungen am Profil „%1“ speichern?").arg(name);
    return meldungen_.Zeigen(window(), {QStringLiteral("Profil"), frage, Symbol::Frage,
                                        Knoepfe::SpeichernVerwerfenAbbrechen});
}

bool VeroeffentlichungsSeite::AenderungenKlaeren() {
    // True means the caller may go on: nothing changed, the edits were discarded, or they were
    // saved together with any typed password.
    if (!Ungespeichert())
        return true;
    const Antwort a = AenderungenErfragen();
    if (a == Antwort::Verwerfen)
        return true;
    if (a == Antwort::Speichern)
        return ProfilSichern(true);
    return false;
}

bool VeroeffentlichungsSeite::SchliessenErlaubt() {
    return AenderungenKlaeren();
}

void VeroeffentlichungsSeite::ProfilZeigen(const pub::Profil& p) {
    // The model's chosen profile changes first; an empty profile clears it.
    modell_.ProfilWaehlen(p.Name);
    textName_->setText(Text(p.Name));
    komboProtokoll_->setCurrentIndex(ProtokollZeile(p));
    for (std::size_t i = 0; i < std::size(kZeilen); ++i)
        felder_[i]->setText(Text(pub::ProfilfeldLesen(p, kZeilen[i].Schluessel)));
    // A password typed for the previous profile is never carried over.
    textPasswort_->clear();
    labelTest_->clear();
    // The summary and counts of another profile's run are not this one's.
    if (!laufprofil_ || laufprofil_->Name != p.Name) {
        textBericht_->clear();
        labelDatei_->clear();
        progress_->setRange(0, 1);
        progress_->setValue(0);
        progress_->setFormat({});
    }
    // A profile with a web address that has published keeps "Website öffnen".
    website_.clear();
    // An empty address hides the button again.
    if (!p.Name.empty() && !pub::VeroeffentlichteJahre(p, modell_.Profile().Orte()).empty())
        website_ = Text(pub::HeuteAdresse(p));
    befWebsite_->setVisible(!website_.isEmpty());
    // The note on old years goes into the report only when the report is empty.
    AlteJahrgaengeZeigen(p, textBericht_->toPlainText().isEmpty());
    // Called directly because the combo reports only a change of row, and the key field's state
    // depends on it.
    ProtokollGeaendert();
}

void VeroeffentlichungsSeite::AlteJahrgaengeZeigen(const pub::Profil& p, bool satz) {
    // Old years follow from the published years and the current year from Uhr().
    alteJahre_.clear();
    if (!p.Name.empty())
        alteJahre_ = pub::AlteJahrgaenge(pub::VeroeffentlichteJahre(p, modell_.Profile().Orte()),
                                         pub::DatumVon(Uhr()).Jahr);
    befAlteEntfernen_->setVisible(!alteJahre_.empty());
    if (satz && !alteJahre_.empty())
        textBericht_->setPlainText(
            Text(pub::AlteJahrgaengeText(alteJahre_, "„Alte Jahrgänge entfernen“")));
}

void VeroeffentlichungsSeite::AlteEntfernen() {
    if (!steuerung_ || alteJahre_.empty())
        return;
    // A password typed now is used for this run only.
    std::optional<std::string> passwort = Passwort();
    const std::optional<pub::Profil> p = Laufprofil(passwort);
    if (!p)
        return;
    QStringList jahre;
    for (const int j : alteJahre_)
        jahre << QString::number(j);
    const Meldung frage{
        kVeroeffentlichenTitel,
        QStringLiteral("Die Jahrgänge %1 vom Server des Profils „%2“ entfernen?\r\n\r\nEntfernt "
                       "werden nur die Dateien, die das Programm geschrieben hat; andere Dateien "
                       "in diesen Ordnern bleiben.")
            .arg(jahre.join(QStringLiteral(", ")), Text(p->Name)),
        Symbol::Frage, Knoepfe::JaNein, false, Antwort::Nein};
    if (meldungen_.Zeigen(window(), frage) != Antwort::Ja)
        return;
    // An empty scope is allowed here, because Ausfuehren refuses one only when ausmustern is
    // false.
    Ausfuehren(*p, pub::Auswahl{}, passwort, false, true);
}

void VeroeffentlichungsSeite::ProtokollGeaendert() {
    // currentIndex is −1 on an empty combo; max keeps the index at 0.
    const Protokollwahl& w = kProtokolle[std::max(0, komboProtokoll_->currentIndex())];
    felder_[1]->setPlaceholderText(QString::number(pub::Standardport(w.Art, w.Https)));
    const bool ssh = w.Art == pub::Protokoll::Sftp;
    // The key field and its button are only for SFTP.
    felder_[kSchluesselzeile]->setEnabled(ssh);
    befSchluessel_->setEnabled(ssh);
    // A scratch profile with only protocol and scheme set is enough for the encryption check.
    pub::Profil p;
    p.Art = w.Art;
    p.Https = w.Https;
    labelWarnung_->setText(pub::Unverschluesselt(p) ? Text(pub::UnverschluesseltText(p))
                                                    : QString());
}

Feldpruefung VeroeffentlichungsSeite::FelderPruefen() const {
    // Checks run in order (name, each row, the whole profile); the first failure returns its
    // message and the field to focus.
    pub::Profil p;
    p.Name = Utf8Text(textName_->text());
    if (p.Name.empty())
        return {std::nullopt, QStringLiteral("Bitte geben Sie dem Profil einen Namen."), textName_};
    const Protokollwahl& w = kProtokolle[std::max(0, komboProtokoll_->currentIndex())];
    p.Art = w.Art;
    p.Https = w.Https;
    for (std::size_t i = 0; i < std::size(kZeilen); ++i) {
        const Profilzeile& z = kZeilen[i];
        const std::string wert = Utf8Text(felder_[i]->text());
        // A disabled key field is skipped, so its text is dropped for protocols other than SFTP.
        if (i == kSchluesselzeile && !felder_[i]->isEnabled())
            continue;
        if (z.Pflicht && wert.empty())
            return {std::nullopt,
                    QStringLiteral("Bitte füllen Sie das Feld „%1“ aus.")
                        .arg(QString::fromUtf8(z.Beschriftung)),
                    felder_[i]};
        // The engine's setter may refuse a value, such as a bad port, with its own message.
        if (const pub::Profilergebnis e = pub::ProfilfeldSetzen(p, z.Schluessel, wert); !e)
            return {std::nullopt, Text(e.Beschreibung), felder_[i]};
    }
    // A failure of the whole-profile check has no single field, so focus goes to the name.
    if (const pub::Profilergebnis e = pub::ProfilPruefen(p); !e)
        return {std::nullopt, Text(e.Beschreibung), textName_};
    // Keep what the page does not show (CA file, time-outs) of the stored profile.
    if (const pub::Profil* alt = pub::ProfilSuchen(modell_.Profile().Profile(), p.Name))
        pub::VerborgeneFelderUebernehmen(p, *alt);
    return {std::move(p), {}, nullptr};
}

std::optional<pub::Profil> VeroeffentlichungsSeite::GeprueftesProfil() {
    // On failure the box is shown and the field focused; the result is then empty.
    Feldpruefung f = FelderPruefen();
    if (!f.Profil) {
        Melden(QStringLiteral("Profil"), f.Fehler, Symbol::Information);
        if (f.Feld)
            f.Feld->setFocus();
    }
    return std::move(f.Profil);
}

std::optional<std::string> VeroeffentlichungsSeite::Passwort() const {
    // Not trimmed: a password is passed exactly as typed; empty means the stored one is used.
    if (textPasswort_->text().isEmpty())
        return std::nullopt;
    return textPasswort_->text().toStdString();
}

void VeroeffentlichungsSeite::Neu() {
    if (AenderungenKlaeren())
        LeerZeigen();
}

void VeroeffentlichungsSeite::LeerZeigen() {
    // The selection is cleared first, so the empty form is not tied to a row.
    ProfilMarkieren({}, false);
    ProfilZeigen(pub::Profil{});
    textName_->setFocus();
}

void VeroeffentlichungsSeite::Speichern() {
    ProfilSichern(true);
}

template <class R> R VeroeffentlichungsSeite::AmSchluesselbund(const std::function<R()>& frage) {
    // QPointer lets a control deleted meanwhile be skipped when enabling again.
    QList<QPointer<QWidget>> aus;
    for (QWidget* kind : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (kind->isEnabled() && kind != bereichTest_ && kind != textBericht_ &&
            kind != progress_ && kind != labelDatei_) {
            kind->setEnabled(false);
            aus << kind;
        }
    // Text and style are restored afterwards, so a test result shown before survives.
    const QString vorher = labelTest_->text();
    const QString vorherStil = labelTest_->styleSheet();
    labelTest_->setStyleSheet({});
    labelTest_->setText(QStringLiteral("Schlüsselbund wird gefragt …"));
    std::optional<R> antwort;
    QEventLoop warten;
    // frage runs on the worker thread, so the callers' lambdas capture copies of the keyring,
    // profile and names rather than the page.
    const std::unique_ptr<QThread> faden(
        QThread::create([&antwort, &frage] { antwort = frage(); }));
    // Queued into the GUI thread: even if the thread ends before exec, the quit waits in the queue
    // and ends the loop.
    connect(faden.get(), &QThread::finished, &warten, &QEventLoop::quit, Qt::QueuedConnection);
    faden->start();
    warten.exec();
    faden->wait(); // also when the application quits meanwhile
    // Only the controls this call disabled are enabled again; those disabled before stay so.
    for (const QPointer<QWidget>& kind : aus)
        if (kind)
            kind->setEnabled(true);
    labelTest_->setStyleSheet(vorherStil);
    labelTest_->setText(vorher);
    // Set by the worker, which has ended by now.
    return std::move(*antwort);
}

bool VeroeffentlichungsSeite::ProfilSichern(bool mitPasswort) {
    // The box for invalid fields is shown inside GeprueftesProfil.
    const std::optional<pub::Profil> p = GeprueftesProfil();
    if (!p)
        return false;
    // Taken before the list shows the saved profile (which empties the field).
    const std::optional<std::string> passwort = mitPasswort ? Passwort() : std::nullopt;
    // Written to the profile file before the keyring is asked.
    if (const pub::Profilergebnis e = modell_.Profile().Speichern(*p); !e) {
        Melden(QStringLiteral("Profil speichern"), Text(e.Beschreibung), Symbol::Kritisch);
        return false;
    }
    // Marking the saved profile reshows it, which empties the password field; hence the password
    // was taken above.
    ProfilMarkieren(p->Name, true);
    QString satz = QStringLiteral("Das Profil „%1“ ist gespeichert.").arg(Text(p->Name));
    // Without a typed password the keyring is not touched.
    if (passwort) {
        const pub::Schluesselbundergebnis e = AmSchluesselbund<pub::Schluesselbundergebnis>(
            [bund = Schluesselbund, p = *p, pw = *passwort] { return bund.Speichern(p, pw); });
        if (!e) {
            // The password goes back into the field so it is not lost; the result is false
            // although the profile file was saved.
            textPasswort_->setText(QString::fromStdString(*passwort));
            Melden(QStringLiteral("Passwort speichern"),
                   Text(e.Beschreibung) +
                       "\r\n\r\nOhne Schlüsselbund kann das Passwort in ~/.netrc stehen (nur "
                       "für Sie lesbar, chmod 600):\r\nmachine " +
                       Text(p->Host) + " login " + Text(p->Benutzer) + " password ...",
                   Symbol::Kritisch);
            return false;
        }
        textPasswort_->clear();
        satz += QStringLiteral(" Das Passwort steht im Schlüsselbund.");
    }
    labelTest_->setStyleSheet({});
    labelTest_->setText(satz);
    return true;
}

void VeroeffentlichungsSeite::Loeschen() {
    // The list's marked row, not the model's chosen profile, decides what is deleted.
    const QModelIndex i = listeProfile_->currentIndex();
    if (!i.isValid()) {
        Melden(QStringLiteral("Profil löschen"),
               QStringLiteral("Bitte markieren Sie zuerst in der Liste „Profile“ das Profil, das "
                              "gelöscht werden soll."),
               Symbol::Information);
        return;
    }
    const pub::Profil& p = modell_.Profile().Profile()[static_cast<std::size_t>(i.row())];
    // Copied, because the reference p points into the list that Entfernen changes.
    const std::string name = p.Name;
    // SFTP may log in with a key alone; only the protocols that always need a password name it.
    const QString frage =
        p.Art == pub::Protokoll::Sftp
            ? QStringLiteral("Soll das Profil „%1“ gelöscht werden? Was dazu im Schlüsselbund "
                             "steht, wird mit gelöscht.")
            : QStringLiteral("Soll das Profil „%1“ mit seinem Passwort im Schlüsselbund "
                             "gelöscht werden?");
    Meldung meldung{QStringLiteral("Profil löschen"),
                    frage.arg(Text(name)) + "\r\n\r\nAuf dem Server wird nichts gelöscht.",
                    Symbol::Frage, Knoepfe::JaNein};
    // The default answer is No.
    meldung.Vorgabe = Antwort::Nein;
    const Antwort a = meldungen_.Zeigen(window(), meldung);
    if (a != Antwort::Ja)
        return;
    // The engine calls this for the removed profile; its keyring entry is removed on the worker
    // thread.
    const pub::Profilergebnis e = modell_.Profile().Entfernen(name, [this](const pub::Profil& weg) {
        return AmSchluesselbund<pub::Schluesselbundergebnis>(
            [bund = Schluesselbund, weg] { return bund.Entfernen(weg); });
    });
    if (!e)
        Melden(QStringLiteral("Profil löschen"), Text(e.Beschreibung), Symbol::Kritisch);
    // Still in the list, so the removal failed: the form stays.
    if (modell_.Profile().Zeile(name) >= 0)
        return;
    if (modell_.Profile().rowCount() > 0)
        ProfilMarkieren(modell_.Profile().Profile().front().Name, true);
    else
        LeerZeigen();
}

void VeroeffentlichungsSeite::Umbenennen() {
    const QString titel = QStringLiteral("Profil umbenennen");
    // The saved profile is renamed: edits are settled first.
    if (!AenderungenKlaeren())
        return;
    // The chosen profile must exist in the file; a new, unsaved one cannot be renamed.
    if (modell_.GewaehltesProfil().empty() ||
        modell_.Profile().Zeile(modell_.GewaehltesProfil()) < 0) {
        Melden(titel,
               QStringLiteral("Bitte markieren Sie zuerst in der Liste „Profile“ das Profil, das "
                              "umbenannt werden soll."),
               Symbol::Information);
        return;
    }
    const std::string alt = modell_.GewaehltesProfil();
    const std::optional<QString> eingabe = Namenswahl(window(), Text(alt));
    // A cancel, an empty name or the same name does nothing.
    if (!eingabe || Utf8Text(*eingabe).empty() || Utf8Text(*eingabe) == alt)
        return;
    const std::string neu = Utf8Text(*eingabe);
    // Renaming in the file and in the keyring runs on the worker thread, with copies of places,
    // keyring and names.
    const pub::Profilergebnis e = AmSchluesselbund<pub::Profilergebnis>(
        [orte = modell_.Profile().Orte(), bund = Schluesselbund, alt, neu] {
            return pub::ProfilUmbenennen(orte, alt, neu, bund);
        });
    // Reread whether it worked or not, so the list shows the file's real state.
    modell_.Profile().Laden();
    if (!e) {
        Melden(titel, Text(e.Beschreibung), Symbol::Kritisch);
        ProfilMarkieren(alt, true);
        return;
    }
    ProfilMarkieren(neu, true);
    labelTest_->setStyleSheet({});
    labelTest_->setText(
        QStringLiteral("Das Profil „%1“ heißt jetzt „%2“.").arg(Text(alt), Text(neu)));
}

void VeroeffentlichungsSeite::SchluesselWaehlen() {
    // An empty result (cancel) leaves the field unchanged.
    const QString datei = Schluesselwahl(window());
    if (!datei.isEmpty())
        felder_[kSchluesselzeile]->setText(datei);
}

std::optional<pub::Profil>
VeroeffentlichungsSeite::Laufprofil(std::optional<std::string>& passwort) {
    // The engine works on the profile file only: edits are settled first.
    if (Ungespeichert()) {
        // passwort is a reference so that discarding can drop the typed password for this run.
        const Antwort a = AenderungenErfragen();
        if (a == Antwort::Speichern) {
            // The password typed for this run is not stored by this save.
            if (!ProfilSichern(false))
                return std::nullopt;
        } else if (a == Antwort::Verwerfen) {
            // The fields show the saved profile again, without the password typed for the
            // edits; a new profile has nothing saved to run on.
            passwort.reset();
            // After discarding, the form shows the saved profile again, or an empty form for a
            // profile never saved.
            const std::string gezeigt = modell_.GewaehltesProfil();
            if (gezeigt.empty() || modell_.Profile().Zeile(gezeigt) < 0) {
                LeerZeigen();
                return std::nullopt;
            }
            ProfilMarkieren(gezeigt, true);
        } else {
            return std::nullopt;
        }
    }
    // The run always uses the saved profile, found by the model's chosen name.
    if (const pub::Profil* p =
            pub::ProfilSuchen(modell_.Profile().Profile(), modell_.GewaehltesProfil()))
        return *p;
    // Nothing saved and nothing typed: the box names the field to fill in.
    GeprueftesProfil();
    return std::nullopt;
}

void VeroeffentlichungsSeite::Testen() {
    // Without Anbinden there is nothing to run on.
    if (!steuerung_)
        return;
    std::optional<std::string> passwort = Passwort();
    const std::optional<pub::Profil> p = Laufprofil(passwort);
    if (!p)
        return;
    // Recorded so that ProfilZeigen keeps the report while this profile is shown.
    laufprofil_ = p;
    hinweise_.clear();
    labelTest_->setStyleSheet({});
    labelTest_->setText(QStringLiteral("Verbindung zu %1 wird getestet …").arg(Text(p->Host)));
    // The test is started by name; the control works on the saved profile.
    steuerung_->Testen(p->Name, passwort);
}

void VeroeffentlichungsSeite::Getestet(const pub::Profiltest& t) {
    // Green only for success; any other outcome is red.
    labelTest_->setStyleSheet(t.Ausgang == pub::Laufausgang::Erfolg ? kGutfarbe : kWarnfarbe);
    labelTest_->setText(Text(t.Satz));
}

// ---- what to publish

void VeroeffentlichungsSeite::JahreAktualisieren() {
    // Example: the list holds 2024 and 2025 and the model has the same two years, so nothing is
    // rebuilt and the check states stay.
    const std::vector<Jahreseintrag> erstellt = modell_.ErstellteJahre();
    bool gleich = listeJahre_->count() == static_cast<int>(erstellt.size());
    for (int i = 0; gleich && i < listeJahre_->count(); ++i)
        gleich = listeJahre_->item(i)->text() ==
                 Text(erstellt[static_cast<std::size_t>(i)].Jahrgang.Text());
    // Blocked, so rebuilding writes nothing into the choice; the new rows start unchecked, and
    // WahlZeigen sets them from the model.
    if (!gleich) {
        const QSignalBlocker sperre(listeJahre_);
        listeJahre_->clear();
        for (const Jahreseintrag& e : erstellt) {
            auto* item = new QListWidgetItem(Text(e.Jahrgang.Text()), listeJahre_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Whether a year has its modern edition may change without the list changing.
    for (int i = 0; i < listeJahre_->count(); ++i)
        if (const bool modern =
                erstellt[static_cast<std::size_t>(i)].Ausgaben.Enthaelt(Ausgabe::Modern);
            listeJahre_->item(i)->data(Qt::UserRole).toBool() != modern) {
            // Qt::UserRole holds whether the row's year has a modern edition; its index matches
            // erstellt because the counts are equal by now.
            const QSignalBlocker sperre(listeJahre_);
            listeJahre_->item(i)->setData(Qt::UserRole, modern);
        }
    WahlZeigen();
}

void VeroeffentlichungsSeite::WahlZeigen() {
    // Only what differs is set, with the controls' reports blocked: showing writes nothing.
    const Veroeffentlichungswahl& wahl = modell_.Wahl();
    // A year is checked unless the choice lists it as deselected.
    for (int i = 0; i < listeJahre_->count(); ++i) {
        QListWidgetItem* item = listeJahre_->item(i);
        const Qt::CheckState zustand =
            wahl.Abgewaehlt.contains(item->text().toInt()) ? Qt::Unchecked : Qt::Checked;
        if (item->checkState() != zustand) {
            const QSignalBlocker sperre(listeJahre_);
            item->setCheckState(zustand);
        }
    }
    // Each box is set only when it differs, with its signal blocked.
    for (auto [kasten, an] :
         {std::pair{checkHeute_, wahl.Heute}, std::pair{checkModern_, wahl.Modern},
          std::pair{checkNurAenderungen_, wahl.NurAenderungen},
          std::pair{checkVeraltete_, wahl.Veraltete}})
        if (kasten->isChecked() != an) {
            const QSignalBlocker sperre(kasten);
            kasten->setChecked(an);
        }
    UmfangAbgleichen();
}

void VeroeffentlichungsSeite::UmfangAbgleichen() {
    // During a real run the boxes stay as Sperren left them.
    if (laufend_)
        return;
    // The heute.html box only while that file exists in the data folder.
    checkHeute_->setEnabled(modell_.HeuteVorhanden());
    // The modern box is enabled when at least one selected year has a modern edition.
    bool modern = false;
    for (const Jahreseintrag& e : modell_.ErstellteJahre())
        if (!modell_.Wahl().Abgewaehlt.contains(e.Jahrgang.Zahl()) &&
            e.Ausgaben.Enthaelt(Ausgabe::Modern))
            modern = true;
    checkModern_->setEnabled(modern);
}

void VeroeffentlichungsSeite::Starten(bool probelauf) {
    // probelauf is true for "Vorschau" and false for "Veröffentlichen".
    if (!steuerung_)
        return;
    std::optional<std::string> passwort = Passwort();
    const std::optional<pub::Profil> p = Laufprofil(passwort);
    if (!p)
        return;
    // The scope comes from the model's choice.
    Ausfuehren(*p, modell_.Umfang(), passwort, probelauf);
}

bool VeroeffentlichungsSeite::Ausfuehren(const pub::Profil& p, pub::Auswahl umfang,
                                         std::optional<std::string> passwort, bool probelauf,
                                         bool ausmustern) {
    // A run with no year is refused, except one that only removes old years.
    if (umfang.Jahre.empty() && !ausmustern) {
        Melden(kVeroeffentlichenTitel,
               QStringLiteral("Bitte wählen Sie mindestens einen erstellten Jahrgang. Erstellen "
                              "Sie einen auf der Seite „Tagesfunke erstellen“."),
               Symbol::Information);
        return false;
    }
    Veroeffentlichungsauftrag auftrag;
    auftrag.Profilname = p.Name;
    auftrag.Passwort = std::move(passwort);
    auftrag.Datenordner = modell_.Bereich().Datenordner;
    auftrag.Umfang = std::move(umfang);
    // Deleting stale files follows the box "Veraltete Dateien auf dem Server löschen".
    auftrag.Loeschen = modell_.Wahl().Veraltete;
    // "Nur Änderungen" unchecked means every file is uploaded.
    auftrag.AllesHochladen = !modell_.Wahl().NurAenderungen;
    auftrag.Probelauf = probelauf;
    auftrag.Ausmustern = ausmustern;
    auftrag.Jetzt = Uhr();
    laufprofil_ = p;
    hinweise_.clear();
    website_.clear();
    befWebsite_->hide();
    textBericht_->setPlainText(probelauf
                                   ? QStringLiteral("Vorschau: verbinde mit %1 …").arg(Text(p.Host))
                                   : QStringLiteral("Verbinde mit %1 …").arg(Text(p.Host)));
    // Only a real run counts as laufend_: the cancel button, the reloading in showEvent and
    // UmfangAbgleichen all depend on it.
    laufend_ = !probelauf;
    if (!steuerung_->Veroeffentlichen(std::move(auftrag)))
        laufend_ = false;
    // True when the run has started; NaechstesDerReihe ends a series on false.
    return steuerung_->Laeuft();
}

void VeroeffentlichungsSeite::JetztVeroeffentlichen(const QStringList& profile, int jahr) {
    // Names are checked against the file as it is now; unknown ones are left out.
    ProfileLaden();
    reihe_.clear();
    reihenbericht_.clear();
    for (const QString& p : profile)
        if (modell_.Profile().Zeile(p.toStdString()) >= 0)
            reihe_ << p;
    // Edits are settled once for the whole series; a cancel drops it.
    if (reihe_.isEmpty() || !AenderungenKlaeren()) {
        reihe_.clear();
        return;
    }
    // The offer's own choice: the page's choice stays as the user left it.
    reihenjahr_ = jahr;
    NaechstesDerReihe();
}

void VeroeffentlichungsSeite::NaechstesDerReihe() {
    // Starts at most one run, then returns; the next starts after Beendet.
    while (!reihe_.isEmpty()) {
        const std::string name = reihe_.takeFirst().toStdString();
        const pub::Profil* p = pub::ProfilSuchen(modell_.Profile().Profile(), name);
        // A profile deleted meanwhile is skipped, and the loop tries the next.
        if (!p)
            continue; // deleted meanwhile
        ProfilMarkieren(name, true);
        // Not started (its box told why): the series ends here.
        if (!steuerung_ || !Ausfuehren(*p, modell_.UmfangNur(reihenjahr_), std::nullopt, false)) {
            // Nothing started, so the rest of the series and its report are dropped.
            reihe_.clear();
            reihenbericht_.clear();
        }
        return;
    }
}

// ---- the run

void VeroeffentlichungsSeite::Sperren(bool gesperrt) {
    // The output widgets and the cancel button keep their state, so bar, report and result stay
    // readable.
    for (QWidget* kind : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (kind != progress_ && kind != labelDatei_ && kind != textBericht_ &&
            kind != befAbbrechen_ && kind != bereichTest_)
            kind->setEnabled(!gesperrt);
    // Enabled only for a real run; a preview cannot be cancelled here.
    befAbbrechen_->setEnabled(gesperrt && laufend_);
    if (gesperrt) {
        // Range 0 to 0 shows a busy bar until the first counts arrive.
        progress_->setRange(0, 0); // busy until the plan is known
        progress_->setFormat({});
        labelDatei_->clear();
        return;
    }
    // Cleared on unlock, so a following preview is not taken for a real run.
    laufend_ = false;
    // The last count stays readable; a run that never got to its plan leaves an empty bar.
    if (progress_->maximum() == 0) {
        progress_->setRange(0, 1);
        progress_->setValue(0);
    }
    // Unlocking enabled every control; these calls disable the key field and the heute and modern
    // boxes again where they do not apply.
    ProtokollGeaendert();
    UmfangAbgleichen();
}

void VeroeffentlichungsSeite::Fortschritt(const pub::Fortschrittsstand& f) {
    // A run that ended before its plan has no counts: the bar is empty, not "0 von 0".
    if (f.Ende && !f.Geplant) {
        progress_->setRange(0, 1);
        progress_->setValue(0);
        progress_->setFormat({});
        return;
    }
    // The engine's counts of the summary: uploaded (and failed) files, bytes.
    progress_->setRange(0, std::max<int>(1, static_cast<int>(f.DateienGesamt)));
    // The maximum is at least 1, since 0 to 0 would be a busy bar; the value is clamped to the
    // total. Example: 3 of 10 files sets the bar to 3/10 with "3 von 10 Dateien hochgeladen, …".
    progress_->setValue(static_cast<int>(std::min(f.DateienFertig, f.DateienGesamt)));
    QString text = QStringLiteral("%1 von %2 Dateien hochgeladen, %3 von %4")
                       .arg(f.DateienFertig)
                       .arg(f.DateienGesamt)
                       .arg(Text(pub::Bytetext(f.BytesFertig)))
                       .arg(Text(pub::Bytetext(f.BytesGesamt)));
    if (f.Fehlgeschlagen > 0)
        text += QStringLiteral(", %1 fehlgeschlagen").arg(f.Fehlgeschlagen);
    progress_->setFormat(text);
    progress_->setTextVisible(true);
    // After a cancel click, the button is disabled and the "Hält nach …" text stays; in a preview
    // the file is always shown.
    if (befAbbrechen_->isEnabled() || !laufend_)
        labelDatei_->setText(f.Datei.empty() ? QString() : "Datei: " + Text(f.Datei));
}

void VeroeffentlichungsSeite::Veroeffentlicht(const pub::Veroeffentlichung& v, bool probelauf) {
    const pub::Abgleichergebnis& r = v.Lauf;
    // Hints of this run above its summary.
    QStringList bericht = hinweise_;
    const QString zusammenfassung = Zeilen(v.Zeilen);
    bericht << zusammenfassung;
    // The dry run's plan below its summary.
    if (probelauf && r.Geplant) {
        // An empty folder path is the top folder, shown as "./".
        for (const std::string& o : r.AnzulegendeOrdner)
            bericht << "Anlegen: " + Text(o.empty() ? "." : o) + "/";
        for (const std::string& d : r.Hochzuladen)
            bericht << "Hochladen: " + Text(d);
        for (const std::string& d : r.Zuloeschen)
            bericht << "Löschen: " + Text(d);
    }
    // A series: each summary under its profile, the earlier ones kept.
    if (!probelauf && (!reihe_.isEmpty() || !reihenbericht_.isEmpty())) {
        // A cancel ends the series: the profiles not yet run are dropped.
        if (v.Ausgang == pub::Laufausgang::Abgebrochen)
            reihe_.clear();
        // A blank line between the reports of two profiles.
        if (!reihenbericht_.isEmpty())
            reihenbericht_ << QString();
        reihenbericht_ << QStringLiteral("Profil „%1“:").arg(laufprofil_ ? Text(laufprofil_->Name)
                                                                          : QString())
                       << bericht;
        // The page shows the whole series so far; once the series is done, the collected report is
        // cleared after this showing.
        bericht = reihenbericht_;
        if (reihe_.isEmpty())
            reihenbericht_.clear();
    }
    textBericht_->setPlainText(bericht.join("\n"));
    labelDatei_->clear();
    // The button only after a successful real run with a profile.
    if (v.Ausgang == pub::Laufausgang::Erfolg && !probelauf && v.Profil) {
        website_ = Text(pub::HeuteAdresse(*v.Profil));
        befWebsite_->setVisible(!website_.isEmpty());
    }
    if (v.Profil)
        AlteJahrgaengeZeigen(*v.Profil, false);
    // A failure is told in a box as well; a cancel or an untrusted server only on the page
    // (a changed key has had its own box).
    const bool eigenesFenster = v.Ausgang == pub::Laufausgang::Abgebrochen ||
                                v.Ausgang == pub::Laufausgang::Erfolg ||
                                r.Fehler == pub::Uebertragungsfehler::HostGeaendert ||
                                pub::VertrauenErfragbar(r.Fehler, r.Schluessel);
    // A box only for failures other than those listed; its line breaks become CR LF.
    if (!eigenesFenster)
        Melden(kVeroeffentlichenTitel, QString(zusammenfassung).replace("\n", "\r\n"),
               Symbol::Kritisch);
}

void VeroeffentlichungsSeite::WebsiteOeffnen() {
    // Opened through oeffner_ only for http and https; anything else gives a note instead.
    const QUrl ziel(website_);
    // Only a web address: the field is the user's, but it opens in a browser only.
    if (ziel.isValid() && (ziel.scheme() == "https" || ziel.scheme() == "http"))
        oeffner_(ziel);
    else
        Melden(kVeroeffentlichenTitel,
               QStringLiteral("Die Web-Adresse „%1“ ist keine http- oder https-Adresse.")
                   .arg(website_),
               Symbol::Information);
}

// The rest of a series is dropped, and only a real run is asked to stop; the window closes after
// the end.
void VeroeffentlichungsSeite::SchliessenAnkuendigen() {
    labelDatei_->setText(QStringLiteral("Schließt nach dem Ende …"));
    reihe_.clear();
    // A preview is not cancelled here.
    if (steuerung_ && laufend_)
        steuerung_->Abbrechen();
}

void VeroeffentlichungsSeite::Melden(const QString& titel, const QString& text, Symbol art) {
    // Every message from this page has only an OK button.
    meldungen_.Zeigen(window(), {titel, text, art, Knoepfe::OK});
}

} // namespace tf::gui

/*
 * Builds and runs the program's main window, a fixed 96-dpi layout of five pages on one tab strip.
 * Page 1 holds the preview, five settings groups on a second strip, the presets list and the year
 * list. The constructor places every widget and then wires it to the window model, whose Geaendert
 * signal drives ModellGeaendert. The run, import, download and publish controllers share one
 * Sperrarbeit, and a close asked for while it runs is carried out when it ends. Starten loads the
 * documents and settings. Oeffnen shows the window, and showEvent then queues the one-off notes
 * about a broken settings file and the turn of the year.
 */
#include "gui/app/bibeltext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <algorithm>

#include "core/publish/jahreswechsel.h"
#include "core/publish/stand.h"
#include "core/publish/veroeffentlichung.h"
#include "core/style/einstellungsdatei.h"
#include "core/style/vorgaben.h"
#include "core/version.h"
#include "gui/app/einstellungsgruppen.h"
#include "gui/app/herausgeberwahl.h"
#include "gui/app/hilfeseite.h"
#include "gui/app/nutzungsseite.h"
#include "gui/app/testseite.h"
#include "gui/app/veroeffentlichungsseite.h"
#include "gui/arbeit/abrufsteuerung.h"
#include "gui/arbeit/importsteuerung.h"
#include "gui/arbeit/laufsteuerung.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/arbeit/veroeffentlichungssteuerung.h"
#include "gui/basis/bilder.h"
#include "gui/basis/text.h"
#include "gui/basis/platzieren.h"
#include "gui/preview/vorschau.h"
#include "gui/style/einstellungsbindung.h"
#include "gui/style/vorgabenliste.h"
#include "gui/widgets/auswahlliste.h"
#include "gui/widgets/registerleiste.h"
#include "gui/widgets/sbfarben.h"

namespace tf::gui {

namespace {

// Places of the 96-dpi layout.
constexpr QRect kTabStrip1{0, 8, 793, 537};
// All five page frames share this rectangle, so which page is seen depends only on which frame is
// shown.
constexpr QRect kSeite{8, 32, 777, 505};
// The settings strip and its group frames are children of page 1, so these places are in page
// coordinates; all five groups share kGruppe.
constexpr QRect kTabStrip3{0, 320, 545, 185};
constexpr QRect kGruppe{8, 344, 529, 153};
// The sunken frame around the presets list; VorgabenListeGeometrie derives the list's final places
// from it.
constexpr QRect kBez3D{552, 336, 169, 121};
// The free stretch of page 1's top row between the two preview captions (Label2 ends at 136,
// Label12 starts at 516; the preview begins at 24).
constexpr QRect kCheckModern{288, 6, 177, 17};

// The turn of the year in one step, as the December note names it.
const QString kEinSchritt = QStringLiteral("„Jetzt herunterladen“ oder „tagesfunke next-year“");

// Help and terms documents in the help folder.
constexpr const char* kHilfedatei = "Hilfe zum Editor für Tagesfunke.rtf";
// Both documents are opened from the work area's help folder in Starten.
constexpr const char* kNutzungsdatei = "Nutzungsbedingungen.rtf";

// Makes `rahmen` a borderless page or group frame with the button-face background at `ort`,
// hidden until shown.
template <class W> W* Rahmen(W* rahmen, const QString& name, const QRect& ort) {
    // Frames start hidden, so SeiteZeigen and GruppeZeigen alone decide which one is visible;
    // autofill paints the frame's own background.
    Platzieren(rahmen, name, ort);
    rahmen->setAutoFillBackground(true);
    rahmen->setBackgroundRole(QPalette::Window);
    rahmen->hide();
    return rahmen;
}

QToolButton* Bildknopf(QWidget* eltern, const QString& name, const QString& bild, const QRect& ort,
                       const QString& tipp) {
    auto* knopf = Platzieren(new QToolButton(eltern), name, ort, tipp);
    knopf->setIcon(Bild(bild));
    knopf->setIconSize(QSize(16, 16));
    return knopf;
}

// True for a preview (a web view) and the widgets inside it.
bool InVorschau(const QWidget* w) {
    // Walks up the parent chain, so a widget nested at any depth inside a web view counts; a null
    // widget gives false.
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QWebEngineView*>(w))
            return true;
    return false;
}

// Its own title, so that it is not taken for the window.
const QString kSicherungTitel = QStringLiteral("Einstellungsdatei beschädigt");

QString SicherungsMeldung(const fs::path& sicherung) {
    // Names the settings file and only the file name of the kept copy, not its folder.
    return QStringLiteral("Die Einstellungsdatei %1 war beschädigt und konnte nicht vollständig "
                          "gelesen werden.\r\n\r\nSie wurde unverändert als %2 aufbewahrt; die "
                          "gespeicherten Einstellungen der Liste sind dort erhalten.")
        .arg(Utf8(kEinstellungsdateiname), QString::fromStdString(sicherung.filename().string()));
}

} // namespace

QString Fenstertitel() {
    return QStringLiteral("Editor für Tagesfunke    Version  %1").arg(Utf8(kVersion));
}

QPoint FensterMitte(const QRect& arbeitsflaeche, const QSize& aussen) {
    // Centres the outer size in the work area, clamped at zero so that a window larger than the
    // area starts at its top-left corner; e.g. an area of 1920 by 1040 at 0,0 and an outer size of
    // 801 by 577 give 559,231.
    return arbeitsflaeche.topLeft() +
           QPoint(std::max(0, (arbeitsflaeche.width() - aussen.width()) / 2),
                  std::max(0, (arbeitsflaeche.height() - aussen.height()) / 2));
}

// modell_ is built from bereich_ and anschluesse_, so both members must be declared before it:
// members are initialised in declaration order.
Bibeltext::Bibeltext(Arbeitsbereich arbeitsbereich, Fensteranschluesse anschluesse,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      bereich_(std::move(arbeitsbereich)), anschluesse_(std::move(anschluesse)),
      modell_(bereich_, anschluesse_.Einstellungsspeicher) {
    setObjectName("Bibeltext");
    setWindowTitle(Fenstertitel());
    setWindowIcon(Bild("programm"));
    // QRect's right() and bottom() are inclusive, so adding one gives 793 by 545, exactly the
    // strip's outer edges.
    setFixedSize(kTabStrip1.right() + 1, kTabStrip1.bottom() + 1);

    tabStrip1_ = new Registerleiste(
        {"Tagesfunke erstellen", "Tagesfunke testen", "Nutzungsbedingungen", "Hilfe",
         "Veröffentlichen"},
        kTabStrip1,
        this);
    tabStrip1_->setObjectName("TabStrip1");
    // SeitenBauen creates the widgets that Verbinden then wires, so these calls must stay in this
    // order.
    SeitenBauen();
    ZugaenglichBenennen(this);
    Verbinden();
}

Bibeltext::~Bibeltext() = default;

void Bibeltext::SeitenBauen() {
    // karte_[0] must exist before Seite1Bauen, which places page 1's widgets into it.
    karte_[0] = Rahmen(new QWidget(this), "Karte(1)", kSeite);
    Seite1Bauen();
    // Pages 2 to 5 lie on the spot of page 1.
    testSeite_ = Rahmen(new TestSeite(bereich_, this), "Karte(2)", kSeite);
    testSeite_->OeffnerSetzen(anschluesse_.Oeffner);
    nutzungsSeite_ = Rahmen(new NutzungsSeite(this), "Karte(3)", kSeite);
    // Beside the terms: the publisher's terms and the winter reminder's choices.
    herausgeberwahl_ =
        new Herausgeberwahl(modell_.Profile().Orte(), anschluesse_.Boxen, nutzungsSeite_);
    // The position is in page 3's coordinates, so the choice is shown and hidden together with
    // that page.
    herausgeberwahl_->move(560, 24);
    hilfeSeite_ = Rahmen(new HilfeSeite(this), "Karte(4)", kSeite);
    // karte_ holds pages 1 to 5 at indexes 0 to 4; SeiteZeigen maps a tab number to index minus
    // one.
    karte_[1] = testSeite_;
    karte_[2] = nutzungsSeite_;
    karte_[3] = hilfeSeite_;
    veroeffSeite_ =
        Rahmen(new VeroeffentlichungsSeite(modell_, anschluesse_.Boxen, this), "Karte(5)", kSeite);
    veroeffSeite_->OeffnerSetzen(anschluesse_.Oeffner);
    karte_[4] = veroeffSeite_;
}

void Bibeltext::Seite1Bauen() {
    QWidget* k = karte_[0];
    Bezeichnung(k, "Label2", "Vorschau der Losungs-Seite:", {0, 8, 136, 13});
    QLabel* label12 = Bezeichnung(
        k, "Label12", "Vorschau der Kalender-Seite:  (Daten nicht vollständig)", {516, 8, 258, 13});
    label12->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Placed in the free gap of the top row between the two preview captions.
    checkModern_ = Kasten(k, "CheckModern", "Moderne Ausgabe mitschreiben", kCheckModern,
                          "Beim Erstellen zusätzlich die moderne Ausgabe (Ordner modern) "
                          "schreiben");
    // The preview spans y 24 to 313, just above the settings strip at 320.
    wb1_ = Platzieren(new QWebEngineView(k), "WB1", {0, 24, 777, 289});
    // Its two frames carry the names of the two previews (titles in beisp.html).
    wb1_->setAccessibleName(QStringLiteral("Vorschau der Losungs-Seite und der Kalender-Seite"));

    tabStrip3_ = new Registerleiste(
        {"Losung und Lehrtext", "Titelzeilen", "Hyperlinks", "Scrollbar", "Bibeltextanzeige"},
        kTabStrip3, k);
    tabStrip3_->setObjectName("TabStrip3");
    // The five group frames, KarteE(1) to KarteE(5), go into karteE_ at indexes 0 to 4.
    for (int i = 1; i <= 5; ++i)
        karteE_[static_cast<std::size_t>(i - 1)] =
            Rahmen(new QWidget(k), QStringLiteral("KarteE(%1)").arg(i), kGruppe);
    // EinstellungsgruppenBauen receives the frames; its result c_ holds the controls used later by
    // name, such as BefAlleStd, TextFrameset and TextStartseite.
    c_ = EinstellungsgruppenBauen(karteE_);
    FesteListenFuellen(c_);

    QLabel* label6 = Bezeichnung(k, "Label6", "Gespeicherte Einstellungen:", {552, 320, 132, 13},
                                 "Gespeicherte Einstellungen");
    QLabel* bez3D = Platzieren(new QLabel(k), "Bez3D", kBez3D);
    bez3D->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // The places given here are replaced at once by the ones VorgabenListeGeometrie computes from
    // kBez3D and from what SchluesselBreite returns for the list.
    QFrame* frameListe = Platzieren(new QFrame(k), "FrameListe", {560, 344, 129, 65});
    frameListe->setAutoFillBackground(true);
    frameListe->setBackgroundRole(QPalette::Base);
    list1_ = Platzieren(new Auswahlliste(frameListe), "List1", {0, 0, 57, 41});
    list1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    list1_->setLineWidth(1);
    list1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const ListenGeometrie ort = VorgabenListeGeometrie(kBez3D, SchluesselBreite(*list1_));
    frameListe->setGeometry(ort.FrameListe);
    list1_->setGeometry(ort.List1);
    Beschriften(label6, list1_);

    command6_ = Platzieren(new QPushButton("Std.", k), "Command6", {728, 320, 49, 28},
                           "Alle Einstellungen auf Standardwerte zurücksetzen");
    command7_ = Platzieren(new QPushButton("Akt.", k), "Command7", {728, 352, 49, 25},
                           "Anzeige der Beispielseiten aktualisieren");
    befLoeschen_ = Bildknopf(k, "BefLöschen", "loeschen", {728, 400, 49, 25},
                             "Markierte Einstellung aus der Liste löschen");
    befSpeichern_ = Bildknopf(k, "BefSpeichern", "speichern", {728, 432, 49, 25},
                              "Aktuelle Einstellung speichern unter ...");
    // Starts hidden; FortschrittBeginnen shows it and FortschrittBeenden hides it again.
    progress1_ = Platzieren(new QProgressBar(k), "Progress1", {552, 464, 169, 17});
    progress1_->setTextVisible(false);
    progress1_->setAlignment(Qt::AlignCenter);
    progress1_->hide();
    befErstellen_ =
        Platzieren(new QPushButton("Tagesfunke erstellen für:", k), "BefErstellen",
                   {552, 480, 169, 25}, "Tagesfunke für das ausgewählte Jahr erstellen");
    // A plain view: Verbinden gives it the model's years model.
    list2_ = Platzieren(new QListView(k), "List2", {728, 472, 49, 31},
                        "Liste aller Jahre, für die Losungsdaten vorhanden sind");
    NurLinksklickWaehlt(list2_);
}

void Bibeltext::Verbinden() {
    // The years: List2 shows all of them, page 2 the written ones, both from the one model.
    list2_->setModel(&modell_.JahreModell());
    testSeite_->JahreSetzen(&modell_.JahreModell());
    // The bindings, the presets list and the controllers all work on the same modell_; the four
    // controllers also share arbeit_, which closeEvent asks whether work is running.
    bindung_ = new EinstellungsBindung(c_, modell_, this);
    vorgabenListe_ = new VorgabenListe(list1_, modell_, anschluesse_.Boxen, this);
    vorschau_ = new Vorschau(wb1_, bereich_.Systemordner);
    arbeit_ = new Sperrarbeit(*this, this);
    lauf_ = new Laufsteuerung(*this, *arbeit_, anschluesse_.Boxen, modell_, this);
    import_ = new Importsteuerung(*this, *arbeit_, anschluesse_.Boxen, modell_, this);
    // Dateiwahl is replaced only when one is given; otherwise import_ keeps the one it was built
    // with.
    if (anschluesse_.Dateiwahl)
        import_->Dateiwahl = anschluesse_.Dateiwahl;
    import_->Einrichten(this, list2_);
    abruf_ = new Abrufsteuerung(*this, *arbeit_, anschluesse_.Boxen, modell_,
                                modell_.Profile().Orte(), this);
    abruf_->Uhr = anschluesse_.Uhr;
    // The download action is offered among the import's actions instead of having a button of its
    // own on the page.
    import_->AktionHinzufuegen(abruf_->AbrufAktion());
    // A download may have accepted the terms.
    connect(abruf_, &Abrufsteuerung::Beendet, herausgeberwahl_, &Herausgeberwahl::Laden);
    veroeff_ = new Veroeffentlichungssteuerung(*this, *arbeit_, anschluesse_.Boxen,
                                               modell_.Profile().Orte(), this);
    // The publish page is bound to the controller before the clock is handed over, and it uses the
    // same clock as abruf_.
    veroeffSeite_->Anbinden(*veroeff_);
    veroeffSeite_->Uhr = anschluesse_.Uhr;
    // A year written again that was published before, or the year due at the turn of the year:
    // its final message offers to publish it (to the profiles that lack the due year).
    lauf_->VeroeffentlichtMit = [this](const Jahr& jahr) {
        // The file as it is now (the command line may have changed it); the page's list stays.
        const publish::Profilorte& orte = modell_.Profile().Orte();
        // The names are those of the profiles VeroeffentlichtMitAllen returns for this year, read
        // afresh from Profildatei.
        const publish::Profilliste profile = publish::ProfileLesen(orte.Profildatei);
        QStringList namen;
        for (const publish::Profil* p :
             publish::VeroeffentlichtMitAllen(profile.Profile, orte, jahr.Zahl()))
            namen << QString::fromStdString(p->Name);
        // NaechstesJahr is asked with Pruefen set and Jetzt from the window's clock; only when the
        // due year equals this run's year are the profiles in the Faellig state appended.
        publish::Jahreswechselauftrag pruefung;
        pruefung.Pruefen = true;
        pruefung.Jetzt = anschluesse_.Uhr();
        const publish::Jahreswechsel w = publish::NaechstesJahr(orte, pruefung);
        if (w.Faellig.Jahr == jahr.Zahl())
            for (const publish::Profilwechsel& p : w.Profile)
                if (p.Stand == publish::Wechselstand::Faellig)
                    namen << QString::fromStdString(p.Profil);
        return namen;
    };
    // Queued: the run's worker has ended when the publish run takes it.
    connect(
        lauf_, &Laufsteuerung::JetztVeroeffentlichen, this,
        [this](const QStringList& profile, int jahr) {
            // Page 5 is switched to before the profiles and the year are handed to it.
            RegisterEinrichten(5);
            veroeffSeite_->JetztVeroeffentlichen(profile, jahr);
        },
        Qt::QueuedConnection);

    connect(&modell_, &Fenstermodell::Geaendert, this, &Bibeltext::ModellGeaendert);
    // The user's mark in List2 goes into the model; List2 shows the model's (after a
    // rediscovery of the years too).
    connect(list2_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList auswahl = list2_->selectionModel()->selectedIndexes();
        // An empty selection clears the model's mark; otherwise the year of the first selected row
        // is marked.
        modell_.JahrMarkieren(auswahl.isEmpty() ? std::nullopt : JahrAn(auswahl.first()));
    });
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this,
            &Bibeltext::VorschauFokussieren);
    connect(tabStrip1_, &Registerleiste::Gewechselt, this, &Bibeltext::SeiteZeigen);
    connect(tabStrip3_, &Registerleiste::Gewechselt, this, &Bibeltext::GruppeZeigen);

    // The buttons go straight to the model, the preview, the presets list and the run; the
    // window's own state follows through Geaendert.
    connect(command6_, &QPushButton::clicked, &modell_, &Fenstermodell::StandardZuruecksetzen);
    connect(command7_, &QPushButton::clicked, vorschau_, &Vorschau::Akt);
    connect(befLoeschen_, &QToolButton::clicked, vorgabenListe_, &VorgabenListe::Loeschen);
    connect(befSpeichern_, &QToolButton::clicked, vorgabenListe_, &VorgabenListe::Speichern);
    connect(befErstellen_, &QPushButton::clicked, lauf_, &Laufsteuerung::Erstellen);
    connect(c_.BefAlleStd, &QPushButton::clicked, this, [this] {
        modell_.RollbalkenZuruecksetzen();
        tabStrip3_->setFocus();
    });
    // modell_ is the receiver context, so the connection ends when the model is destroyed.
    connect(checkModern_, &QCheckBox::toggled, &modell_,
            [this](bool an) { modell_.AusgabeSetzen(Ausgabe::Modern, an); });
    // A close asked for while work ran happens once the work has ended.
    connect(arbeit_, &Sperrarbeit::Beendet, this, [this] {
        // exchange clears the flag as it reads it, so a later end of work does not close the
        // window again.
        if (std::exchange(schliessenNachArbeit_, false))
            close();
    });
}

// Feld, FeldOhneVorschau and Stil refresh the controls and the presets list; Wahl and Profilwahl
// need nothing here.
void Bibeltext::ModellGeaendert(Aenderung art) {
    switch (art) {
    case Aenderung::Feld:
    case Aenderung::FeldOhneVorschau:
    case Aenderung::Stil:
        EinstellungAnzeigen(c_, modell_.Stil());
        vorgabenListe_->ListeAbgleichen();
        // Previews are rebuilt only after Starten has set gestartet_, and never for
        // FeldOhneVorschau.
        if (gestartet_ && art != Aenderung::FeldOhneVorschau)
            BeispieleAktualisieren();
        break;
    case Aenderung::Liste:
        vorgabenListe_->ListeAbgleichen();
        break;
    case Aenderung::Jahre:
    case Aenderung::Markierung:
        MarkierungZeigen();
        break;
    case Aenderung::Wahl:
    case Aenderung::Profilwahl:
        break;
    case Aenderung::Ausgaben: {
        // The blocker keeps setChecked from emitting toggled, which would write the same value
        // back into the model through AusgabeSetzen.
        const QSignalBlocker sperre(checkModern_);
        checkModern_->setChecked(modell_.Ausgaben().Enthaelt(Ausgabe::Modern));
        break;
    }
    }
}

void Bibeltext::Starten() {
    nutzungsSeite_->DokumentLaden(bereich_.Hilfeordner / kNutzungsdatei);
    hilfeSeite_->DokumentLaden(bereich_.Hilfeordner / kHilfedatei);
    Ladeergebnis geladen = EinstellungLaden(bereich_.Systemordner);
    // The model takes the loaded settings while gestartet_ is still false, so the changes it
    // reports do not rebuild the previews; a single explicit rebuild follows.
    modell_.StandSetzen(std::move(geladen.Stand));
    // Ausgaben is reported here directly, so that CheckModern shows the outputs that were loaded.
    ModellGeaendert(Aenderung::Ausgaben);
    gestartet_ = true;
    QCoreApplication::processEvents();
    BeispieleAktualisieren();
    QCoreApplication::processEvents();
    RegisterEinrichten(1);
    RegisterEinrichtenEinst(1);

    // Years are discovered and the first is marked; when none are found, the mark is left as it
    // was.
    modell_.JahreErmitteln();
    if (!modell_.Jahre().empty())
        modell_.JahrMarkieren(modell_.Jahre().front().Jahrgang);
    testSeite_->FramesetLaden();
    hilfeSeite_->HilfeEinrichten();

    // A settings file that broke off was kept as a copy: said once, when the window is up.
    sicherung_ = std::move(geladen.Sicherung);
}

void Bibeltext::Oeffnen(int hoechstensMs) {
    // Guarded by geschlossen_ and isVisible, so the window is shown, and Geoeffnet emitted, at
    // most once whichever trigger fires first.
    const auto zeigen = [this] {
        if (geschlossen_ || isVisible())
            return;
        show();
        emit Geoeffnet();
    };
    // With no preview loading, the window is shown on the next turn of the event loop.
    if (!vorschau_->Laedt()) {
        QTimer::singleShot(0, this, zeigen);
        return;
    }
    // Otherwise it is shown on the first Geladen or after hoechstensMs, whichever comes first; the
    // single-shot connection drops itself once it has fired.
    connect(vorschau_, &Vorschau::Geladen, this, zeigen, Qt::SingleShotConnection);
    QTimer::singleShot(hoechstensMs, this, zeigen);
}

void Bibeltext::SicherungMelden() {
    if (!sicherung_)
        return;
    // sicherung_ is cleared before the box appears, so the note is given only once even if
    // showEvent queues it again.
    const fs::path sicherung = *std::exchange(sicherung_, std::nullopt);
    // Not modal: the window stays usable, and a close request reaches it.
    anschluesse_.Boxen.Hinweisen(this, {kSicherungTitel, SicherungsMeldung(sicherung),
                                        Symbol::Information, Knoepfe::OK});
}

void Bibeltext::JahreswechselMelden() {
    // The flag is set on the first call, whether or not a note follows.
    if (std::exchange(jahreswechselGeprueft_, true))
        return;
    const std::vector<std::string> zeilen = publish::Jahreswechselhinweise(
        modell_.Profile().Orte(), anschluesse_.Uhr(), kEinSchritt.toStdString());
    if (zeilen.empty())
        return;
    QStringList text;
    for (const std::string& z : zeilen)
        text << Text(z);
    const Meldung hinweis{kVeroeffentlichenTitel, text.join(QStringLiteral("\r\n")),
                          Symbol::Information, Knoepfe::OK};
    // Without the next year's data file the note offers to download it now.
    std::vector<int> datenjahre;
    // The next year is the local year of the window's clock plus one, compared with the years of
    // the data files in the years model.
    for (const Jahreseintrag& e : modell_.JahreModell().Eintraege())
        datenjahre.push_back(e.Jahrgang.Zahl());
    const int naechstes =
        ZeitpunktLokal(std::chrono::system_clock::to_time_t(anschluesse_.Uhr())).Jahr + 1;
    const bool fehlt = std::find(datenjahre.begin(), datenjahre.end(), naechstes) == datenjahre.end();
    if (!fehlt) {
        // Not modal: a note, no question; the window stays usable.
        anschluesse_.Boxen.Hinweisen(this, hinweis);
        return;
    }
    // Same text, but with the SpaeterHerunterladen buttons; only the answer Herunterladen starts
    // abruf_ on that year.
    Meldung frage = hinweis;
    frage.Tasten = Knoepfe::SpaeterHerunterladen;
    if (anschluesse_.Boxen.Zeigen(this, frage) == Antwort::Herunterladen)
        abruf_->Herunterladen(naechstes);
}

void Bibeltext::MarkierungZeigen() {
    const std::optional<Jahr>& jahr = modell_.MarkiertesJahr();
    // A row below zero, or no mark at all, clears List2's selection.
    const int zeile = jahr ? modell_.JahreModell().Zeile(*jahr) : -1;
    const QModelIndexList auswahl = list2_->selectionModel()->selectedIndexes();
    if (zeile < 0) {
        if (!auswahl.isEmpty())
            list2_->clearSelection();
        return;
    }
    // When the single selected row and the current row already match, nothing is set, so no
    // selectionChanged is fed back into the model.
    if (auswahl.size() == 1 && auswahl.first().row() == zeile &&
        list2_->currentIndex().row() == zeile)
        return;
    list2_->setCurrentIndex(modell_.JahreModell().index(zeile));
}

void Bibeltext::EinstellungSpeichern() {
    tf::EinstellungSpeichern(bereich_.Systemordner, modell_.Stand());
}

void Bibeltext::BeispieleAktualisieren() {
    vorschau_->BeispieleAktualisieren(modell_.Stil(), bindung_->UebersetzungsHaken());
}

// Changes the page from code; the tab strip then selects seite_ as SeiteZeigen left it.
void Bibeltext::RegisterEinrichten(int neuindex) {
    SeiteZeigen(neuindex);
    tabStrip1_->Waehlen(seite_);
}

void Bibeltext::RegisterEinrichtenEinst(int neuindex) {
    GruppeZeigen(neuindex);
    tabStrip3_->Waehlen(gruppe_);
}

void Bibeltext::SeiteZeigen(int neuindex) {
    // Returning early for the current page also skips the rediscovery of the years.
    if (neuindex == seite_)
        return;
    // Every other page is hidden before the new one is shown; pages count from 1 to karte_.size().
    for (int i = 1; i <= static_cast<int>(karte_.size()); ++i)
        if (i != neuindex)
            karte_[static_cast<std::size_t>(i - 1)]->hide();
    // Pages 2 and 5 look at the written years on disk again each time they are switched to.
    if (neuindex == 2 || neuindex == 5)
        modell_.JahreErmitteln();
    if (neuindex == 2)
        testSeite_->JahreAktualisieren();
    if (neuindex < 1 || neuindex > static_cast<int>(karte_.size()))
        return;
    karte_[static_cast<std::size_t>(neuindex - 1)]->show();
    seite_ = neuindex;
}

void Bibeltext::GruppeZeigen(int neuindex) {
    if (neuindex == gruppe_)
        return;
    // All five groups are hidden, the target included, and then the target is shown again.
    for (QWidget* gruppe : karteE_)
        gruppe->hide();
    if (neuindex < 1 || neuindex > 5)
        return;
    karteE_[static_cast<std::size_t>(neuindex - 1)]->show();
    gruppe_ = neuindex;
}

void Bibeltext::Sperren(bool gesperrt) {
    // Disabling a direct child also disables everything inside it, so the whole of page 1 except
    // Progress1 is covered.
    tabStrip1_->setEnabled(!gesperrt);
    // Progress1 lies on page 1 and must stay readable while the rest of the page is locked.
    for (QWidget* kind : karte_[0]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (kind != progress1_)
            kind->setEnabled(!gesperrt);
}

void Bibeltext::FortschrittBeginnen(int maximum) {
    progress1_->setRange(0, maximum);
    progress1_->setValue(0);
    progress1_->show();
    // repaint paints the bar at once instead of waiting for the event loop.
    progress1_->repaint();
}

void Bibeltext::FortschrittSetzen(int wert) {
    progress1_->setValue(wert);
}

void Bibeltext::FortschrittBeenden() {
    progress1_->hide();
    progress1_->setValue(0);
    // The text is hidden again because closeEvent may have put the closing note on the bar.
    progress1_->setTextVisible(false);
}

void Bibeltext::FeldZeigen(Eingabefeld feld) {
    switch (feld) {
    // Frameset and Startseite lie in settings group 3, which is shown first so that the focused
    // field is visible.
    case Eingabefeld::Frameset:
        RegisterEinrichtenEinst(3);
        c_.TextFrameset->setFocus();
        break;
    case Eingabefeld::Startseite:
        RegisterEinrichtenEinst(3);
        c_.TextStartseite->setFocus();
        break;
    case Eingabefeld::Jahresliste:
        list2_->setFocus();
        break;
    }
}

void Bibeltext::GroesseUndMitte() {
    if (windowState() & Qt::WindowMinimized)
        return;
    // The frame margins are the difference between the frame geometry and the client geometry, so
    // the whole decorated window is centred; a minimised window is left alone.
    const QSize rand = frameGeometry().size() - geometry().size();
    const QSize aussen = size() + rand;
    if (const QScreen* bildschirm = screen())
        move(FensterMitte(bildschirm->availableGeometry(), aussen));
}

void Bibeltext::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    GroesseUndMitte();
    // Both notes wait for the next turn of the event loop, so they appear after the window is on
    // screen.
    if (sicherung_)
        QTimer::singleShot(0, this, &Bibeltext::SicherungMelden);
    if (!jahreswechselGeprueft_)
        QTimer::singleShot(0, this, &Bibeltext::JahreswechselMelden);
}

void Bibeltext::changeEvent(QEvent* ereignis) {
    QWidget::changeEvent(ereignis);
    // After a window state change, such as leaving the minimised state, the window is centred
    // again.
    if (ereignis->type() == QEvent::WindowStateChange)
        GroesseUndMitte();
}

bool Bibeltext::focusNextPrevChild(bool next) {
    // The previews hold hundreds of links each: Tab passes them by (F6 or a click enters one).
    // The same test as the toolkit's walk along the focus chain, with the previews left out.
    QWidget* start = focusWidget() ? focusWidget() : this;
    QWidget* w = start;
    // A do-while loop, so the starting widget is tested last; false only when the walk comes back
    // to it without finding a candidate outside the previews.
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isVisibleTo(this) && w->isEnabled() && !InVorschau(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return false;
}

void Bibeltext::VorschauFokussieren() {
    // Only page 1's view and the first web view on page 2 can be entered; on other pages F6 does
    // nothing.
    QWidget* vorschau = seite_ == 1 ? static_cast<QWidget*>(wb1_)
                                    : seite_ == 2 ? karte_[1]->findChild<QWebEngineView*>()
                                                  : nullptr;
    if (!vorschau)
        return;
    // F6 from inside a preview returns to the widget recorded before entering it, or to the next
    // one past the previews if that widget is hidden or missing.
    if (InVorschau(QApplication::focusWidget())) {
        if (vorDerVorschau_ && vorDerVorschau_->isVisible())
            vorDerVorschau_->setFocus(Qt::OtherFocusReason);
        else
            focusNextPrevChild(true);
        return;
    }
    // The widget that had focus is recorded so that the next F6 can return to it.
    vorDerVorschau_ = QApplication::focusWidget();
    vorschau->setFocus(Qt::OtherFocusReason);
}

void Bibeltext::closeEvent(QCloseEvent* ereignis) {
    // A running year or import is not cut off: the window says so and closes when it has
    // ended.
    if (arbeit_->Laeuft()) {
        // The close is refused now, and the flag makes Sperrarbeit's Beendet close the window
        // later.
        schliessenNachArbeit_ = true;
        progress1_->setFormat(QStringLiteral("Schließt nach dem Ende …"));
        progress1_->setTextVisible(true);
        // A publish run stops after the files in flight; the server stays consistent.
        veroeffSeite_->SchliessenAnkuendigen();
        ereignis->ignore();
        return;
    }
    // Unsaved edits of a publishing profile are offered to be saved; "Abbrechen" stays.
    if (!veroeffSeite_->SchliessenErlaubt()) {
        ereignis->ignore();
        return;
    }
    // Settings are saved only when the close is accepted.
    EinstellungSpeichern();
    ereignis->accept();
    // geschlossen_ stops a pending show from Oeffnen from reopening the closed window.
    geschlossen_ = true;
    emit Geschlossen();
}

} // namespace tf::gui

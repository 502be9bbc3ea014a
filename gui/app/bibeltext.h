#pragma once
// The main window: the page tab strip with its five pages, the settings groups with the live
// preview and the presets on page 1. It builds the widgets, binds them to the one model
// (Fenstermodell) and routes; the rules live in core, in the model and in the binding.
#include <QPointer>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>

#include "core/workspace/arbeitsbereich.h"
#include "gui/arbeit/arbeitsfenster.h"
#include "gui/basis/meldungen.h"
#include "gui/basis/oeffner.h"
#include "gui/modell/fenstermodell.h"
#include "gui/style/einstellungscontrols.h"

class QCheckBox;
class QLabel;
class QListView;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWebEngineView;

namespace tf::gui {

class Abrufsteuerung;
class Auswahlliste;
class EinstellungsBindung;
class Herausgeberwahl;
class HilfeSeite;
class Importsteuerung;
class Laufsteuerung;
class NutzungsSeite;
class Registerleiste;
class Sperrarbeit;
class TestSeite;
class VeroeffentlichungsSeite;
class Veroeffentlichungssteuerung;
class VorgabenListe;
class Vorschau;

// Window caption with the program version.
QString Fenstertitel();

// Top-left corner that centres a window of outer size `aussen` on `arbeitsflaeche`
// (never left of or above its corner).
QPoint FensterMitte(const QRect& arbeitsflaeche, const QSize& aussen);

// What the window takes from outside besides its folders; tests put their own here.
struct Fensteranschluesse {
    // Every message box and question.
    tf::gui::Meldungen& Boxen;
    // The per-user settings store's file (INI); empty: the desktop's store of the program.
    QString Einstellungsspeicher = {};
    // Opens a folder or an address with the desktop's programs ("Datenordner zeigen").
    UrlOeffner Oeffner = MitDesktopOeffnen;
    // The import's file choice; empty: the import's file dialog.
    std::function<QString(QWidget* eltern)> Dateiwahl = {};
    // The date and time of the turn-of-year note.
    std::function<std::chrono::system_clock::time_point()> Uhr = std::chrono::system_clock::now;
};

class Bibeltext : public QWidget, public Arbeitsfenster {
    Q_OBJECT
  public:
    Bibeltext(Arbeitsbereich arbeitsbereich, Fensteranschluesse anschluesse,
              QWidget* parent = nullptr);
    ~Bibeltext() override;

    // Start with what exists today: help and terms loaded, style loaded from the settings file
    // (or the built-in presets), controls set, one preview refresh, page 1 and group 1, the
    // year list filled, the test frameset shown, the help contents built.
    void Starten();

    // Shows the window from the running event loop as soon as its preview has loaded, at the
    // latest after `hoechstensMs`. A window closed before then is not shown any more.
    void Oeffnen(int hoechstensMs);

    // Settings file written from the current state (also done when the window closes).
    void EinstellungSpeichern();

    // Show page 1..5 / settings group 1..5 and select its tab; the current one does nothing.
    void RegisterEinrichten(int neuindex);
    void RegisterEinrichtenEinst(int neuindex);
    int AktuelleSeite() const { return seite_; }
    int AktuelleGruppe() const { return gruppe_; }

    // The model as the window shows it.
    const Fenstermodell& Modell() const { return modell_; }
    // The live preview (its load can be awaited before the window is shown).
    Vorschau& Vorschauansicht() { return *vorschau_; }

    // The run's and the import's side of the window.
    QWidget* Fenster() override { return this; }
    // Disables the main tab strip and page 1 but for the progress bar, and back.
    void Sperren(bool gesperrt) override;
    void FortschrittBeginnen(int maximum) override;
    void FortschrittSetzen(int wert) override;
    void FortschrittBeenden() override;
    void FeldZeigen(Eingabefeld feld) override;

  signals:
    // The window has been shown by Oeffnen.
    void Geoeffnet();
    // The window has closed (the settings file is written); the program may end.
    void Geschlossen();

  protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    // Tab and Shift+Tab walk the controls of the shown page and pass the previews by.
    bool focusNextPrevChild(bool next) override;

  private:
    void Seite1Bauen();
    void SeitenBauen();
    void Verbinden();
    void GroesseUndMitte();
    // The switch itself, as the tab strips ask for it; their own selection is left alone, so
    // that the release after a mouse-down guess brings back the selected tab's page.
    void SeiteZeigen(int neuindex);
    void GruppeZeigen(int neuindex);
    // The one reaction to the model's reports.
    void ModellGeaendert(Aenderung art);
    // The model's marked year in List2 (set only when List2 shows another).
    void MarkierungZeigen();
    void BeispieleAktualisieren();
    // F6: into the shown page's preview, and from there back to the control before.
    void VorschauFokussieren();
    // The note about a settings file kept as a broken copy, once the window is up.
    void SicherungMelden();
    // From 1 December, once after the start: the profiles that lack the next year online; when
    // the next year's data file is missing too, the note offers "Jetzt herunterladen".
    void JahreswechselMelden();

    Arbeitsbereich bereich_;
    Fensteranschluesse anschluesse_;
    Fenstermodell modell_;

    Registerleiste* tabStrip1_ = nullptr;
    std::array<QWidget*, 5> karte_{};
    TestSeite* testSeite_ = nullptr;
    NutzungsSeite* nutzungsSeite_ = nullptr;
    Herausgeberwahl* herausgeberwahl_ = nullptr;
    HilfeSeite* hilfeSeite_ = nullptr;
    VeroeffentlichungsSeite* veroeffSeite_ = nullptr;
    Registerleiste* tabStrip3_ = nullptr;
    std::array<QWidget*, 5> karteE_{};
    EinstellungsControls c_;

    QWebEngineView* wb1_ = nullptr;
    Auswahlliste* list1_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command7_ = nullptr;
    QToolButton* befLoeschen_ = nullptr;
    QToolButton* befSpeichern_ = nullptr;
    QProgressBar* progress1_ = nullptr;
    QPushButton* befErstellen_ = nullptr;
    QListView* list2_ = nullptr;
    QCheckBox* checkModern_ = nullptr;
    QLabel* schliessHinweis_ = nullptr;
    QPointer<QWidget> vorDerVorschau_; // focused before F6 moved into a preview

    EinstellungsBindung* bindung_ = nullptr;
    VorgabenListe* vorgabenListe_ = nullptr;
    Vorschau* vorschau_ = nullptr;
    Sperrarbeit* arbeit_ = nullptr;
    Laufsteuerung* lauf_ = nullptr;
    Importsteuerung* import_ = nullptr;
    Abrufsteuerung* abruf_ = nullptr;
    Veroeffentlichungssteuerung* veroeff_ = nullptr;

    int seite_ = 0;
    int gruppe_ = 0;
    bool gestartet_ = false;       // the preview follows the model from the end of Starten on
    bool schliessenNachArbeit_ = false; // a close request came while work ran
    bool geschlossen_ = false;
    std::optional<fs::path> sicherung_; // broken settings file kept as this copy, not yet told
    bool jahreswechselGeprueft_ = false; // the turn-of-year note was looked at (once a start)
};

} // namespace tf::gui

#pragma once
// The main window: the page tab strip with its four pages, the settings groups with the live
// preview and the presets on page 1. It builds the widgets, connects them and routes; the
// rules live in core and in the binding, presets list and preview classes.
#include <QWidget>
#include <array>

#include "core/style/vorgaben.h"
#include "core/workspace/arbeitsbereich.h"
#include "gui/app/arbeitsfenster.h"
#include "gui/app/meldungen.h"
#include "gui/style/einstellungscontrols.h"
#include "gui/style/steuerflags.h"

class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWebEngineView;

namespace tf::gui {

class EinstellungsBindung;
class HilfeSeite;
class Importsteuerung;
class Laufsteuerung;
class NutzungsSeite;
class Sperrarbeit;
class TestSeite;
class Registerleiste;
class VorgabenListe;
class Vorschau;

// Window caption with the program version.
QString Fenstertitel();

// Top-left corner that centres a window of outer size `aussen` on `arbeitsflaeche`
// (never left of or above its corner).
QPoint FensterMitte(const QRect& arbeitsflaeche, const QSize& aussen);

class Bibeltext : public QWidget, public Arbeitsfenster {
    Q_OBJECT
  public:
    Bibeltext(Arbeitsbereich arbeitsbereich, Meldungen& meldungen, QWidget* parent = nullptr);
    ~Bibeltext() override;

    // Start with what exists today: help and terms loaded, style loaded from the settings file
    // (or the built-in presets), controls set, one preview refresh, page 1 and group 1, the
    // year list filled, the test frameset shown, the help contents built.
    void Starten();

    // Settings file written from the current state (also done when the window closes).
    void EinstellungSpeichern();

    // Show page 1..4 / settings group 1..5 and select its tab; the current one does nothing.
    void RegisterEinrichten(int neuindex);
    void RegisterEinrichtenEinst(int neuindex) override;
    int AktuelleSeite() const { return seite_; }
    int AktuelleGruppe() const { return gruppe_; }

    // Preview refresh from the current style and the translation boxes.
    void BeispieleAktualisieren();

    const Arbeitsbereich& Bereich() const { return bereich_; }
    Meldungen& Meldungsschnittstelle() { return meldungen_; }
    Steuerflags& Flags() { return flags_; }
    EinstellungsStand& Stand() { return stand_; }
    VorgabenListe& Vorgabenliste() { return *vorgabenListe_; }
    EinstellungsBindung& Bindung() { return *bindung_; }
    Vorschau& Vorschauansicht() { return *vorschau_; }
    Laufsteuerung& Lauf() { return *lauf_; }
    Importsteuerung& Import() { return *import_; }
    Sperrarbeit& Arbeit() { return *arbeit_; }

    // The run's and the import's side of the window.
    QWidget* Fenster() override { return this; }
    // Disables the main tab strip and page 1 but for Progress1, and back.
    void Sperren(bool gesperrt) override;
    void FokusSetzen(Eingabefeld feld) override;
    void LaufVorgabeVermerken(int jahr, const Zeitpunkt& zeit) override;
    const EinstellungsControls& Controls() const { return c_; }

    Registerleiste* TabStrip1() const { return tabStrip1_; }
    Registerleiste* TabStrip3() const { return tabStrip3_; }
    TestSeite* Testseite() const { return testSeite_; }
    NutzungsSeite* Nutzungsseite() const { return nutzungsSeite_; }
    HilfeSeite* Hilfeseite() const { return hilfeSeite_; }
    QWidget* Karte(int index) const { return karte_[static_cast<std::size_t>(index - 1)]; }
    QWidget* KarteE(int index) const { return karteE_[static_cast<std::size_t>(index - 1)]; }
    QWebEngineView* WB1() const { return wb1_; }
    QListWidget* List1() const { return list1_; }
    QListWidget* List2() const override { return list2_; }
    QPushButton* BefErstellen() const { return befErstellen_; }
    QProgressBar* Progress1() const override { return progress1_; }
    QPushButton* Command6() const { return command6_; }
    QPushButton* Command7() const { return command7_; }
    QToolButton* BefLoeschen() const { return befLoeschen_; }
    QToolButton* BefSpeichern() const { return befSpeichern_; }

  protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

  private:
    void Seite1Bauen();
    void SeitenBauen();
    void Verbinden();
    void GroesseUndMitte();
    // The switch itself, as the tab strips ask for it; their own selection is left alone, so
    // that the release after a mouse-down guess brings back the selected tab's page.
    void SeiteZeigen(int neuindex);
    void GruppeZeigen(int neuindex);
    // Page 2 is told the years of List2 each time it is switched to.
    void TestseiteJahreGeben();

    Arbeitsbereich bereich_;
    Meldungen& meldungen_;
    Steuerflags flags_;
    EinstellungsStand stand_;

    Registerleiste* tabStrip1_ = nullptr;
    std::array<QWidget*, 4> karte_{};
    TestSeite* testSeite_ = nullptr;
    NutzungsSeite* nutzungsSeite_ = nullptr;
    HilfeSeite* hilfeSeite_ = nullptr;
    Registerleiste* tabStrip3_ = nullptr;
    std::array<QWidget*, 5> karteE_{};
    EinstellungsControls c_;

    QLabel* label2_ = nullptr;
    QLabel* label12_ = nullptr;
    QWebEngineView* wb1_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* bez3D_ = nullptr;
    QFrame* frameListe_ = nullptr;
    QListWidget* list1_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command7_ = nullptr;
    QToolButton* befLoeschen_ = nullptr;
    QToolButton* befSpeichern_ = nullptr;
    QProgressBar* progress1_ = nullptr;
    QPushButton* befErstellen_ = nullptr;
    QListWidget* list2_ = nullptr;

    EinstellungsBindung* bindung_ = nullptr;
    VorgabenListe* vorgabenListe_ = nullptr;
    Vorschau* vorschau_ = nullptr;
    Sperrarbeit* arbeit_ = nullptr;
    Laufsteuerung* lauf_ = nullptr;
    Importsteuerung* import_ = nullptr;

    int seite_ = 0;
    int gruppe_ = 0;
};

} // namespace tf::gui

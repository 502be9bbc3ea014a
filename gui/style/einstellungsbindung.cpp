/*
 * Moves values between an Einstellung record and the settings controls. Each control is tied to a
 * pointer to the member it edits. EinstellungAnzeigen writes every member into its control through
 * small setters that block signals and skip controls already showing the value, then derives the
 * enabling from the record alone. The EinstellungsBindung constructor connects each control's user
 * signal to Fenstermodell::FeldSetzen or TextSetzen with that member pointer; some connections
 * pass an explicit third argument and others leave FeldSetzen's default. The translation boxes
 * differ: any toggle rebuilds the whole BibUebers string from all boxes.
 */
#include "gui/style/einstellungsbindung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/data/zeichensatz.h"
#include "core/style/auswahllisten.h"
#include "gui/modell/fenstermodell.h"
#include "gui/widgets/netfarben.h"
#include "gui/widgets/sbfarben.h"

namespace tf::gui {

namespace {

using E = Einstellung;
using Feld = std::int16_t E::*;

// Scrollbar field of SbFarben1(i).
constexpr std::array<Feld, 8> kRollbalkenFelder = {
    &E::SbGrund,    &E::SbPfeil,    &E::SbFace,     &E::SbHintergrund,
    &E::Sb3DLinie3, &E::Sb3DLinie4, &E::Sb3DLinie1, &E::Sb3DLinie2};

// A ticked box stores 1 and an unticked one 0; when showing a record, any non-zero value counts as
// ticked.
std::int16_t Wert(bool an) {
    return an ? 1 : 0;
}

std::string Getrimmt(const QString& text) {
    return std::string(OhneRandLeerzeichen(text.toStdString()));
}

void Freigeben(std::initializer_list<QWidget*> controls, bool an) {
    for (QWidget* w : controls)
        w->setEnabled(an);
}

// The setters below change a control only when it shows something else, with its signals
// blocked.
void Zeigen(QAbstractButton* knopf, bool an) {
    // Without the blocker, setChecked would fire toggled, and the binding would send the shown
    // value back to the model as if the user had changed it.
    const QSignalBlocker sperre(knopf);
    if (knopf->isChecked() != an)
        knopf->setChecked(an);
}

// An index outside the array, such as -1 or 3 for three buttons, changes nothing, so whichever
// button was ticked stays ticked.
template <std::size_t N>
void OptionZeigen(const std::array<QAbstractButton*, N>& optionen, int i) {
    if (i >= 0 && i < static_cast<int>(N))
        Zeigen(optionen[static_cast<std::size_t>(i)], true);
}

// Positions outside the list, including -1, leave the current entry as it is.
void PositionZeigen(QComboBox* liste, int i) {
    const QSignalBlocker sperre(liste);
    if (i >= 0 && i < liste->count() && liste->currentIndex() != i)
        liste->setCurrentIndex(i);
}

void TextZeigen(QLineEdit* feld, const std::string& text) {
    const QSignalBlocker sperre(feld);
    // The handler stores trimmed text. Comparing the trimmed form keeps a trailing space the user
    // has just typed from being removed under the cursor when the record comes back.
    if (Getrimmt(feld->text()) != text)
        feld->setText(QString::fromStdString(text));
}

void FarbeZeigen(FarbListe* liste, int index) {
    const QSignalBlocker sperre(liste);
    if (liste->Colorindex() != index)
        liste->setColorindex(index);
}

// Rows are found by the family code stored as item data, because the list is sorted by name. A
// code with no row leaves the current row unchanged.
void FamilieZeigen(QListWidget* liste, int code) {
    const QSignalBlocker sperre(liste);
    for (int zeile = 0; zeile < liste->count(); ++zeile)
        if (liste->item(zeile)->data(Qt::UserRole).toInt() == code) {
            if (liste->currentRow() != zeile)
                liste->setCurrentRow(zeile);
            return;
        }
}

// Each group of dependent controls follows one flag; the ten translation boxes follow the Bible
// flag like the rest of group 5.
void FreigabenAnwenden(const EinstellungsControls& c, const Freigaben& f) {
    c.Check1->setEnabled(f.Druckformat);
    Freigeben({c.Label23, c.TextStartseite, c.Label11, c.Combo1}, f.Startseite);
    Freigeben({c.Label22, c.TextFrameset}, f.Frameset);
    Freigeben({c.baLabel1, c.baLabel2, c.baLabel3, c.baLabel4, c.baTextQuelle, c.baCombo1,
               c.baOption1[0], c.baOption1[1], c.baOption1[2]},
              f.Bibel);
    for (QCheckBox* kasten : c.baCheckBibel)
        kasten->setEnabled(f.Bibel);
}

} // namespace

// Must run before EinstellungAnzeigen, because PositionZeigen and FamilieZeigen ignore positions
// and codes the lists do not yet hold.
void FesteListenFuellen(const EinstellungsControls& c) {
    QStringList ziele;
    for (const std::string_view ziel : Fensterziele())
        ziele << QString::fromUtf8(ziel.data(), static_cast<qsizetype>(ziel.size()));
    // Both lists take a prefix of the same Fensterziele table: the start-page list gets the first
    // kStartseiteZiele entries and the Bible list the first kBibelZiele.
    c.Combo1->addItems(ziele.mid(0, static_cast<qsizetype>(kStartseiteZiele)));
    c.Combo1->setCurrentIndex(kStandardZiel);
    c.baCombo1->addItems(ziele.mid(0, static_cast<qsizetype>(kBibelZiele)));
    c.baCombo1->setCurrentIndex(kStandardZiel);

    // Sorting is switched on before any item is added, so rows follow name order rather than table
    // order.
    c.ListSchriftLosung->setSortingEnabled(true);
    for (const Schriftfamilie& familie : Schriftfamilien()) {
        auto* eintrag = new QListWidgetItem(QString::fromUtf8(
            familie.Name.data(), static_cast<qsizetype>(familie.Name.size())));
        eintrag->setData(Qt::UserRole, familie.Code);
        c.ListSchriftLosung->addItem(eintrag);
    }
    // Row 0 is the first name in sorted order. The signal it may emit here comes before the
    // binding connects anything.
    c.ListSchriftLosung->setCurrentRow(0);
}

// Aggregate order is Druckformat, Startseite, Frameset, Bibel. Check1's enabling follows
// ZeileKalender, not Druckformat, so Check1 is usable only while the calendar line is on.
Freigaben FreigabenZu(const Einstellung& e) {
    return {e.ZeileKalender != 0, e.StartseiteLink != 0, e.FramesetNachladen != 0, e.BibLink != 0};
}

void EinstellungAnzeigen(const EinstellungsControls& c, const Einstellung& e) {
    // Group 5
    Zeigen(c.baCheck1, e.BibLink != 0);
    OptionZeigen(c.baOption1, e.BibAusricht);
    TextZeigen(c.baTextQuelle, e.BibQuelle);
    PositionZeigen(c.baCombo1, e.BibFenster);
    // Only boxes with a tooltip are treated as offered. Each is ticked when its label followed by
    // "/" occurs in BibUebers; for example, "A/B/" ticks the boxes labelled A and B.
    for (QCheckBox* kasten : c.baCheckBibel)
        if (!kasten->toolTip().isEmpty())
            Zeigen(kasten, e.BibUebers.find(kasten->text().toStdString() + "/") !=
                               std::string::npos);
    // Group 4
    for (std::size_t i = 0; i < c.SbFarben1.size(); ++i)
        FarbeZeigen(c.SbFarben1[i], e.*kRollbalkenFelder[i]);
    // Group 3
    FarbeZeigen(c.NetFarben1, e.Linkfarbe);
    OptionZeigen(c.Option2, e.LinkAusricht);
    Zeigen(c.Check3, e.StartseiteLink != 0);
    PositionZeigen(c.Combo1, e.StartseiteFenster);
    TextZeigen(c.TextStartseite, e.Startseite);
    Zeigen(c.Check2, e.FramesetNachladen != 0);
    TextZeigen(c.TextFrameset, e.Frameset);
    // Group 1
    FarbeZeigen(c.NetFarben6, e.Schriftfarbe);
    FarbeZeigen(c.NetFarben5, e.Hintergrundfarbe);
    FamilieZeigen(c.ListSchriftLosung, e.Schriftfamilie);
    OptionZeigen(c.Option1, e.TextAusricht);
    Zeigen(c.Check4, e.LeerVorLosung != 0);
    Zeigen(c.Check5, e.LeerVorLehrtext != 0);
    Zeigen(c.Check6, e.SchriftGross != 0);
    Zeigen(c.Check9, e.LeerNachLehrtext != 0);
    // Group 2
    FarbeZeigen(c.NetFarben7, e.TitelSchriftfarbe);
    FarbeZeigen(c.NetFarben3, e.Titel1Farbe);
    FarbeZeigen(c.NetFarben4, e.Titel2Farbe);
    Zeigen(c.Check7, e.ZeileKalender != 0);
    Zeigen(c.Check1, e.Druckformat != 0);
    Zeigen(c.Check8, e.ZeileTagZurueck != 0);
    Zeigen(c.Check10, e.KalZeile1 != 0);
    Zeigen(c.Check11, e.KalZeile2 != 0);
    // Pfeilfarbe 1 ticks the first button and any other value the second, the reverse of the
    // handler that stores 1 or 9.
    Zeigen(c.Option3[e.Pfeilfarbe == 1 ? 0 : 1], true);

    // Enabling is applied last and computed from e alone, because the blocked setters ran no
    // toggled handler that could have applied it.
    FreigabenAnwenden(c, FreigabenZu(e));
}

EinstellungsBindung::EinstellungsBindung(const EinstellungsControls& c, Fenstermodell& modell,
                                         QObject* parent)
    : QObject(parent), c_(c), modell_(modell) {
    // Each helper captures the member pointer by value, so every control's lambda writes its own
    // member of Einstellung.
    auto farbe = [this](FarbListe* liste, Feld feld) {
        connect(liste, &FarbListe::ListClick, this, [this, feld](int index) {
            modell_.FeldSetzen(feld, static_cast<std::int16_t>(index));
        });
    };
    auto kasten = [this](QCheckBox* box, Feld feld, bool vorschau) {
        connect(box, &QCheckBox::toggled, this,
                [this, feld, vorschau](bool an) { modell_.FeldSetzen(feld, Wert(an), vorschau); });
    };
    // Only the button that becomes ticked writes; a toggle to false is ignored. wertVon turns the
    // button's index into the stored value.
    auto optionen = [this](const auto& knoepfe, auto wertVon, Feld feld) {
        for (std::size_t i = 0; i < knoepfe.size(); ++i)
            connect(knoepfe[i], &QAbstractButton::toggled, this, [this, i, wertVon, feld](bool an) {
                if (an)
                    modell_.FeldSetzen(feld, wertVon(static_cast<int>(i)));
            });
    };
    auto text = [this](QLineEdit* feldText, std::string E::*feld) {
        // Every edit, keystroke by keystroke, sends the trimmed text.
        connect(feldText, &QLineEdit::textChanged, this, [this, feld](const QString& t) {
            modell_.TextSetzen(feld, Getrimmt(t), false);
        });
    };
    auto position = [this](QComboBox* liste, Feld feld) {
        connect(liste, &QComboBox::currentIndexChanged, this, [this, feld](int i) {
            modell_.FeldSetzen(feld, static_cast<std::int16_t>(i), false);
        });
    };
    // Button i stores i.
    auto gleich = [](int i) { return static_cast<std::int16_t>(i); };

    // Group 1
    farbe(c_.NetFarben5, &E::Hintergrundfarbe);
    farbe(c_.NetFarben6, &E::Schriftfarbe);
    connect(c_.ListSchriftLosung, &QListWidget::currentRowChanged, this, [this](int zeile) {
        // currentRowChanged reports -1 when no row is current, and that is skipped. What is stored
        // is the row's family code, not the row number.
        if (zeile >= 0)
            modell_.FeldSetzen(&E::Schriftfamilie,
                               static_cast<std::int16_t>(
                                   c_.ListSchriftLosung->item(zeile)->data(Qt::UserRole).toInt()));
    });
    kasten(c_.Check6, &E::SchriftGross, true);
    optionen(c_.Option1, gleich, &E::TextAusricht);
    kasten(c_.Check4, &E::LeerVorLosung, true);
    kasten(c_.Check5, &E::LeerVorLehrtext, true);
    kasten(c_.Check9, &E::LeerNachLehrtext, true);

    // Group 2
    farbe(c_.NetFarben3, &E::Titel1Farbe);
    farbe(c_.NetFarben4, &E::Titel2Farbe);
    farbe(c_.NetFarben7, &E::TitelSchriftfarbe);
    kasten(c_.Check7, &E::ZeileKalender, true);
    kasten(c_.Check1, &E::Druckformat, true);
    kasten(c_.Check8, &E::ZeileTagZurueck, true);
    kasten(c_.Check10, &E::KalZeile1, true);
    kasten(c_.Check11, &E::KalZeile2, true);
    // The first button stores 1 and the second 9; EinstellungAnzeigen maps them back.
    optionen(
        c_.Option3, [](int i) { return static_cast<std::int16_t>(i == 0 ? 1 : 9); },
        &E::Pfeilfarbe);

    // Group 3
    farbe(c_.NetFarben1, &E::Linkfarbe);
    optionen(c_.Option2, gleich, &E::LinkAusricht);
    kasten(c_.Check3, &E::StartseiteLink, true);
    text(c_.TextStartseite, &E::Startseite);
    position(c_.Combo1, &E::StartseiteFenster);
    kasten(c_.Check2, &E::FramesetNachladen, false);
    text(c_.TextFrameset, &E::Frameset);

    // Group 4
    for (std::size_t i = 0; i < c_.SbFarben1.size(); ++i)
        farbe(c_.SbFarben1[i], kRollbalkenFelder[i]);

    // Group 5
    kasten(c_.baCheck1, &E::BibLink, true);
    optionen(c_.baOption1, gleich, &E::BibAusricht);
    text(c_.baTextQuelle, &E::BibQuelle);
    position(c_.baCombo1, &E::BibFenster);
    // These boxes bypass FeldSetzen: any toggle rebuilds the whole BibUebers string in
    // UebersetzungenUebernehmen.
    for (QCheckBox* box : c_.baCheckBibel)
        connect(box, &QCheckBox::toggled, this, &EinstellungsBindung::UebersetzungenUebernehmen);
}

void EinstellungsBindung::UebersetzungenUebernehmen() {
    // Rebuilt from all offered boxes in index order.
    std::string uebers;
    // A box without a tooltip never contributes, even when ticked; ticks on A and C give "A/C/".
    for (QCheckBox* kasten : c_.baCheckBibel)
        if (!kasten->toolTip().isEmpty() && kasten->isChecked())
            uebers += kasten->text().toStdString() + "/";
    modell_.TextSetzen(&E::BibUebers, std::move(uebers), true);
}

// Reads the ticks by index, including boxes without a tooltip; the size of Uebersetzungshaken must
// not exceed the ten entries of baCheckBibel.
Uebersetzungshaken EinstellungsBindung::UebersetzungsHaken() const {
    Uebersetzungshaken haken{};
    for (std::size_t i = 0; i < haken.size(); ++i)
        haken[i] = c_.baCheckBibel[i]->isChecked();
    return haken;
}

} // namespace tf::gui

#include "gui/style/einstellungsbindung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/data/zeichensatz.h"
#include "core/generator/bibellinks.h"
#include "gui/colours/netfarben.h"
#include "gui/colours/sbfarben.h"

namespace tf::gui {

namespace {

using E = Einstellung;
using Feld = std::int16_t E::*;

// Scrollbar field of SbFarben1(i).
constexpr std::array<Feld, 8> kRollbalkenFelder = {
    &E::SbGrund,    &E::SbPfeil,    &E::SbFace,     &E::SbHintergrund,
    &E::Sb3DLinie3, &E::Sb3DLinie4, &E::Sb3DLinie1, &E::Sb3DLinie2};

const QStringList kFensterZiele = {"_top", "_parent", "_self", "_blank"};

void Freigeben(std::initializer_list<QWidget*> controls, bool an) {
    for (QWidget* w : controls)
        w->setEnabled(an);
}

std::int16_t Wert(bool an) {
    return an ? 1 : 0;
}

std::string Getrimmt(const QString& text) {
    return std::string(OhneRandLeerzeichen(text.toStdString()));
}

template <std::size_t N>
void OptionWaehlen(const std::array<QAbstractButton*, N>& optionen, int i) {
    if (i >= 0 && i < static_cast<int>(N))
        optionen[static_cast<std::size_t>(i)]->setChecked(true);
}

void PositionWaehlen(QComboBox* liste, int i) {
    if (i >= 0 && i < liste->count())
        liste->setCurrentIndex(i);
}

} // namespace

void FesteListenFuellen(const EinstellungsControls& c) {
    c.Combo1->addItems(kFensterZiele);
    c.Combo1->setCurrentIndex(2);
    c.baCombo1->addItems(kFensterZiele + QStringList{"FrameBibel"});
    c.baCombo1->setCurrentIndex(2);

    c.ListSchriftLosung->setSortingEnabled(true);
    const QStringList familien = {"Arial", "Times New Roman", "Courier New", "Verdana"};
    for (int code = 0; code < familien.size(); ++code) {
        auto* eintrag = new QListWidgetItem(familien[code]);
        eintrag->setData(Qt::UserRole, code);
        c.ListSchriftLosung->addItem(eintrag);
    }
    c.ListSchriftLosung->setCurrentRow(0);
}

EinstellungsBindung::EinstellungsBindung(const EinstellungsControls& c, EinstellungsStand& stand,
                                         Steuerflags& flags, QObject* parent)
    : QObject(parent), c_(c), stand_(stand), flags_(flags) {
    auto farbe = [this](auto* liste, Feld feld) {
        connect(liste, &std::remove_pointer_t<decltype(liste)>::ListClick, this,
                [this, feld](int index) {
                    stand_.Aktuell().*feld = static_cast<std::int16_t>(index);
                    Geaendert(true);
                });
    };
    auto optionen = [this](const auto& knoepfe, auto wertVon, Feld feld) {
        for (std::size_t i = 0; i < knoepfe.size(); ++i)
            connect(knoepfe[i], &QAbstractButton::toggled, this, [this, i, wertVon, feld](bool an) {
                if (!an)
                    return;
                stand_.Aktuell().*feld = wertVon(static_cast<int>(i));
                Geaendert(true);
            });
    };
    auto text = [this](QLineEdit* feldText, std::string E::*feld) {
        connect(feldText, &QLineEdit::textChanged, this, [this, feld](const QString& t) {
            stand_.Aktuell().*feld = Getrimmt(t);
            Geaendert(false);
        });
    };
    auto position = [this](QComboBox* liste, Feld feld) {
        connect(liste, &QComboBox::currentIndexChanged, this, [this, feld](int i) {
            stand_.Aktuell().*feld = static_cast<std::int16_t>(i);
            Geaendert(false);
        });
    };
    auto gleich = [](int i) { return static_cast<std::int16_t>(i); };

    // Group 1
    farbe(c_.NetFarben5, &E::Hintergrundfarbe);
    farbe(c_.NetFarben6, &E::Schriftfarbe);
    connect(c_.ListSchriftLosung, &QListWidget::currentRowChanged, this, [this](int zeile) {
        if (zeile < 0)
            return;
        stand_.Aktuell().Schriftfamilie = static_cast<std::int16_t>(
            c_.ListSchriftLosung->item(zeile)->data(Qt::UserRole).toInt());
        Geaendert(true);
    });
    KastenVerbinden(c_.Check6, &E::SchriftGross, true);
    optionen(c_.Option1, gleich, &E::TextAusricht);
    KastenVerbinden(c_.Check4, &E::LeerVorLosung, true);
    KastenVerbinden(c_.Check5, &E::LeerVorLehrtext, true);
    KastenVerbinden(c_.Check9, &E::LeerNachLehrtext, true);

    // Group 2
    farbe(c_.NetFarben3, &E::Titel1Farbe);
    farbe(c_.NetFarben4, &E::Titel2Farbe);
    farbe(c_.NetFarben7, &E::TitelSchriftfarbe);
    connect(c_.Check7, &QCheckBox::toggled, this, &EinstellungsBindung::Check7Geklickt);
    KastenVerbinden(c_.Check1, &E::Druckformat, true);
    KastenVerbinden(c_.Check8, &E::ZeileTagZurueck, true);
    KastenVerbinden(c_.Check10, &E::KalZeile1, true);
    KastenVerbinden(c_.Check11, &E::KalZeile2, true);
    optionen(
        c_.Option3, [](int i) { return static_cast<std::int16_t>(i == 0 ? 1 : 9); },
        &E::Pfeilfarbe);

    // Group 3
    farbe(c_.NetFarben1, &E::Linkfarbe);
    optionen(c_.Option2, gleich, &E::LinkAusricht);
    connect(c_.Check3, &QCheckBox::toggled, this, [this](bool an) {
        stand_.Aktuell().StartseiteLink = Wert(an);
        Freigeben({c_.Label23, c_.TextStartseite, c_.Label11, c_.Combo1}, an);
        Geaendert(true);
    });
    text(c_.TextStartseite, &E::Startseite);
    position(c_.Combo1, &E::StartseiteFenster);
    connect(c_.Check2, &QCheckBox::toggled, this, [this](bool an) {
        stand_.Aktuell().FramesetNachladen = Wert(an);
        Freigeben({c_.Label22, c_.TextFrameset}, an);
        Geaendert(false);
    });
    text(c_.TextFrameset, &E::Frameset);

    // Group 4
    for (std::size_t i = 0; i < c_.SbFarben1.size(); ++i)
        farbe(c_.SbFarben1[i], kRollbalkenFelder[i]);

    // Group 5
    connect(c_.baCheck1, &QCheckBox::toggled, this, [this](bool an) {
        stand_.Aktuell().BibLink = Wert(an);
        Freigeben({c_.baLabel1, c_.baLabel2, c_.baLabel3, c_.baLabel4, c_.baTextQuelle, c_.baCombo1,
                   c_.baOption1[0], c_.baOption1[1], c_.baOption1[2]},
                  an);
        for (QCheckBox* kasten : c_.baCheckBibel)
            kasten->setEnabled(an);
        Geaendert(true);
    });
    optionen(c_.baOption1, gleich, &E::BibAusricht);
    text(c_.baTextQuelle, &E::BibQuelle);
    position(c_.baCombo1, &E::BibFenster);
    for (QCheckBox* kasten : c_.baCheckBibel)
        connect(kasten, &QCheckBox::toggled, this, &EinstellungsBindung::UebersetzungenUebernehmen);
}

void EinstellungsBindung::Geaendert(bool aktualisieren) {
    if (flags_.ControlsWerdenGesetzt)
        return;
    if (aktualisieren)
        emit VorschauAktualisieren();
    emit AuswahlAufheben();
}

void EinstellungsBindung::KastenVerbinden(QCheckBox* kasten, Feld feld, bool aktualisieren) {
    connect(kasten, &QCheckBox::toggled, this, [this, feld, aktualisieren](bool an) {
        stand_.Aktuell().*feld = Wert(an);
        Geaendert(aktualisieren);
    });
}

void EinstellungsBindung::Check7Geklickt(bool an) {
    {
        // Print pages need the first title row: clearing it clears Check1 silently.
        FlagSetzen setzen(flags_.ControlsWerdenGesetzt);
        if (!an)
            c_.Check1->setChecked(false);
        c_.Check1->setEnabled(an);
    }
    stand_.Aktuell().ZeileKalender = Wert(an);
    Geaendert(true);
}

void EinstellungsBindung::UebersetzungenUebernehmen() {
    if (flags_.UebersWerdenGesetzt)
        return;
    std::string uebers;
    for (QCheckBox* kasten : c_.baCheckBibel)
        if (!kasten->toolTip().isEmpty() && kasten->isChecked())
            uebers += kasten->text().toStdString() + "/";
    stand_.Aktuell().BibUebers = uebers;
    Geaendert(true);
}

Uebersetzungshaken EinstellungsBindung::UebersetzungsHaken() const {
    Uebersetzungshaken haken{};
    for (std::size_t i = 0; i < haken.size(); ++i)
        haken[i] = c_.baCheckBibel[i]->isChecked();
    return haken;
}

void EinstellungsBindung::ControlsAktualisierenZuEinst() {
    // Each setter runs the control's handler, which writes the same value back; the record
    // is read field by field at the moment of each step.
    const Einstellung& e = stand_.Aktuell();
    c_.baCheck1->setChecked(e.BibLink != 0);
    OptionWaehlen(c_.baOption1, e.BibAusricht);
    c_.baTextQuelle->setText(QString::fromStdString(e.BibQuelle));
    PositionWaehlen(c_.baCombo1, e.BibFenster);
    {
        FlagSetzen setzen(flags_.UebersWerdenGesetzt);
        for (QCheckBox* kasten : c_.baCheckBibel)
            if (!kasten->toolTip().isEmpty())
                kasten->setChecked(e.BibUebers.find(kasten->text().toStdString() + "/") !=
                                   std::string::npos);
    }
    for (std::size_t i = 0; i < c_.SbFarben1.size(); ++i)
        c_.SbFarben1[i]->setColorindex(e.*kRollbalkenFelder[i]);
    c_.NetFarben1->setColorindex(e.Linkfarbe);
    OptionWaehlen(c_.Option2, e.LinkAusricht);
    c_.Check3->setChecked(e.StartseiteLink != 0);
    PositionWaehlen(c_.Combo1, e.StartseiteFenster);
    c_.TextStartseite->setText(QString::fromStdString(e.Startseite));
    c_.Check2->setChecked(e.FramesetNachladen != 0);
    c_.TextFrameset->setText(QString::fromStdString(e.Frameset));
    c_.NetFarben6->setColorindex(e.Schriftfarbe);
    c_.NetFarben5->setColorindex(e.Hintergrundfarbe);
    for (int zeile = 0; zeile < c_.ListSchriftLosung->count(); ++zeile)
        if (c_.ListSchriftLosung->item(zeile)->data(Qt::UserRole).toInt() == e.Schriftfamilie) {
            c_.ListSchriftLosung->setCurrentRow(zeile);
            break;
        }
    OptionWaehlen(c_.Option1, e.TextAusricht);
    c_.Check4->setChecked(e.LeerVorLosung != 0);
    c_.Check5->setChecked(e.LeerVorLehrtext != 0);
    c_.Check6->setChecked(e.SchriftGross != 0);
    c_.Check9->setChecked(e.LeerNachLehrtext != 0);
    c_.NetFarben7->setColorindex(e.TitelSchriftfarbe);
    c_.NetFarben3->setColorindex(e.Titel1Farbe);
    c_.NetFarben4->setColorindex(e.Titel2Farbe);
    c_.Check7->setChecked(e.ZeileKalender != 0);
    c_.Check1->setChecked(e.Druckformat != 0);
    c_.Check8->setChecked(e.ZeileTagZurueck != 0);
    c_.Check10->setChecked(e.KalZeile1 != 0);
    c_.Check11->setChecked(e.KalZeile2 != 0);
    c_.Option3[e.Pfeilfarbe == 1 ? 0 : 1]->setChecked(true);
}

void EinstellungsBindung::EinstellungAnzeigen() {
    {
        FlagSetzen setzen(flags_.ControlsWerdenGesetzt);
        ControlsAktualisierenZuEinst();
    }
    emit VorschauAktualisieren();
}

void EinstellungsBindung::AlleStandard() {
    {
        FlagSetzen setzen(flags_.ControlsWerdenGesetzt);
        stand_.StandardZuruecksetzen();
        ControlsAktualisierenZuEinst();
        emit AuswahlAufheben();
    }
    emit VorschauAktualisieren();
}

void EinstellungsBindung::RollbalkenStandard() {
    {
        FlagSetzen setzen(flags_.ControlsWerdenGesetzt);
        for (SbFarben* liste : c_.SbFarben1)
            liste->setColorindex(0);
        emit AuswahlAufheben();
    }
    emit VorschauAktualisieren();
}

} // namespace tf::gui

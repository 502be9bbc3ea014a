/*
 * A plain aggregate of non-owning pointers to the window's controls, grouped as the window lays
 * them out. Every pointer starts null and every array starts with null entries, so the window must
 * fill each one before FesteListenFuellen, EinstellungAnzeigen or EinstellungsBindung dereferences
 * it.
 */
#pragma once
// The controls of the five settings groups, as the window builds them; the binding and the
// presets list work on these pointers.
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QAbstractButton;

namespace tf::gui {

class NetFarben;
class SbFarben;

struct EinstellungsControls {
    // Group 1 "Losung und Lehrtext"
    QLabel* Label20 = nullptr;
    NetFarben* NetFarben5 = nullptr;
    QLabel* Label18 = nullptr;
    NetFarben* NetFarben6 = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* ListSchriftLosung = nullptr;
    QCheckBox* Check6 = nullptr;
    QLabel* Label7 = nullptr;
    // Option buttons are indexed by the value they stand for: button i stores i. Option3 is the
    // exception, which the binding maps to 1 and 9.
    std::array<QAbstractButton*, 3> Option1{};
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check9 = nullptr;

    // Group 2 "Titelzeilen"
    QLabel* Label3 = nullptr;
    NetFarben* NetFarben3 = nullptr;
    QLabel* Label4 = nullptr;
    NetFarben* NetFarben4 = nullptr;
    QLabel* Label8 = nullptr;
    NetFarben* NetFarben7 = nullptr;
    QLabel* Label9 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check8 = nullptr;
    QLabel* Label10 = nullptr;
    QCheckBox* Check10 = nullptr;
    QCheckBox* Check11 = nullptr;
    std::array<QAbstractButton*, 2> Option3{};

    // Group 3 "Hyperlinks"
    QLabel* Label1 = nullptr;
    NetFarben* NetFarben1 = nullptr;
    QLabel* Label21 = nullptr;
    std::array<QAbstractButton*, 3> Option2{};
    QCheckBox* Check3 = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* TextStartseite = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* TextFrameset = nullptr;

    // Group 4 "Scrollbar"
    std::array<QLabel*, 8> Label19{};
    // SbFarben1[i] edits the i-th entry of kRollbalkenFelder in einstellungsbindung.cpp, so the
    // order of the eight lists is fixed.
    std::array<SbFarben*, 8> SbFarben1{};
    QPushButton* BefAlleStd = nullptr;

    // Group 5 "Bibeltextanzeige"
    QCheckBox* baCheck1 = nullptr;
    QLabel* baLabel1 = nullptr;
    std::array<QAbstractButton*, 3> baOption1{};
    QLabel* baLabel2 = nullptr;
    QLineEdit* baTextQuelle = nullptr;
    QLabel* baLabel3 = nullptr;
    QComboBox* baCombo1 = nullptr;
    QLabel* baLabel4 = nullptr;
    // A box whose tooltip is empty counts as not offered: it is neither ticked from BibUebers nor
    // written into it.
    std::array<QCheckBox*, 10> baCheckBibel{};
};

} // namespace tf::gui

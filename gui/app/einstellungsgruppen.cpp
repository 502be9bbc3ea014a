/*
 * Builds every control of the five settings groups at fixed pixel rectangles inside the five
 * frames handed in, and returns pointers to all of them in one EinstellungsControls value.
 * EinstellungsgruppenBauen runs one builder per group, and each builder fills only its own members
 * of that shared value. The small helpers wrap Platzieren so that every colour list has the same
 * size and every text field, combo box and dependent label starts disabled. Each label is bound to
 * its control with Beschriften once both exist. No signals are connected here and no lists are
 * filled.
 */
#include "gui/app/einstellungsgruppen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/generator/adressen.h"
#include "core/generator/bibellinks.h"
#include "gui/basis/platzieren.h"
#include "gui/widgets/umbruchknopf.h"
#include "gui/widgets/netfarben.h"
#include "gui/widgets/sbfarben.h"

namespace tf::gui {

namespace {

// Tooltip of the two disabled labels in group 3 that sit over a file-name field (Label23 and
// Label22).
const QString kDateinameHinweis = QStringLiteral(
    "Dateiname und relative Position - z.B.:   \"../../index.html\"     (ohne \") - lesen Sie "
    "dazu die Hilfe");
// Tooltip shared by the disabled labels and combo boxes whose meaning is explained only in the
// help.
const QString kHilfeHinweis = QStringLiteral("Lesen Sie bitte in der Hilfe");
// Three tooltips in the order left, centre, right. Groups 3 and 5 both use them for their
// alignment buttons.
const std::array<QString, 3> kZeileAusrichtung = {"Zeile linksbündig", "Zeile zentriert",
                                                  "Zeile rechtsbündig"};

// All colour lists are 121 by 137 pixels at y 16, just below their label at y 0, and only the left
// edge varies. For example, group 2 puts its lists at 0, 128 and 256, which leaves 7 pixels
// between 121-wide lists.
NetFarben* Farbliste(QWidget* eltern, const QString& name, int links) {
    return Platzieren(new NetFarben(eltern), name, QRect(links, 16, 121, 137));
}

// The field starts disabled and shows its start text, for example "../../index.html". Nothing in
// this file enables it again.
QLineEdit* Textfeld(QWidget* eltern, const QString& name, const QString& text, const QRect& ort) {
    auto* feld = Platzieren(new QLineEdit(text, eltern), name, ort);
    feld->setEnabled(false);
    return feld;
}

// The combo box starts disabled and empty, and its tooltip points to the help. No items are added
// here.
QComboBox* Auswahlliste(QWidget* eltern, const QString& name, const QRect& ort) {
    auto* liste = Platzieren(new QComboBox(eltern), name, ort, kHilfeHinweis);
    liste->setEnabled(false);
    return liste;
}

// Creates the label through Bezeichnung with its tooltip, then disables it so that it greys out
// together with the disabled field it captions.
QLabel* GesperrteBezeichnung(QWidget* eltern, const QString& name, const QString& text,
                             const QRect& ort, const QString& tipp) {
    QLabel* label = Bezeichnung(eltern, name, text, ort, tipp);
    label->setEnabled(false);
    return label;
}

// Group 1 holds the page text settings: background and font colour lists, the font family list,
// the large-font box, three alignment buttons for the Losung and Lehrtext, and three blank-line
// boxes. The boxes are stacked 16 pixels apart at y 104, 120 and 136.
void Gruppe1(QWidget* k, EinstellungsControls& c) {
    c.Label20 = Bezeichnung(k, "Label20", "Hintergrundfarbe:", {0, 0, 82, 13},
                            "Hintergrundfarbe für alle Seiten (außer für Titelzeilen)");
    c.NetFarben5 = Farbliste(k, "NetFarben5", 0);
    c.Label18 = Bezeichnung(k, "Label18", "Schriftfarbe:", {128, 0, 57, 13},
                            "Schriftfarbe für alle Texte in allen Seiten (außer in Titelzeilen)");
    c.NetFarben6 = Farbliste(k, "NetFarben6", 128);
    c.Label5 = Bezeichnung(k, "Label5", "Schriftfamilie:", {264, 0, 62, 13},
                           "Schriftart für alle Texte in allen Seiten");
    c.ListSchriftLosung = Platzieren(new QListWidget(k), "ListSchriftLosung", {264, 16, 161, 56},
                                     "Einsetzbare Schriftartfamilien");
    // Beschriften takes the label and the control, so these calls come after both have been
    // created.
    Beschriften(c.Label20, c.NetFarben5);
    Beschriften(c.Label18, c.NetFarben6);
    Beschriften(c.Label5, c.ListSchriftLosung);
    c.Check6 = Kasten(k, "Check6", "Schrift groß", {432, 16, 89, 17},
                      "Schrift vergrößern für alle Texte in allen Seiten");
    c.Label7 = Bezeichnung(k, "Label7", "Textausrichtung:", {264, 88, 79, 13},
                           "Textausrichtung für den Losungs- und Lehrtext");
    // Ausrichtungsknoepfe is given the top-left point (264, 104) and one tooltip per button in the
    // order left, centre, right.
    c.Option1 =
        Ausrichtungsknoepfe(k, "Option1", {264, 104},
                            {"Losungs- und Lehrtext linksbündig", "Losungs- und Lehrtext zentriert",
                             "Losungs- und Lehrtext rechtsbündig"});
    c.Check4 = Kasten(k, "Check4", "Mit Leerzeile vor Losung", {376, 104, 161, 17},
                      "Leerzeile vor dem Losungstext ein-/ausblenden", true);
    c.Check5 = Kasten(k, "Check5", "Mit Leerzeile vor Lehrtext", {376, 120, 169, 17},
                      "Leerzeile vor dem Lehrtext ein-/ausblenden", true);
    c.Check9 = Kasten(k, "Check9", "Mit Leerzeile nach Lehrtext", {376, 136, 161, 17},
                      "Leerzeile nach dem Lehrtext ein-/ausblenden", true);
}

// Group 2 holds the title rows: three colour lists (two backgrounds and one font colour), the
// boxes for the Losung page's title rows and the calendar's title rows, and the arrow colour.
void Gruppe2(QWidget* k, EinstellungsControls& c) {
    c.Label3 = Bezeichnung(k, "Label3", "Hintergrundfarbe 1. Zeile:", {0, 0, 120, 13},
                           "Hintergrundfarbe für die 1. Titelzeile (für Losungs- und "
                           "Kalenderseite)");
    c.NetFarben3 = Farbliste(k, "NetFarben3", 0);
    c.Label4 = Bezeichnung(k, "Label4", "Hintergrundfarbe 2. Zeile:", {128, 0, 120, 13},
                           "Hintergrundfarbe für die 2. Titelzeile (für Losungs- und "
                           "Kalenderseite)");
    c.NetFarben4 = Farbliste(k, "NetFarben4", 128);
    c.Label8 = Bezeichnung(k, "Label8", "Schriftfarbe:", {256, 0, 57, 13},
                           "Schriftfarbe für alle Titelzeilen (für Losungs- und Kalenderseite)");
    c.NetFarben7 = Farbliste(k, "NetFarben7", 256);
    Beschriften(c.Label3, c.NetFarben3);
    Beschriften(c.Label4, c.NetFarben4);
    Beschriften(c.Label8, c.NetFarben7);
    c.Label9 = Bezeichnung(k, "Label9", "Titelzeilen in Losungsseite:", {384, 0, 126, 13},
                           "Betrifft nur die Losungsseiten");
    c.Check7 = Kasten(k, "Check7", "Mit Zeile \"Zum Kalender\"", {384, 16, 225, 17},
                      "1.Titelzeile in der Losungsseite ein-/ausblenden", true);
    // Check1 is indented to x 400, below the "Zum Kalender" box at x 384. The other boxes in this
    // column start at 384.
    c.Check1 = Kasten(k, "Check1", "Mit Druckformatseiten", {400, 32, 201, 17},
                      "In die 1.Titelzeile Druckersymbol einfügen und Zusatzseiten für "
                      "Druckformatanzeige erstellen");
    c.Check8 = Kasten(k, "Check8", "Mit Zeile \"Tag zurück\"", {384, 48, 225, 17},
                      "2.Titelzeile in der Losungsseite ein-/ausblenden", true);
    c.Label10 = Bezeichnung(k, "Label10", "Titelzeilen im Kalender:", {384, 72, 108, 13},
                            "Betrifft nur die Kalenderseite");
    c.Check10 = Kasten(k, "Check10", "Mit 1. Zeile", {384, 88, 145, 17},
                       "1. Titelzeile in der Kalenderseite ein-/ausblenden", true);
    c.Check11 = Kasten(k, "Check11", "Mit 2. Zeile", {384, 104, 145, 17},
                       "2. Titelzeile in der Kalenderseite ein-/ausblenden", true);
    // Both arrow buttons go into one QButtonGroup that has the frame as its Qt parent. The group
    // is exclusive, so checking "weiß" unchecks "schwarz". Black is checked at start, so one arrow
    // colour is always chosen.
    auto* pfeile = new QButtonGroup(k);
    c.Option3[0] =
        Platzieren(new QRadioButton("Pfeile schwarz", k), "Option3(0)", {384, 136, 89, 17},
                   "Navigationspfeile in schwarzer Farbe (für Losungs- und "
                   "Kalenderseite)");
    c.Option3[1] = Platzieren(new QRadioButton("weiß", k), "Option3(1)", {480, 136, 57, 17},
                              "Navigationspfeile in weißer Farbe (für Losungs- und "
                              "Kalenderseite)");
    pfeile->addButton(c.Option3[0]);
    pfeile->addButton(c.Option3[1]);
    c.Option3[0]->setChecked(true);
}

// Group 3 holds the hyperlinks: the link colour, the alignment of the link row, and two optional
// links. Each optional link has a checkbox that stays enabled, with a disabled label and text
// field below it. The start-page link also has a disabled window-type combo box.
void Gruppe3(QWidget* k, EinstellungsControls& c) {
    c.Label1 = Bezeichnung(k, "Label1", "Hyperlinkfarbe:", {0, 0, 71, 13},
                           "Schriftfarbe für die Hyperlinks auf allen Seiten");
    c.NetFarben1 = Farbliste(k, "NetFarben1", 0);
    Beschriften(c.Label1, c.NetFarben1);
    c.Label21 = Bezeichnung(k, "Label21", "Textausrichtung:", {136, 88, 79, 13},
                            "Textausrichtung für die Zeile mit den Hyperlinks am unteren Rand "
                            "der Losungsseite");
    c.Option2 = Ausrichtungsknoepfe(k, "Option2", {136, 104}, kZeileAusrichtung);
    c.Check3 = Kasten(k, "Check3", "Hyperlink zu meiner Startseite einrichten:", {288, 0, 225, 17},
                      "Hyperlink auf die eigene Startseite hinzufügen");
    c.Label23 = GesperrteBezeichnung(k, "Label23", "Dateiname der Startseite:", {304, 26, 119, 13},
                                     kDateinameHinweis);
    c.TextStartseite = Textfeld(k, "TextStartseite", "../../index.html", {304, 40, 129, 19});
    c.Label11 = GesperrteBezeichnung(k, "Label11", "Fensterart:", {440, 26, 50, 13}, kHilfeHinweis);
    c.Combo1 = Auswahlliste(k, "Combo1", {440, 40, 73, 21});
    c.Check2 = Kasten(k, "Check2", "Mein Frameset ggf. nachladen:", {288, 88, 265, 17},
                      "(lesen Sie dazu die Hilfe)");
    c.Label22 = GesperrteBezeichnung(k, "Label22",
                                     "Dateiname der Seite mit dem Frameset:", {304, 114, 184, 13},
                                     kDateinameHinweis);
    c.TextFrameset = Textfeld(k, "TextFrameset", "../../index.html", {304, 128, 209, 19});
    // These three bindings can only run after the disabled fields and the combo box exist, so they
    // come at the end of the group.
    Beschriften(c.Label23, c.TextStartseite);
    Beschriften(c.Label11, c.Combo1);
    Beschriften(c.Label22, c.TextFrameset);
}

// Group 4 holds the scrollbar colours. Each table row gives the array index, the left edge, the
// caption and the tooltip. The indexes do not follow the screen order: index 3 is at x 176,
// indexes 6 and 7 follow at 248 and 320, and only then come 4 and 5 at 392 and 464. Index 2 is not
// in the table and is built separately below.
void Gruppe4(QWidget* k, EinstellungsControls& c) {
    struct Liste {
        int Index;
        int Links;
        const char* Titel;
        const char* Tipp;
    };
    static const Liste listen[] = {
        {0, 0, "Grundfarbe:", "Grundfarbe für die Scrollbar"},
        {1, 72, "Pfeilfarbe:", "Pfeilfarbe für die Scrollbar"},
        {3, 176,
         "Hintergrund:", "Farbe unter dem Scrollbalken (nur wenn nicht gerastert werden soll)"},
        {6, 248, "3D-Linie 1:", "Farbe der linken 3D-Linie"},
        {7, 320, "3D-Linie 2:", "Farbe der zweiten 3D-Linie von Links"},
        {4, 392, "3D-Linie 3:", "Farbe der zweiten 3D-Linie von Rechts"},
        {5, 464, "3D-Linie 4:", "Farbe der rechten 3D-Linie"},
    };
    for (const Liste& l : listen) {
        // One converted index serves both arrays, and the object names carry the same number. For
        // example, the row {6, 248, ...} gives "Label19(6)" and "SbFarben1(6)", both at x 248.
        const auto i = static_cast<std::size_t>(l.Index);
        c.Label19[i] =
            Bezeichnung(k, QStringLiteral("Label19(%1)").arg(l.Index), QString::fromUtf8(l.Titel),
                        {l.Links, 0, 63, 13}, QString::fromUtf8(l.Tipp));
        c.SbFarben1[i] = Platzieren(new SbFarben(k), QStringLiteral("SbFarben1(%1)").arg(l.Index),
                                    {l.Links, 16, 63, 137});
        Beschriften(c.Label19[i], c.SbFarben1[i]);
    }
    // Slot 2 ("Face") still receives a real label and a real colour list, placed at (144, 120)
    // below the others. Both are hidden at once, so the slot is never seen but is never empty.
    c.Label19[2] = Bezeichnung(k, "Label19(2)", "Face:", {144, 120, 60, 13});
    c.SbFarben1[2] = Platzieren(new SbFarben(k), "SbFarben1(2)", {144, 136, 60, 137});
    Beschriften(c.Label19[2], c.SbFarben1[2]);
    c.Label19[2]->hide();
    c.SbFarben1[2]->hide();
    // The button fits in the gap between two lists. The list at x 72 with width 63 ends at 135,
    // the button covers 137 to 173, and the next list starts at 176.
    c.BefAlleStd = Platzieren(new UmbruchKnopf("Alle Std", k), "BefAlleStd", {137, 16, 36, 41},
                              "Alle Scrollbar-Farblisten auf Standardwerte setzen");
}

// Group 5 holds the Bible text display. Only the first checkbox starts enabled. The alignment
// buttons, the source field, the window-type combo box, all their labels and every translation box
// start disabled.
void Gruppe5(QWidget* k, EinstellungsControls& c) {
    c.baCheck1 = Kasten(k, "baCheck1", "Mit Hyperlinks zur Bibeltextanzeige", {8, 0, 193, 17},
                        "Hyperlinks zur Bibeltextanzeige hinzufügen");
    c.baLabel1 = GesperrteBezeichnung(k, "baLabel1", "Textausrichtung:", {24, 32, 79, 13},
                                      "Textausrichtung für die Zeile mit den Hyperlinks zur "
                                      "Bibeltextanzeige");
    c.baOption1 = Ausrichtungsknoepfe(k, "baOption1", {24, 48}, kZeileAusrichtung);
    // Each button that Ausrichtungsknoepfe returned is disabled, however many there are.
    for (QAbstractButton* knopf : c.baOption1)
        knopf->setEnabled(false);
    c.baLabel2 = GesperrteBezeichnung(k, "baLabel2", "Quelle: (ohne Datenordner)",
                                      {216, 32, 128, 13}, kHilfeHinweis);
    c.baTextQuelle = Textfeld(k, "baTextQuelle", "../../bibel/", {216, 48, 209, 19});
    c.baLabel3 =
        GesperrteBezeichnung(k, "baLabel3", "Fensterart:", {432, 32, 50, 13}, kHilfeHinweis);
    c.baCombo1 = Auswahlliste(k, "baCombo1", {432, 48, 81, 21});
    Beschriften(c.baLabel2, c.baTextQuelle);
    Beschriften(c.baLabel3, c.baCombo1);
    // The tooltip names the host from StandardAdressen, converted with Utf8.
    c.baLabel4 = GesperrteBezeichnung(
        k, "baLabel4", "Angabe der Bibelübersetzung:", {216, 88, 142, 13},
        "Info zu verfügbaren Bibeltexten bei " + Utf8(StandardAdressen.HerstellerHost));

    // Only the translations with a description are offered (and visible); the others stay
    // hidden and never count.
    int angeboten = 0;
    // The two counters give the visible and the hidden boxes separate positions, so that a hidden
    // entry leaves no gap in the visible row.
    int verborgen = 0;
    // The loop runs over the size of baCheckBibel and reads Bibeluebersetzungen() with the same
    // index. The translation table must therefore have at least that many entries.
    for (std::size_t i = 0; i < c.baCheckBibel.size(); ++i) {
        const Bibeluebersetzung& u = Bibeluebersetzungen()[i];
        const bool sichtbar = !u.Beschreibung.empty();
        // Visible boxes stand in one row at y 104, 64 pixels apart in table order: the first at
        // 216, the second at 280, the third at 344. Hidden boxes go to y 128, 48 pixels apart, and
        // wrap after five. The sixth hidden box lands on x 216 again, over the first hidden one.
        const QRect ort = sichtbar ? QRect(216 + 64 * angeboten++, 104, 41, 17)
                                   : QRect(216 + 48 * (verborgen++ % 5), 128, 41, 17);
        c.baCheckBibel[i] = Kasten(k, QStringLiteral("baCheckBibel(%1)").arg(i), Utf8(u.Kuerzel),
                                   ort, Utf8(u.Beschreibung));
        // Every translation box starts disabled. Whether it has a description decides only whether
        // it is visible.
        c.baCheckBibel[i]->setEnabled(false);
        c.baCheckBibel[i]->setVisible(sichtbar);
    }
}

} // namespace

// The frames are used in order, karteE[0] for group 1 through karteE[4] for group 5. The widgets
// created here have those frames as their Qt parents. The returned value only holds pointers to
// them.
EinstellungsControls EinstellungsgruppenBauen(const std::array<QWidget*, 5>& karteE) {
    EinstellungsControls c;
    Gruppe1(karteE[0], c);
    Gruppe2(karteE[1], c);
    Gruppe3(karteE[2], c);
    Gruppe4(karteE[3], c);
    Gruppe5(karteE[4], c);
    return c;
}

} // namespace tf::gui

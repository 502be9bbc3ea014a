#pragma once
// Small helpers that place a control at its pixel rectangle with its name and tooltip.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <array>
#include <string_view>

namespace tf::gui {

inline QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names the control, places it at `ort` in its parent and sets its tooltip.
template <class W>
W* Platzieren(W* control, const QString& name, const QRect& ort, const QString& tipp = {}) {
    control->setObjectName(name);
    control->setGeometry(ort);
    if (!tipp.isEmpty())
        control->setToolTip(tipp);
    return control;
}

// A label whose text starts at its top-left corner.
QLabel* Bezeichnung(QWidget* eltern, const QString& name, const QString& text, const QRect& ort,
                    const QString& tipp = {});

// A label placed only by its top-left corner, as large as its text.
QLabel* Bezeichnung(QWidget* eltern, const QString& name, const QString& text, QPoint links,
                    const QString& tipp = {});

// Makes `beschriftung` the caption of `control`: its buddy, and so (ZugaenglichBenennen) the
// name a screen reader gives it.
void Beschriften(QLabel* beschriftung, QWidget* control);

// Gives every control below `wurzel` that has no accessible name one, so that a screen reader
// can say what it is: a control with a caption (Beschriften) is named by the caption without
// its colon; a button without words (a picture, "…", "<") and any other control without a text
// of its own by its tooltip. Names already set stay. Called once the controls are built.
void ZugaenglichBenennen(QWidget* wurzel);

QCheckBox* Kasten(QWidget* eltern, const QString& name, const QString& text, const QRect& ort,
                  const QString& tipp, bool angehakt = false);

// A row of picture option buttons (25 x 25, 32 pixels apart) showing the three alignment
// pictures; the first is selected. `name` gets "(i)" appended.
std::array<QAbstractButton*, 3> Ausrichtungsknoepfe(QWidget* eltern, const QString& name,
                                                    QPoint links,
                                                    const std::array<QString, 3>& tipps);

} // namespace tf::gui

/*
 * Builds the window's controls at fixed pixel rectangles through Platzieren and, once they exist,
 * gives them accessible names. Beschriften links a label to its control as buddy, and
 * ZugaenglichBenennen later turns that link, or else a control's tooltip, into the name a screen
 * reader speaks. Ausrichtungsknoepfe joins three checkable tool buttons in one button group.
 */
#include "gui/basis/platzieren.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHash>
#include <QToolButton>

#include "gui/basis/bilder.h"

namespace tf::gui {

QLabel* Bezeichnung(QWidget* eltern, const QString& name, const QString& text, const QRect& ort,
                    const QString& tipp) {
    auto* label = Platzieren(new QLabel(text, eltern), name, ort, tipp);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* Bezeichnung(QWidget* eltern, const QString& name, const QString& text, QPoint links,
                    const QString& tipp) {
    // The label starts with an empty size and is then resized to its sizeHint, so it is exactly as
    // large as its text at this call.
    QLabel* label = Bezeichnung(eltern, name, text, QRect(links, QSize()), tipp);
    label->resize(label->sizeHint());
    return label;
}

void Beschriften(QLabel* beschriftung, QWidget* control) {
    beschriftung->setBuddy(control);
}

namespace {

// A caption as a name: without mnemonic marks, line breaks and the closing colon.
QString Captionname(QString text) {
    // Example: "&Breite:" followed by a line break becomes "Breite". The mnemonic mark goes,
    // simplified() removes the break, and the loop drops the trailing colon.
    text.remove(QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// True when a button's own text says something (not only "…" or "<").
bool HatWorte(const QString& text) {
    // "…" and "<" contain no letter or digit, so such a button counts as wordless and is named by
    // its tooltip.
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

} // namespace

void ZugaenglichBenennen(QWidget* wurzel) {
    const QList<QWidget*> alle = wurzel->findChildren<QWidget*>();
    QHash<QWidget*, QString> captions;
    // First pass: each label with a buddy records its caption under that buddy, so the second pass
    // finds a control's caption whatever their order among the children.
    for (QWidget* w : alle)
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            captions.insert(label->buddy(), Captionname(label->text()));
    for (QWidget* w : alle) {
        if (!w->accessibleName().isEmpty() || qobject_cast<QLabel*>(w))
            continue;
        if (const auto caption = captions.constFind(w); caption != captions.constEnd()) {
            w->setAccessibleName(*caption);
            continue;
        }
        // A button with words is read by its own text and gets no name from its tooltip.
        if (const auto* knopf = qobject_cast<QAbstractButton*>(w); knopf && HatWorte(knopf->text()))
            continue;
        // Only controls: what takes the focus, and buttons.
        if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w))
            continue;
        if (!w->toolTip().isEmpty())
            w->setAccessibleName(w->toolTip());
    }
}

QCheckBox* Kasten(QWidget* eltern, const QString& name, const QString& text, const QRect& ort,
                  const QString& tipp, bool angehakt) {
    auto* kasten = Platzieren(new QCheckBox(text, eltern), name, ort, tipp);
    kasten->setChecked(angehakt);
    return kasten;
}

std::array<QAbstractButton*, 3> Ausrichtungsknoepfe(QWidget* eltern, const QString& name,
                                                    QPoint links,
                                                    const std::array<QString, 3>& tipps) {
    static const std::array<QString, 3> bilder = {"links", "zentriert", "rechts"};
    auto* gruppe = new QButtonGroup(eltern);
    std::array<QAbstractButton*, 3> knoepfe{};
    // Button i is named "name(i)", has id i in the group, and sits at links.x() + 32·i: that is,
    // at offsets 0, 32 and 64.
    for (int i = 0; i < 3; ++i) {
        auto* knopf = Platzieren(new QToolButton(eltern), QStringLiteral("%1(%2)").arg(name).arg(i),
                                 QRect(links.x() + 32 * i, links.y(), 25, 25), tipps[i]);
        knopf->setIcon(Bild(bilder[i]));
        knopf->setIconSize(QSize(16, 16));
        knopf->setCheckable(true);
        gruppe->addButton(knopf, i);
        knoepfe[i] = knopf;
    }
    // A QButtonGroup is exclusive by default, so checking the first button makes it the one
    // selected alignment.
    knoepfe[0]->setChecked(true);
    return knoepfe;
}

} // namespace tf::gui

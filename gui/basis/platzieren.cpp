#include "gui/basis/platzieren.h"

#include <QButtonGroup>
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
    QLabel* label = Bezeichnung(eltern, name, text, QRect(links, QSize()), tipp);
    label->resize(label->sizeHint());
    return label;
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
    for (int i = 0; i < 3; ++i) {
        auto* knopf = Platzieren(new QToolButton(eltern), QStringLiteral("%1(%2)").arg(name).arg(i),
                                 QRect(links.x() + 32 * i, links.y(), 25, 25), tipps[i]);
        knopf->setIcon(Bild(bilder[i]));
        knopf->setIconSize(QSize(16, 16));
        knopf->setCheckable(true);
        gruppe->addButton(knopf, i);
        knoepfe[i] = knopf;
    }
    knoepfe[0]->setChecked(true);
    return knoepfe;
}

} // namespace tf::gui

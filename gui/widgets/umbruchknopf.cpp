/*
 * Paints a push button whose caption wraps: the style draws the frame with no text, then the
 * caption is drawn wrapped into the area 2 pixels inside the edges.
 */
#include "gui/widgets/umbruchknopf.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tf::gui {

UmbruchKnopf::UmbruchKnopf(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QRect UmbruchKnopf::Textflaeche() const {
    return rect().adjusted(2, 2, -2, -2);
}

void UmbruchKnopf::paintEvent(QPaintEvent*) {
    QStylePainter maler(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared so the style draws no single-line caption beneath the wrapped one.
    option.text.clear();
    maler.drawControl(QStyle::CE_PushButton, option);
    maler.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    maler.drawText(Textflaeche(), kTextFlags, text());
}

} // namespace tf::gui

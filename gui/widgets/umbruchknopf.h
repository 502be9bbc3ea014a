#pragma once
// A push button whose caption wraps at blanks when it is wider than the button.
#include <QPushButton>

namespace tf::gui {

class UmbruchKnopf : public QPushButton {
    Q_OBJECT
  public:
    UmbruchKnopf(const QString& text, QWidget* parent);

    // Flags for drawing the caption inside the button.
    static constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;
    // The area the caption is drawn in.
    QRect Textflaeche() const;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;
};

} // namespace tf::gui

#pragma once
// The colour list of the scrollbar colours: the standard row "[Std]" (index 0) above rows 1 to
// 140, each with a narrow swatch and its number.
#include "gui/widgets/farbliste.h"

namespace tf::gui {

class SbFarben : public FarbListe {
    Q_OBJECT

  public:
    explicit SbFarben(QWidget* parent = nullptr) : FarbListe(Art::Scrollbar, parent) {}
};

} // namespace tf::gui

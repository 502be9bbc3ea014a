#pragma once
// The colour list of the page colours: rows 1 to 140 with swatch, number and name.
#include "gui/widgets/farbliste.h"

namespace tf::gui {

class NetFarben : public FarbListe {
    Q_OBJECT

  public:
    explicit NetFarben(QWidget* parent = nullptr) : FarbListe(Art::Netz, parent) {}
};

} // namespace tf::gui

#include "gui/basis/bilder.h"

// The resources live in a static library: register them before the first use.
static void BilderRegistrieren() {
    Q_INIT_RESOURCE(icons);
}

namespace tf::gui {

QIcon Bild(const QString& name) {
    static const bool registriert = (BilderRegistrieren(), true);
    (void)registriert;
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

} // namespace tf::gui

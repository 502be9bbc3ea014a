#pragma once
// Binding of the settings controls to the current style, in both directions: every control
// change writes its field, applies its enabling rule and, unless the controls are being set,
// asks for a preview refresh (only the controls marked so) and removes the presets selection.
#include <QObject>

#include "core/preview/beispiele.h"
#include "core/style/vorgaben.h"
#include "gui/style/einstellungscontrols.h"
#include "gui/style/steuerflags.h"

namespace tf::gui {

// The fixed items of the target-window lists and the font family list (shown sorted, each
// with its Schriftfamilie code as item value).
void FesteListenFuellen(const EinstellungsControls& c);

class EinstellungsBindung : public QObject {
    Q_OBJECT
  public:
    // Connects the handlers of every settings control in `c`. The controls must outlive the
    // binding; `stand` holds the current style the handlers write.
    EinstellungsBindung(const EinstellungsControls& c, EinstellungsStand& stand, Steuerflags& flags,
                        QObject* parent = nullptr);

    // Sets every control from the current style, in the fixed order. The caller holds
    // ControlsWerdenGesetzt around the call.
    void ControlsAktualisierenZuEinst();

    // Shows a style that replaced the current one (a preset applied): controls set while
    // ControlsWerdenGesetzt is held, then one preview refresh.
    void EinstellungAnzeigen();

    // "Std.": every field but Frei1 to its standard value, controls set, selection removed,
    // one preview refresh.
    void AlleStandard();

    // "Alle Std": Colorindex 0 assigned to all eight scrollbar lists, selection removed, one
    // preview refresh.
    void RollbalkenStandard();

    // The translation boxes' ticks as the preview reads them.
    Uebersetzungshaken UebersetzungsHaken() const;

  signals:
    void VorschauAktualisieren();
    void AuswahlAufheben();

  private:
    // Common step after a field was written: refresh (when marked) and deselect, unless the
    // controls are being set.
    void Geaendert(bool aktualisieren);
    void UebersetzungenUebernehmen();

    void KastenVerbinden(QCheckBox* kasten, std::int16_t Einstellung::*feld, bool aktualisieren);
    void Check7Geklickt(bool an);

    const EinstellungsControls& c_;
    EinstellungsStand& stand_;
    Steuerflags& flags_;
};

} // namespace tf::gui

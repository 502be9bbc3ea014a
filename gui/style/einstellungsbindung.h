#pragma once
// Binding of the settings controls to the window's model, in both directions: a user change
// of a control goes to the model's setter for its field; the model's report brings the record
// back into the controls (EinstellungAnzeigen) with their signals blocked, so showing a record
// never writes anything.
#include <QObject>

#include "core/preview/beispiele.h"
#include "core/style/einstellung.h"
#include "gui/style/einstellungscontrols.h"

namespace tf::gui {

class Fenstermodell;

// The fixed items of the target-window lists and the font family list (shown sorted, each
// with its Schriftfamilie code as item value), from the core tables.
void FesteListenFuellen(const EinstellungsControls& c);

// The enabling rules: which dependent controls are enabled for a record.
struct Freigaben {
    bool Druckformat = true; // Check1 under "Mit Zeile "Zum Kalender""
    bool Startseite = false; // Label23, TextStartseite, Label11, Combo1
    bool Frameset = false;   // Label22, TextFrameset
    bool Bibel = false;      // the Bible group's labels, fields, options and translation boxes

    bool operator==(const Freigaben&) const = default;
};
Freigaben FreigabenZu(const Einstellung& e);

// Shows `e` in every control with signals blocked, then applies the enabling rules. A control
// that already shows its value is left alone (a text field whose text, trimmed, equals the
// field keeps its text and cursor). The translation boxes are ticked from BibUebers; BibUebers
// itself is only rebuilt when the user clicks a box.
void EinstellungAnzeigen(const EinstellungsControls& c, const Einstellung& e);

class EinstellungsBindung : public QObject {
    Q_OBJECT
  public:
    // Connects the user-change handlers of every control in `c` to `modell`. The controls must
    // outlive the binding.
    EinstellungsBindung(const EinstellungsControls& c, Fenstermodell& modell,
                        QObject* parent = nullptr);

    // The translation boxes' ticks as the preview reads them.
    Uebersetzungshaken UebersetzungsHaken() const;

  private:
    void UebersetzungenUebernehmen();

    const EinstellungsControls& c_;
    Fenstermodell& modell_;
};

} // namespace tf::gui

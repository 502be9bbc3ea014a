#pragma once
// A generation run as it goes without the window: with the current style of the settings, the
// run recorded as a preset named after its date and year (EinstellungsStand::LaufVermerken)
// once its preconditions hold, and the settings file saved afterwards, as the window saves it
// on closing. `tagesfunke generate` and the turn of the year (core/publish/jahreswechsel.h)
// both run a year this way, so that the next turn of the year finds the style of this run.
#include "core/generator/lauf.h"
#include "core/style/vorgaben.h"

namespace tf {

struct VermerkterLauf {
    Erstellungsergebnis Lauf;
    bool Vermerkt = false;    // the run was recorded as a preset
    bool Gespeichert = false; // ... and the settings file written
};

// Runs `auftrag` with the current style of `stand` (its Stil is replaced), records the run in
// `stand` at `zeit` and saves `stand` to the Systemordner of the run. A run refused by its
// preconditions records and saves nothing; a run that fails while writing keeps its preset.
VermerkterLauf ErstellenUndVermerken(Erstellungsauftrag auftrag, EinstellungsStand& stand,
                                     const Zeitpunkt& zeit, Laufbegleitung begleitung = {});

// "Die Einstellungsdatei konnte nicht geschrieben werden: PFAD", for a run that was recorded but
// whose settings file could not be saved.
std::string EinstellungNichtGespeichertText(const fs::path& systemordner);

} // namespace tf

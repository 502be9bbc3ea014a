#pragma once
// The presets state: the current style, the presets array and the sorted presets list.
// Shared by the command line and the window; the window adds the dialog, the messages and
// its own re-entrancy flags on top.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/einstellung.h"

namespace tf {

// Sort key of built-in presets and of presets saved by the user.
inline constexpr std::string_view NamensPraefix = "99990000000000    ";
// Characters of the sort key at the start of every stored name.
inline constexpr std::size_t kNamensSchluesselLaenge = 18;

// List order of stored names: ascending, case-insensitive, by the full text (key included).
// Texts are UTF-8 (as held in memory). Both texts are compared code point by code point after
// folding upper-case letters to lower case: A-Z, the Latin-1 letters U+00C0..U+00DE (but not
// U+00D7) and the Windows-1252 letters Š Œ Ž Ÿ. No locale rules: "ü" sorts after "z".
// Names that compare equal keep their insertion order in the list.
int ListenTextVergleich(std::string_view a, std::string_view b);

// The name shown in the list: the stored name from its 19th character (code point) on;
// empty when the stored name is shorter.
std::string AngezeigterName(std::string_view gespeicherterName);

// A local date and time.
struct Zeitpunkt {
    int Jahr = 0;
    int Monat = 0;
    int Tag = 0;
    int Stunde = 0;
    int Minute = 0;
    int Sekunde = 0;
};

// The local date and time of `t` (the clock's current time when called with std::time(nullptr)).
Zeitpunkt ZeitpunktLokal(std::time_t t);

// Stored name of the preset a generation run records for `jahr` at `zeit`:
// "DDMMYYYYhhmmss    für <jahr>: DD.MM.YYYY hh:mm:ss".
std::string LaufVorgabeName(int jahr, const Zeitpunkt& zeit);

// Current style, presets and list selection, kept consistent: List1 holds exactly the Names of
// Vorgaben 1..U, sorted by ListenTextVergleich; element 0 of Vorgaben stays empty.
class EinstellungsStand {
  public:
    // Standard style, no presets, nothing selected.
    EinstellungsStand();

    // The current style. Code changing a field should also call AuswahlAufheben().
    Einstellung& Aktuell() { return aktuell_; }
    const Einstellung& Aktuell() const { return aktuell_; }

    // Elements 0..U; element 0 is the unused empty record.
    const std::vector<Einstellung>& Vorgaben() const { return vorgaben_; }
    int U() const { return static_cast<int>(vorgaben_.size()) - 1; }

    // Full stored names in list order.
    const std::vector<std::string>& List1() const { return list1_; }
    // Shown names in list order.
    std::vector<std::string> AngezeigteNamen() const;

    // Selected list position, -1 for none.
    int Auswahl() const { return auswahl_; }

    // Appends a preset (its Name must be set) to Vorgaben and its Name to List1 at its sorted
    // place. A selection keeps pointing at the same entry.
    void VorgabeAnhaengen(const Einstellung& vorgabe);

    // Selects a list position, as a pick in the list does: a real entry is selected and its
    // preset copied into the current style, Name included (returns true). Any other position
    // removes the selection and leaves the current style alone.
    bool AuswahlSetzen(int position);
    void AuswahlAufheben() { auswahl_ = -1; }

    // Selects and applies the first entry (in list order) whose shown name equals `name`.
    // False, and nothing changed, when there is none.
    bool VorgabeAnwendenNachName(std::string_view name);

    // The save dialog's proposal: the shown name of the selected entry, or empty.
    std::string Namensvorschlag() const;

    // True when a preset is stored under NamensPraefix + `angezeigterName` (trimmed).
    bool NameVorhanden(std::string_view angezeigterName) const;

    // Saves the current style under NamensPraefix + `angezeigterName` (trimmed of spaces):
    // overwrites the first preset of exactly that name or appends a new one, then selects and
    // applies it. False, and nothing changed, when the trimmed name is empty.
    bool AktuelleSpeichern(std::string_view angezeigterName);

    // Deletes the selected entry and the first preset of that name (later presets move down).
    // The current style stays. False when nothing is selected.
    bool MarkierteLoeschen();

    // "Std.": every field but Frei1 to its standard value (Name empty); selection removed.
    void StandardZuruecksetzen();

    // "Alle Std": the eight scrollbar colours to 0; selection removed.
    void RollbalkenZuruecksetzen();

    // Records the current style as the preset of a generation run for `jahr` at `zeit`
    // (LaufVorgabeName): overwrites a preset of that exact name or appends one, and selects
    // its entry without applying it (the current style, Name included, stays as it is).
    void LaufVermerken(int jahr, const Zeitpunkt& zeit);

    // The list position of the newest preset a run recorded for `jahr` (by the date and time
    // in its name, LaufVorgabeName), or -1 when no run of that year was recorded.
    int LetzterLauf(int jahr) const;

  private:
    // Stores the current style under `name`: overwrite the first exact match or append.
    void UnterNamenAblegen(const std::string& name);
    int ListenPosition(std::string_view name) const;
    // First preset among elements 1..U with exactly this Name, or end().
    std::vector<Einstellung>::iterator ErsteVorgabe(std::string_view name);

    Einstellung aktuell_;
    std::vector<Einstellung> vorgaben_;
    std::vector<std::string> list1_;
    int auswahl_ = -1;
};

// List position selected after a first start: "z.B.: Lemon" (preset 7).
inline constexpr int kErsterStartAuswahl = 8;

// The 23 built-in presets, in their fixed order (array elements 1 to 23).
std::vector<Einstellung> EingebauteVorgaben();

// The state of a first start: standard style, the 23 built-in presets, position
// kErsterStartAuswahl selected and applied.
EinstellungsStand ErsterStartStand();

} // namespace tf

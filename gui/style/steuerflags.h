#pragma once
// The window's re-entrancy flags, shared by the settings binding, the presets list and the
// preview.

namespace tf::gui {

struct Steuerflags {
    // While true, settings handlers store their value and apply their enabling rule, but
    // neither refresh the preview nor touch the presets selection; the preview writers write
    // nothing. True from the start until the controls have been set from the loaded style.
    bool ControlsWerdenGesetzt = true;
    // While true, the translation boxes' handler does nothing.
    bool UebersWerdenGesetzt = false;
    // While true, picking an entry of the presets list does nothing.
    bool ListeGesperrt = false;
};

// Sets a flag for its lifetime and restores the value it had before.
class FlagSetzen {
  public:
    explicit FlagSetzen(bool& flag, bool wert = true) : flag_(flag), vorher_(flag) { flag_ = wert; }
    ~FlagSetzen() { flag_ = vorher_; }
    FlagSetzen(const FlagSetzen&) = delete;
    FlagSetzen& operator=(const FlagSetzen&) = delete;

  private:
    bool& flag_;
    bool vorher_;
};

} // namespace tf::gui

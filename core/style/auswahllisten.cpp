/*
 * Holds the fixed font and window-target tables and hands them out as spans over static storage,
 * so callers may keep the views.
 */
#include "core/style/auswahllisten.h"

#include <array>

namespace tf {

namespace {

constexpr std::array<Schriftfamilie, 4> kFamilien = {{
    {0, "Arial", "Arial,Helvetica,Geneva,Swiss,SunSans-Regular", "sans-serif"},
    {1, "Times New Roman", "Times New Roman,Georgia,Times", "serif"},
    {2, "Courier New", "Courier New,Courier,Monaco", "monospace"},
    {3, "Verdana", "Verdana,Arial,Helvetica,sans-serif", "sans-serif"},
}};

constexpr std::array<std::string_view, kBibelZiele> kZiele = {"_top", "_parent", "_self",
                                                              "_blank", "FrameBibel"};

} // namespace

std::span<const Schriftfamilie> Schriftfamilien() {
    return kFamilien;
}

// Linear search by Code, so table order does not matter; an unknown code such as 7 or -1 falls
// back to the entry at index 0.
const Schriftfamilie& SchriftfamilieZuCode(int code) {
    for (const Schriftfamilie& f : kFamilien)
        if (f.Code == code)
            return f;
    return kFamilien[0];
}

std::span<const std::string_view> Fensterziele() {
    return kZiele;
}

} // namespace tf

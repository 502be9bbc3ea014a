/*
 * Creates Jahr values only through two checked factories, so every Jahr has exactly four code
 * points and no blanks at either end. Zahl reads the number back through JahrAusText.
 */
#include "core/data/jahr.h"

#include "core/base/datum.h"
#include "core/data/zeichensatz.h"

namespace tf {

std::optional<Jahr> Jahr::AusText(std::string_view text) {
    if (OhneRandLeerzeichen(text).size() != text.size() || Utf8ZuU32(text).size() != 4)
        return std::nullopt;
    return Jahr(std::string(text));
}

std::optional<Jahr> Jahr::AusZahl(int zahl) {
    if (zahl < 1000 || zahl > 9999)
        return std::nullopt;
    return Jahr(std::to_string(zahl));
}

int Jahr::Zahl() const {
    return JahrAusText(text_);
}

} // namespace tf

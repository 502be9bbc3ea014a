#pragma once
#include <filesystem>
#include <string_view>

namespace tf {

// Writes a page (or any file content) in one block: first to a temporary name in the same
// folder, then renamed over the target, so a failure never leaves a half-written file and
// a shorter page never keeps an older tail. No flush to the device. True on success.
bool SeiteSchreiben(const std::filesystem::path& ziel, std::string_view inhalt);

// Copies a file through SeiteSchreiben. False when the source cannot be read or the target
// cannot be written.
bool DateiKopieren(const std::filesystem::path& quelle, const std::filesystem::path& ziel);

// Removes a file if it is there. False only when it is there and cannot be removed.
bool DateiEntfernen(const std::filesystem::path& ziel);

} // namespace tf

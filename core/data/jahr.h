#pragma once
// A year as the data files name it: the four characters between "Tägliche Losungen " and
// " 00.wwo" (normally four digits). Parsed once where a year enters (file names, the command
// line, the window's year list); "no year chosen" is an empty std::optional<Jahr>.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

class Jahr {
  public:
    // The text when it is exactly four characters (UTF-8 code points) long and neither starts
    // nor ends with a blank; nullopt otherwise.
    static std::optional<Jahr> AusText(std::string_view text);
    // A four-digit year; nullopt outside 1000..9999.
    static std::optional<Jahr> AusZahl(int zahl);

    // The four characters, e.g. "2026".
    const std::string& Text() const { return text_; }
    // The number the text starts with ("2026" → 2026); 0 when it starts with no digit.
    int Zahl() const;

    bool operator==(const Jahr&) const = default;
    auto operator<=>(const Jahr&) const = default;

  private:
    explicit Jahr(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace tf

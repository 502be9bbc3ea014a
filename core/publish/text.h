#pragma once
// Small text helpers shared by the readers of core/publish (profiles, ~/.netrc, the record) and
// by the messages that quote a server.
#include <cstddef>
#include <string>
#include <string_view>

namespace tf::publish {

// True when `s` is valid UTF-8 (no overlong forms, no surrogates).
bool IstUtf8(std::string_view s);

// Without blanks and tabs at both ends.
std::string_view Beschnitten(std::string_view s);

// True when `s` holds a control character (below 0x20, or 0x7F).
bool HatSteuerzeichen(std::string_view s);

// Walks a text line by line; a line ends at LF, a CR before it is dropped.
class Zeilenleser {
  public:
    explicit Zeilenleser(std::string_view text) : text_(text) {}
    // The next line; false at the end of the text.
    bool Naechste(std::string_view& zeile);
    int Nummer() const { return nummer_; }        // 1-based number of the last line returned
    std::size_t Anfang() const { return anfang_; } // its byte offset

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t anfang_ = 0;
    int nummer_ = 0;
};

// "Zeile N: " + text.
std::string ZeilenMeldung(int zeile, std::string_view text);

// `s` in German quotation marks: „s“.
std::string Angefuehrt(std::string_view s);

// What a server says (a status text, a reply, a name in a listing), safe to show inside our
// messages, on a terminal as in the window: control characters (C0, DEL and C1, so no escape
// sequence reaches the terminal) and bytes that are not UTF-8 become '?', line ends and
// surrounding blanks are dropped, and a long text is cut to `hoechstens` bytes (at a character
// boundary) with "…" appended. Every text of a server goes through here.
std::string Anzeigbar(std::string_view text, std::size_t hoechstens = 200);

} // namespace tf::publish

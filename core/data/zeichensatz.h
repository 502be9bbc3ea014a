#pragma once
#include <string>
#include <string_view>

namespace tf {

// Windows-1252 <-> Unicode. The five undefined bytes (0x81 0x8D 0x8F 0x90 0x9D) map to
// the C1 code points of the same value, so every byte round-trips.
char32_t Cp1252ZuUnicode(unsigned char byte);
// The byte for a code point, or -1 when Windows-1252 has none.
int UnicodeZuCp1252(char32_t cp);

std::string Cp1252ZuUtf8(std::string_view bytes);
// Characters without a Windows-1252 byte become `ersatz`.
std::string Utf8ZuCp1252(std::string_view utf8, char ersatz = '?');

// Decodes the UTF-8 character at s[i] and advances i past it. An invalid sequence
// decodes to U+FFFD, advances by one byte and clears *gueltig.
char32_t Utf8Lesen(std::string_view s, std::size_t& i, bool* gueltig = nullptr);
// Byte offset of the first invalid UTF-8 sequence, or npos when there is none.
std::size_t Utf8Fehlerstelle(std::string_view s);

// UTF-8 <-> UTF-32. Invalid UTF-8 sequences decode to U+FFFD.
std::u32string Utf8ZuU32(std::string_view utf8);
std::string U32ZuUtf8(std::u32string_view text);
void Utf8Anhaengen(std::string& out, char32_t cp);

// Appends "\u" and the four upper-case hexadecimal digits of a UTF-16 code unit, as script
// and JSON string literals escape a character.
void UnicodeEscapeAnhaengen(std::string& out, unsigned einheit);

// The text without leading and trailing blanks (spaces only).
std::string_view OhneRandLeerzeichen(std::string_view text);
std::u32string_view OhneRandLeerzeichen(std::u32string_view text);

} // namespace tf

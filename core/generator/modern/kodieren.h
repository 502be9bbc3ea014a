#pragma once
// Escaping of data texts for the modern edition, each format by its own rules. Texts are
// UTF-8 and stay UTF-8 (no code page); an invalid UTF-8 sequence becomes U+FFFD.
#include <string>
#include <string_view>

namespace tf {

// Text or double-quoted attribute value of an HTML5 page: & < > " ' become character
// references; characters HTML5 forbids in a document (controls other than TAB, LF, CR, and
// noncharacters) become U+FFFD.
void Html5Anhaengen(std::string& out, std::string_view utf8);
std::string Html5Kodieren(std::string_view utf8);

// Contents of a JSON string (without the quotes): " and \ escaped, controls as \b \f \n \r \t
// or \u00XX, and U+2028 U+2029 as \u2028 \u2029 so the text is also safe inside a script.
void JsonAnhaengen(std::string& out, std::string_view utf8);
std::string JsonKodieren(std::string_view utf8);

// An iCalendar TEXT value: \ ; , escaped with a backslash, every line break (CR LF, LF, CR)
// as \n; controls other than TAB, which TEXT does not allow, become U+FFFD.
void IcsAnhaengen(std::string& out, std::string_view utf8);
std::string IcsKodieren(std::string_view utf8);

// A link the user typed, as a valid URL: "\" becomes "/" (as browsers read it), blanks,
// characters outside ASCII (as their UTF-8 bytes) and the characters a URL may not hold
// (controls, " < > ^ ` { | }) are percent-encoded; everything else, "%" included, stays.
std::string UrlAusEingabe(std::string_view eingabe);

// Appends one iCalendar content line, folded so that no line exceeds 75 octets (a
// continuation line starts with one blank) and never inside a UTF-8 sequence, ended by CR LF.
void IcsZeileAnhaengen(std::string& out, std::string_view zeile);

} // namespace tf

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/style/einstellung.h"

namespace tf {

// Page texts are Windows-1252 bytes held in std::string; data and settings texts are UTF-8.

// Encodes a data text (verse, reference, date title, translation name) for a page:
// "&", "<", ">" become "&amp;", "&lt;", "&gt;"; characters 161..255 their named entity;
// other characters that Windows-1252 holds their byte; all others "&#N;".
void HtmlKodierenAnhaengen(std::string& out, std::string_view utf8);
std::string HtmlKodieren(std::string_view utf8);

// The named entity ("&auml;") of a character 161..255; empty for any other character.
std::string_view ZeichenEntitaet(char32_t zeichen);

// The replacements HtmlKodieren makes: rows 1 to 95 the characters 161..255, then "<", ">"
// and "&" (index 0 is row 1).
struct Zeichenersatz {
    char32_t Zeichen;
    std::string_view Entitaet;
};
const std::array<Zeichenersatz, 98>& Zeichentabelle();

// A typed text (link base, start page, Bible folder) for an HTML attribute: unchanged where
// Windows-1252 holds it, "&#N;" for other characters.
void Cp1252Anhaengen(std::string& out, std::string_view utf8);
// The same for a text inside a script string literal: "\uXXXX" for other characters.
void JsCp1252Anhaengen(std::string& out, std::string_view utf8);

// A check box field counts as on only with the value 1.
constexpr bool Ein(std::int16_t wert) {
    return wert == 1;
}

// "#RRGGBB" of a colour index; empty for 0 or an index outside the table.
std::string_view Farbtext(int index);

std::string_view Schriftliste(const Einstellung& e);
std::string_view GroesseNormal(const Einstellung& e);
std::string_view GroesseKlein(const Einstellung& e);
std::string_view PfeilOben(const Einstellung& e);
std::string_view PfeilZurueck(const Einstellung& e);
std::string_view PfeilVor(const Einstellung& e);

// Link base of the pages of one year: empty, or Pfadangabe + Jahr + "/" (Windows-1252).
std::string Tagespfad(std::string_view pfadangabe, std::string_view jahr);
// The same for a script string literal (characters Windows-1252 lacks as "\uXXXX").
std::string TagespfadSkript(std::string_view pfadangabe, std::string_view jahr);

// "body{...}" from the scrollbar colours, empty when none is set.
std::string Rollbalkenstil(const Einstellung& e);
// Empty line, style open line, the rule, style close line, empty line; nothing for an empty rule.
void StilblockAnhaengen(std::string& out, std::string_view rollbalkenstil);

// "<body bgcolor=... vlink=...>" of the styled pages (no indentation, no line end).
std::string BodyTag(const Einstellung& e);

// Opening and closing text of an alignment value (0 left, 1 centred, 2 right).
struct Ausrichtungstexte {
    std::string_view Auf;
    std::string_view Zu;
};
Ausrichtungstexte Ausrichtungshuelle(int wert);

// Window names by list position; out-of-range positions give "_self".
std::string_view StartseiteZiel(int fenster);
std::string_view BibelZiel(int fenster);

inline constexpr std::string_view kContentType =
    "<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">";
inline constexpr std::string_view kFramesetSkript =
    "<script src=\"framesetnachladen.js\" language=\"JavaScript\"></script>";
inline constexpr std::string_view kAutor = "<meta name=\"author\" content=\"Quendrikolm\">";

// Everything a page of one year derives from the style, worked out once per run.
// Stil must outlive the fragments.
struct Seitenfragmente {
    const Einstellung* Stil = nullptr;
    std::string_view Schriftliste;
    std::string_view GroesseNormal;
    std::string_view GroesseKlein;
    std::string_view PfeilOben;
    std::string_view PfeilZurueck;
    std::string_view PfeilVor;
    std::string_view Schriftfarbe;
    std::string_view TitelSchriftfarbe;
    std::string_view Titel1Farbe;
    std::string_view Titel2Farbe;
    Ausrichtungstexte Text;
    Ausrichtungstexte Link;
    Ausrichtungstexte Bibel;
    std::string Tagespfad;
    std::string TagespfadSkript;
    std::string Rollbalkenstil;
    std::string BodyTag;
};

Seitenfragmente SeitenfragmenteErmitteln(const Einstellung& e, std::string_view pfadangabe,
                                         std::string_view jahr);

} // namespace tf

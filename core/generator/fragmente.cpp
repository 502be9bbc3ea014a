#include "core/generator/fragmente.h"

#include <array>

#include "core/colours/webfarben.h"
#include "core/data/zeichensatz.h"
#include "core/style/auswahllisten.h"

namespace tf {
namespace {

// Entities of the characters 161..255, in code order.
constexpr std::array<std::string_view, 95> kEntitaeten = {
    "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;", "&sect;",   "&uml;",
    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    "&shy;",    "&reg;",    "&macr;",   "&deg;",
    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",  "&micro;",  "&para;",   "&middot;", "&cedil;",
    "&sup1;",   "&ordm;",   "&raquo;",  "&frac14;", "&frac12;", "&frac34;", "&iquest;", "&Agrave;",
    "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;", "&Egrave;",
    "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",   "&ETH;",
    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",  "&Oslash;",
    "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",  "&agrave;",
    "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;", "&egrave;",
    "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",   "&eth;",
    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   "&divide;", "&oslash;",
    "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;"};

// Writes a decimal character reference, e.g. U+2192 as "&#8594;".
void NumerischAnhaengen(std::string& out, char32_t cp) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(cp));
    out += ';';
}

} // namespace

const std::array<Zeichenersatz, 98>& Zeichentabelle() {
    // Built on the first call and kept. Rows 0 to 94 follow kEntitaeten, so row i holds character
    // 161 + i.
    static const std::array<Zeichenersatz, 98> kTabelle = [] {
        std::array<Zeichenersatz, 98> t{};
        for (std::size_t i = 0; i < kEntitaeten.size(); ++i)
            t[i] = Zeichenersatz{static_cast<char32_t>(161 + i), kEntitaeten[i]};
        t[95] = Zeichenersatz{U'<', "&lt;"};
        t[96] = Zeichenersatz{U'>', "&gt;"};
        t[97] = Zeichenersatz{U'&', "&amp;"};
        return t;
    }();
    return kTabelle;
}

std::string_view ZeichenEntitaet(char32_t zeichen) {
    // The range check keeps the index inside the 95 entries, so 160 and 256 both give an empty
    // view.
    if (zeichen < 161 || zeichen > 255)
        return {};
    return kEntitaeten[zeichen - 161];
}

void HtmlKodierenAnhaengen(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        // ASCII bytes are single-byte UTF-8 and are handled here without decoding. Only the three
        // markup characters change; control characters pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x80) {
            ++i;
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
            }
            continue;
        }
        // Utf8Lesen advances i past the whole sequence. The entity test comes first, so "ä" (228)
        // becomes kEntitaeten[67], "&auml;", even though Windows-1252 also holds it.
        const char32_t cp = Utf8Lesen(utf8, i);
        if (cp >= 161 && cp <= 255) {
            out += kEntitaeten[cp - 161];
        } else if (const int byte = UnicodeZuCp1252(cp); byte >= 0) {
            out += static_cast<char>(byte);
        } else {
            NumerischAnhaengen(out, cp);
        }
    }
}

std::string HtmlKodieren(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 16);
    HtmlKodierenAnhaengen(out, utf8);
    return out;
}

void Cp1252Anhaengen(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Unlike HtmlKodierenAnhaengen, this escapes no markup character and uses no named entity;
        // everything Windows-1252 holds passes as its byte.
        const char32_t cp = Utf8Lesen(utf8, i);
        if (const int byte = UnicodeZuCp1252(cp); byte >= 0)
            out += static_cast<char>(byte);
        else
            NumerischAnhaengen(out, cp);
    }
}

void JsCp1252Anhaengen(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = Utf8Lesen(utf8, i);
        if (const int byte = UnicodeZuCp1252(cp); byte >= 0) {
            out += static_cast<char>(byte);
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            UnicodeEscapeAnhaengen(out, 0xD800 + (v >> 10));
            UnicodeEscapeAnhaengen(out, 0xDC00 + (v & 0x3FF));
        } else {
            UnicodeEscapeAnhaengen(out, cp);
        }
    }
}

std::string_view Farbtext(int index) {
    return Webfarbtabelle(index).Hex;
}

std::string_view Schriftliste(const Einstellung& e) {
    return SchriftfamilieZuCode(e.Schriftfamilie).Seitenliste;
}

std::string_view GroesseNormal(const Einstellung& e) {
    // The leading blank lets the result follow another attribute directly. The large font style
    // gets no size attribute at all.
    return e.SchriftGross != 0 ? std::string_view{} : std::string_view{" size=\"-1\""};
}

std::string_view GroesseKlein(const Einstellung& e) {
    // Always one step smaller than GroesseNormal: "-1" with the large font style, "-2" otherwise.
    return e.SchriftGross != 0 ? " size=\"-1\"" : " size=\"-2\"";
}

std::string_view PfeilOben(const Einstellung& e) {
    // Pfeilfarbe 1 picks the "001" images and any other value the "009" ones; both sets are listed
    // in kJahrgangsdateien.
    return e.Pfeilfarbe == 1 ? "xgoup001.gif" : "xgoup009.gif";
}
std::string_view PfeilZurueck(const Einstellung& e) {
    return e.Pfeilfarbe == 1 ? "xgprev001.gif" : "xgprev009.gif";
}
std::string_view PfeilVor(const Einstellung& e) {
    return e.Pfeilfarbe == 1 ? "xgnext001.gif" : "xgnext009.gif";
}

namespace {

// The encoder is passed in so that the attribute variant and the script variant share the rest.
// Nothing is inserted between pfadangabe and the year, so pfadangabe must end with its own "/":
// "/losung/" and "2026" give "/losung/2026/". An empty pfadangabe gives an empty base, and day
// links then stay relative to the year folder.
std::string TagespfadMit(void (*anhaengen)(std::string&, std::string_view),
                         std::string_view pfadangabe, std::string_view jahr) {
    std::string out;
    if (pfadangabe.empty())
        return out;
    anhaengen(out, pfadangabe);
    out.append(jahr);
    out += '/';
    return out;
}

} // namespace

std::string Tagespfad(std::string_view pfadangabe, std::string_view jahr) {
    return TagespfadMit(&Cp1252Anhaengen, pfadangabe, jahr);
}

std::string TagespfadSkript(std::string_view pfadangabe, std::string_view jahr) {
    return TagespfadMit(&JsCp1252Anhaengen, pfadangabe, jahr);
}

std::string Rollbalkenstil(const Einstellung& e) {
    const std::pair<std::int16_t, std::string_view> eintraege[] = {
        {e.SbGrund, "scrollbar-base-color:"},         {e.SbPfeil, "scrollbar-arrow-color:"},
        {e.SbFace, "scrollbar-face-color:"},          {e.SbHintergrund, "scrollbar-track-color:"},
        {e.Sb3DLinie3, "scrollbar-shadow-color:"},    {e.Sb3DLinie4, "scrollbar-darkshadow-color:"},
        {e.Sb3DLinie2, "scrollbar-highlight-color:"}, {e.Sb3DLinie1, "scrollbar-3dlight-color:"},
    };
    std::string regel;
    for (const auto& [index, eigenschaft] : eintraege) {
        // An index of 0 or below means the colour is unset, and its property is left out. With
        // only SbPfeil set, the result is body{scrollbar-arrow-color:"#RRGGBB";}.
        if (index <= 0)
            continue;
        regel += eigenschaft;
        regel += '"';
        regel += Farbtext(index);
        regel += "\";";
    }
    if (regel.empty())
        return regel;
    return "body{" + regel + "}";
}

void StilblockAnhaengen(std::string& out, std::string_view rollbalkenstil) {
    if (rollbalkenstil.empty())
        return;
    // Lines end in CR LF like all page text. The rule sits inside an HTML comment within the style
    // element.
    out += "\r\n<style type=\"text/css\"><!--\r\n";
    out += rollbalkenstil;
    out += "\r\n--></style>\r\n\r\n";
}

std::string BodyTag(const Einstellung& e) {
    // One link colour serves link, alink and vlink, so links keep their colour when active or
    // visited.
    const std::string_view link = Farbtext(e.Linkfarbe);
    std::string s;
    s.reserve(100);
    s += "<body bgcolor=\"";
    s += Farbtext(e.Hintergrundfarbe);
    s += "\" text=\"";
    s += Farbtext(e.Schriftfarbe);
    s += "\" link=\"";
    s += link;
    s += "\" alink=\"";
    s += link;
    s += "\" vlink=\"";
    s += link;
    s += "\">";
    return s;
}

Ausrichtungstexte Ausrichtungshuelle(int wert) {
    switch (wert) {
    case 1:
        return {"<div align=\"center\">", "</div>"};
    case 2:
        return {"<div align=\"right\">", "</div>"};
    // 0 and any unknown value give two empty texts: there is no wrapper and the text stays left.
    default:
        return {};
    }
}

namespace {

std::string_view Ziel(int fenster, std::size_t angeboten) {
    // A position counts only below `angeboten`, the number of entries the respective list offers.
    // Negative or larger positions fall back to entry kStandardZiel.
    return fenster >= 0 && static_cast<std::size_t>(fenster) < angeboten
               ? Fensterziele()[static_cast<std::size_t>(fenster)]
               : Fensterziele()[kStandardZiel];
}

} // namespace

std::string_view StartseiteZiel(int fenster) {
    return Ziel(fenster, kStartseiteZiele);
}

std::string_view BibelZiel(int fenster) {
    return Ziel(fenster, kBibelZiele);
}

Seitenfragmente SeitenfragmenteErmitteln(const Einstellung& e, std::string_view pfadangabe,
                                         std::string_view jahr) {
    // Each field comes from the helper above with the same name, so changing a helper changes
    // every page of the run.
    Seitenfragmente f;
    f.Stil = &e;
    f.Schriftliste = Schriftliste(e);
    f.GroesseNormal = GroesseNormal(e);
    f.GroesseKlein = GroesseKlein(e);
    f.PfeilOben = PfeilOben(e);
    f.PfeilZurueck = PfeilZurueck(e);
    f.PfeilVor = PfeilVor(e);
    f.Schriftfarbe = Farbtext(e.Schriftfarbe);
    f.TitelSchriftfarbe = Farbtext(e.TitelSchriftfarbe);
    f.Titel1Farbe = Farbtext(e.Titel1Farbe);
    f.Titel2Farbe = Farbtext(e.Titel2Farbe);
    f.Text = Ausrichtungshuelle(e.TextAusricht);
    f.Link = Ausrichtungshuelle(e.LinkAusricht);
    f.Bibel = Ausrichtungshuelle(e.BibAusricht);
    f.Tagespfad = Tagespfad(pfadangabe, jahr);
    f.TagespfadSkript = TagespfadSkript(pfadangabe, jahr);
    f.Rollbalkenstil = Rollbalkenstil(e);
    f.BodyTag = BodyTag(e);
    return f;
}

} // namespace tf

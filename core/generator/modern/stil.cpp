/*
 * Generates the modern edition's stylesheet from an Einstellung: colours, font list, sizes and
 * alignments are read from the record and emitted through the small Css writer. That writer
 * prefixes every selector with the page scope .tagesfunke, the widget scope .tagesfunke-losung, or
 * both. ModernesStylesheetErstellen writes in a fixed order: root and scrollbar, the shared body
 * and widget base, title rows, page body, calendar, then the print block. The order matters
 * because later rules of equal specificity override earlier ones. CssSchriftliste turns the
 * style's face list into the font-family value used in the base rule.
 */
#include "core/generator/modern/stil.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "core/generator/fragmente.h"
#include "core/style/auswahllisten.h"

namespace tf {
namespace {

// Seite and Beide put this before the selector as an ancestor, so ".tagesfunke a" matches links
// anywhere inside the html element that carries the class.
constexpr std::string_view kSeite = ".tagesfunke";
constexpr std::string_view kWidget = ".tagesfunke-losung";

// Maps the style's alignment code: 1 gives center, 2 gives right, and 0 or any other value gives
// left.
std::string_view Ausrichtung(int wert) {
    switch (wert) {
    case 1:
        return "center";
    case 2:
        return "right";
    default:
        return "left";
    }
}

// The generic CSS family that the style's font family code maps to; CssSchriftliste appends it
// when the face list does not already name it.
std::string_view GenerischeFamilie(const Einstellung& e) {
    return SchriftfamilieZuCode(e.Schriftfamilie).GenerischeCss;
}

// Writes CSS rules block by block.
class Css {
  public:
    // A rule for the edition's pages only.
    Css& Seite(std::string_view selektor) { return Oeffnen({&kSeite, 1}, selektor); }
    // A rule for the same element in the pages and in the widget.
    Css& Beide(std::string_view selektor) {
        static constexpr std::string_view kBereiche[] = {kSeite, kWidget};
        return Oeffnen(kBereiche, selektor);
    }
    // A rule with a selector as written.
    Css& Regel(std::string_view selektor) {
        // Indents by the current Block depth, so rules inside @media or @supports sit two spaces
        // deeper; Eigenschaft adds two more spaces for each declaration.
        Einzug();
        out_ += selektor;
        out_ += " {\n";
        return *this;
    }
    Css& Eigenschaft(std::string_view name, std::string_view wert) {
        Einzug();
        out_ += "  ";
        out_ += name;
        out_ += ": ";
        out_ += wert;
        out_ += ";\n";
        return *this;
    }
    Css& Ende() {
        Einzug();
        out_ += "}\n";
        return *this;
    }
    // Opens an at-rule whose own head line is not indented; the shown code opens blocks only at
    // depth 0, and each must be closed by BlockEnde to bring tiefe_ back.
    Css& Block(std::string_view kopf) {
        out_ += kopf;
        out_ += " {\n";
        ++tiefe_;
        return *this;
    }
    Css& BlockEnde() {
        --tiefe_;
        out_ += "}\n";
        return *this;
    }
    Css& Text(std::string_view text) {
        out_ += text;
        return *this;
    }
    // Callable only on an rvalue, as in std::move(css).Ergebnis(), because it moves the collected
    // text out of the writer.
    std::string Ergebnis() && { return std::move(out_); }

  private:
    // Example: Beide("a, a:visited") gives ".tagesfunke a, .tagesfunke a:visited,
    // .tagesfunke-losung a, .tagesfunke-losung a:visited {". A selector without a comma yields one
    // part per scope.
    Css& Oeffnen(std::span<const std::string_view> bereiche, std::string_view selektor) {
        Einzug();
        // Every comma-separated part of the selector gets every scope.
        bool erstes = true;
        for (const std::string_view bereich : bereiche) {
            std::string_view rest = selektor;
            while (true) {
                const std::size_t komma = rest.find(',');
                // substr with npos takes the whole remainder, so the last part needs no special
                // case; trimming drops the spaces after each comma.
                std::string_view teil = OhneRandLeerzeichen(rest.substr(0, komma));
                // erstes spans both scopes, so the separator also joins the last part under one
                // scope to the first part under the next.
                if (!erstes)
                    out_ += ", ";
                erstes = false;
                out_ += bereich;
                out_ += ' ';
                out_ += teil;
                if (komma == std::string_view::npos)
                    break;
                rest.remove_prefix(komma + 1);
            }
        }
        out_ += " {\n";
        return *this;
    }
    void Einzug() {
        for (int i = 0; i < tiefe_; ++i)
            out_ += "  ";
    }

    std::string out_;
    // Number of open Block calls; each level indents two spaces.
    int tiefe_ = 0;
};

// Space above a section: 1.5em when Ein reports the blank-line switch as on, else 0.5em.
std::string_view Abstand(std::int16_t schalter) {
    return Ein(schalter) ? "1.5em" : "0.5em";
}

// Scrollbar colours as thumb and track: the thumb from face, base or arrow colour, else the
// text colour; the track from the track colour, else the page background (a base colour alone
// colours the thumb, which would vanish on a track of the same colour). The 3D line colours
// have no counterpart in today's browsers.
struct Rollbalkenfarben {
    std::string Griff;
    std::string Bahn;
};

// Returns nothing when neither a thumb colour nor a track colour is set; then no scrollbar rules
// are written at all and the browser's own scrollbar stays.
std::optional<Rollbalkenfarben> RollbalkenfarbenErmitteln(const Einstellung& e) {
    // A field counts as set only when positive, and the first set field wins: SbFace 0, SbGrund 5,
    // SbPfeil 7 picks 5.
    const auto erste = [](std::initializer_list<std::int16_t> felder) -> int {
        for (const std::int16_t f : felder)
            if (f > 0)
                return f;
        return 0;
    };
    const int griff = erste({e.SbFace, e.SbGrund, e.SbPfeil});
    const int bahn = e.SbHintergrund;
    if (griff == 0 && bahn == 0)
        return std::nullopt;
    // With only a track colour set, the thumb falls back to the text colour; with only a thumb
    // colour, the track falls back to the page background.
    return Rollbalkenfarben{std::string(Farbtext(griff > 0 ? griff : e.Schriftfarbe)),
                            std::string(Farbtext(bahn > 0 ? bahn : e.Hintergrundfarbe))};
}

// The same colours for browsers without scrollbar-color that know the prefixed scrollbar parts.
void PraefixRollbalkenAnhaengen(Css& css, const Rollbalkenfarben& r) {
    // The @supports not condition keeps these rules from browsers that understand scrollbar-color,
    // which already got the colours on html.tagesfunke; the 14px width and height give the styled
    // parts a fixed size.
    css.Block("@supports not (scrollbar-color: auto)")
        .Regel("html.tagesfunke::-webkit-scrollbar, .tagesfunke ::-webkit-scrollbar")
        .Eigenschaft("width", "14px")
        .Eigenschaft("height", "14px")
        .Eigenschaft("background-color", r.Bahn)
        .Ende()
        .Regel("html.tagesfunke::-webkit-scrollbar-thumb, .tagesfunke ::-webkit-scrollbar-thumb")
        .Eigenschaft("background-color", r.Griff)
        .Ende()
        .BlockEnde();
}

// Appended last so that, in print, its rules override screen rules of equal specificity. Pages
// print black on white, with titles, navigation, footer, bible links and the print button hidden,
// and a hint link's address printed after it through attr(href).
void DruckstilAnhaengen(Css& css) {
    css.Block("@media print")
        .Regel("html.tagesfunke, .tagesfunke body")
        .Eigenschaft("background", "#FFFFFF")
        .Eigenschaft("color", "#000000")
        .Ende()
        .Regel(".tagesfunke .titel, .tagesfunke nav, .tagesfunke .fusszeile, "
               ".tagesfunke .bibellinks, .tagesfunke .drucken")
        .Eigenschaft("display", "none")
        .Ende()
        .Regel(".tagesfunke a")
        .Eigenschaft("color", "#000000")
        .Eigenschaft("text-decoration", "none")
        .Ende()
        .Regel(".tagesfunke main")
        .Eigenschaft("max-width", "none")
        .Eigenschaft("padding", "0")
        .Ende()
        .Regel(".tagesfunke .tageslosung, .tagesfunke .monat")
        .Eigenschaft("break-inside", "avoid")
        .Ende()
        .Regel(".tagesfunke .hinweis a::after")
        .Eigenschaft("content", "\" (\" attr(href) \")\"")
        .Ende()
        .BlockEnde();
}

} // namespace

// Splits the face list at commas, trims each name, quotes names that contain a space, and appends
// the generic family unless one name equals it exactly. Example: "Times New Roman, Arial" with the
// generic family serif becomes "Times New Roman" in quotes, then Arial, then serif.
std::string CssSchriftliste(const Einstellung& e) {
    std::string liste;
    std::string_view rest = Schriftliste(e);
    const std::string_view generisch = GenerischeFamilie(e);
    bool generischDabei = false;
    while (!rest.empty()) {
        const std::size_t komma = rest.find(',');
        const std::string_view name = OhneRandLeerzeichen(rest.substr(0, komma));
        if (!liste.empty())
            liste += ", ";
        const bool zitieren = name.find(' ') != std::string_view::npos;
        if (zitieren)
            liste += '"';
        liste += name;
        if (zitieren)
            liste += '"';
        // Exact, case-sensitive comparison; a name spelled differently from the generic family
        // does not count, and the family is appended.
        generischDabei = generischDabei || name == generisch;
        rest = komma == std::string_view::npos ? std::string_view{} : rest.substr(komma + 1);
    }
    if (!generischDabei) {
        liste += ", ";
        liste += generisch;
    }
    return liste;
}

std::string ModernesStylesheetErstellen(const Einstellung& e) {
    const std::string hintergrund(Farbtext(e.Hintergrundfarbe));
    const std::string schrift(Farbtext(e.Schriftfarbe));
    const std::string titelSchrift(Farbtext(e.TitelSchriftfarbe));
    const std::string link(Farbtext(e.Linkfarbe));
    // SchriftGross moves both sizes up one step: normal 1rem and small 0.875rem become 1.1875rem
    // and 1rem.
    const std::string_view normal = e.SchriftGross != 0 ? "1.1875rem" : "1rem";
    const std::string_view klein = e.SchriftGross != 0 ? "1rem" : "0.875rem";
    const std::string schriftliste = CssSchriftliste(e);

    Css css;
    css.Text("/* Editor f\xC3\xBCr Tagesfunke: look of the modern edition and of the widget */\n");
    const std::optional<Rollbalkenfarben> rollbalken = RollbalkenfarbenErmitteln(e);
    // The rule is opened before the conditional scrollbar-color so both declarations share one
    // html.tagesfunke block, closed by the Ende below; the prefixed fallback block must follow
    // outside it.
    css.Regel("html.tagesfunke").Eigenschaft("background-color", hintergrund);
    if (rollbalken)
        css.Eigenschaft("scrollbar-color", rollbalken->Griff + " " + rollbalken->Bahn);
    css.Ende();
    if (rollbalken)
        PraefixRollbalkenAnhaengen(css, *rollbalken);
    // A plain rule, because the widget's element itself carries class tagesfunke-losung; Beide
    // would only reach its descendants.
    css.Regel(".tagesfunke body, .tagesfunke-losung")
        .Eigenschaft("background-color", hintergrund)
        .Eigenschaft("color", schrift)
        .Eigenschaft("font-family", schriftliste)
        .Eigenschaft("font-size", normal)
        .Eigenschaft("line-height", "1.5")
        .Eigenschaft("overflow-wrap", "break-word")
        .Ende();
    css.Seite("body").Eigenschaft("margin", "0").Eigenschaft("text-size-adjust", "100%").Ende();
    css.Regel(".tagesfunke-losung").Eigenschaft("padding", "0.75em 1em").Ende();
    css.Beide("a, a:visited, a:active").Eigenschaft("color", link).Ende();

    // Title rows.
    css.Seite(".titel1").Eigenschaft("background-color", Farbtext(e.Titel1Farbe)).Ende();
    css.Seite(".titel2").Eigenschaft("background-color", Farbtext(e.Titel2Farbe)).Ende();
    css.Seite(".titel1, .titel2, .titel1 a, .titel2 a").Eigenschaft("color", titelSchrift).Ende();
    // Example for the padding below: a 60rem wide row gets (60 - 42) / 2 = 9rem on each side;
    // under 44rem the formula drops below 1rem and max keeps 1rem.
    css.Seite(".titelzeile")
        .Eigenschaft("display", "flex")
        .Eigenschaft("flex-wrap", "wrap")
        .Eigenschaft("justify-content", "space-between")
        .Eigenschaft("align-items", "center")
        .Eigenschaft("gap", "0.25em 1em")
        .Eigenschaft("min-height", "1.5em")
        // The rows' texts line up with the centred column of the page.
        .Eigenschaft("padding", "0.4em max(1rem, calc((100% - 42rem) / 2))")
        .Eigenschaft("margin", "0")
        .Eigenschaft("font-size", normal)
        .Ende();
    css.Seite(".titelzeile a").Eigenschaft("text-decoration", "none").Ende();
    css.Seite(".titelzeile a:hover, .titelzeile a:focus")
        .Eigenschaft("text-decoration", "underline")
        .Ende();
    css.Seite(".pfeil").Eigenschaft("color", Farbtext(e.Pfeilfarbe)).Ende();
    css.Seite(".drucken")
        .Eigenschaft("font", "inherit")
        .Eigenschaft("color", "inherit")
        .Eigenschaft("background", "none")
        .Eigenschaft("border", "1px solid currentColor")
        .Eigenschaft("border-radius", "0.25em")
        .Eigenschaft("cursor", "pointer")
        .Ende();

    // Page body.
    css.Seite("main")
        .Eigenschaft("max-width", "42rem")
        .Eigenschaft("margin", "0 auto")
        .Eigenschaft("padding", "0 1rem 1rem")
        .Ende();
    css.Beide(".datumstitel")
        .Eigenschaft("font-size", "1em")
        .Eigenschaft("font-weight", "normal")
        .Eigenschaft("margin", "1em 0 0")
        .Eigenschaft("text-align", Ausrichtung(e.TextAusricht))
        .Ende();
    css.Beide(".sonntagsname")
        .Eigenschaft("font-weight", "bold")
        .Eigenschaft("margin", "0.5em 0 0")
        .Eigenschaft("text-align", Ausrichtung(e.TextAusricht))
        .Ende();
    css.Beide(".vers")
        .Eigenschaft("margin", "0.5em 0 0")
        .Eigenschaft("text-align", Ausrichtung(e.TextAusricht))
        .Ende();
    css.Beide(".vers blockquote, .vers p").Eigenschaft("margin", "0").Ende();
    css.Beide(".verstext").Eigenschaft("font-weight", "bold").Ende();
    css.Beide(".stelle").Eigenschaft("margin", "0.15em 0 0").Ende();
    // The blank-line settings apply to pages only; in the widget, the two plain rules below set
    // the hint's margin and the date title's top margin.
    css.Seite(".losung").Eigenschaft("margin-top", Abstand(e.LeerVorLosung)).Ende();
    css.Seite(".lehrtext").Eigenschaft("margin-top", Abstand(e.LeerVorLehrtext)).Ende();
    css.Seite(".hinweis").Eigenschaft("margin-top", Abstand(e.LeerNachLehrtext)).Ende();
    css.Beide(".hinweis").Eigenschaft("font-size", klein).Ende();
    // Same specificity as the matching Beide rules above, so being written later it wins inside
    // the widget.
    css.Regel(".tagesfunke-losung .hinweis").Eigenschaft("margin", "0.75em 0 0").Ende();
    css.Regel(".tagesfunke-losung .datumstitel").Eigenschaft("margin-top", "0").Ende();
    css.Seite(".bibellinks")
        .Eigenschaft("background-color", Farbtext(e.Titel2Farbe))
        .Eigenschaft("font-size", klein)
        .Eigenschaft("text-align", Ausrichtung(e.BibAusricht))
        .Eigenschaft("margin", "0.4em 0 0")
        .Eigenschaft("padding", "0.3em 0.5em")
        .Ende();
    css.Seite(".bibellinks a").Eigenschaft("margin-right", "0.75em").Ende();
    css.Seite(".fusszeile")
        .Eigenschaft("max-width", "42rem")
        .Eigenschaft("margin", "0 auto")
        .Eigenschaft("padding", "0.5em 1rem 1.5em")
        .Eigenschaft("font-size", klein)
        .Eigenschaft("text-align", Ausrichtung(e.LinkAusricht))
        .Ende();
    css.Seite(".fusszeile p").Eigenschaft("margin", "0 0 0.25em").Ende();
    css.Seite(".fusszeile ul")
        .Eigenschaft("list-style", "none")
        .Eigenschaft("margin", "0")
        .Eigenschaft("padding", "0")
        .Ende();
    css.Seite(".fusszeile li").Eigenschaft("display", "inline").Ende();
    // The CSS escape \00B7 consumes the one space after it, so the two spaces leave a space, a
    // middle dot and a space between list items.
    css.Seite(".fusszeile li + li::before").Eigenschaft("content", "\" \\00B7  \"").Ende();

    // Calendar.
    css.Seite(".kalendertitel")
        .Eigenschaft("font-size", "1.25em")
        .Eigenschaft("margin", "0.75em 0 0.25em")
        .Ende();
    css.Seite(".monatsindex ul")
        .Eigenschaft("list-style", "none")
        .Eigenschaft("display", "flex")
        .Eigenschaft("flex-wrap", "wrap")
        .Eigenschaft("gap", "0.25em 0.75em")
        .Eigenschaft("padding", "0")
        .Eigenschaft("font-size", klein)
        .Ende();
    css.Seite(".monat, .informationen h2, .informationen h3")
        .Eigenschaft("margin", "1em 0 0")
        .Ende();
    css.Seite(".monat h2, .informationen h2, .informationen h3")
        .Eigenschaft("font-size", normal)
        .Eigenschaft("font-weight", "normal")
        .Eigenschaft("padding", "0.2em 0.5em")
        .Ende();
    css.Seite(".informationen h2").Eigenschaft("font-weight", "bold").Ende();
    css.Seite(".nach-oben")
        .Eigenschaft("float", "right")
        .Eigenschaft("text-decoration", "none")
        .Ende();
    // Weekday header and day list share one seven-column grid; minmax(0, 1fr) lets columns shrink
    // below their content so the grid fits narrow screens.
    css.Seite(".wochentage, .tage")
        .Eigenschaft("display", "grid")
        .Eigenschaft("grid-template-columns", "repeat(7, minmax(0, 1fr))")
        .Eigenschaft("gap", "0.25em")
        .Eigenschaft("max-width", "24rem")
        .Eigenschaft("margin", "0.4em 0 0")
        .Eigenschaft("padding", "0")
        .Eigenschaft("list-style", "none")
        .Eigenschaft("text-align", "center")
        .Eigenschaft("font-size", klein)
        .Ende();
    css.Seite(".tage a, .tage .ohne")
        .Eigenschaft("display", "block")
        .Eigenschaft("padding", "0.35em 0")
        .Ende();
    css.Seite(".tage .ohne").Eigenschaft("opacity", "0.5").Ende();
    // A day with a name: bold and underlined; the name itself is for screen readers and the
    // tooltip only, the grid has no room for it.
    css.Seite(".tage .benannt")
        .Eigenschaft("font-weight", "bold")
        .Eigenschaft("text-decoration", "underline")
        .Ende();
    css.Seite(".tage .sonntagsname")
        .Eigenschaft("position", "absolute")
        .Eigenschaft("width", "1px")
        .Eigenschaft("height", "1px")
        .Eigenschaft("overflow", "hidden")
        .Eigenschaft("clip-path", "inset(50%)")
        .Eigenschaft("white-space", "nowrap")
        .Ende();
    // An item with class ab-N starts in column N and later items flow on from there; column 1
    // needs no class, hence the range 2 to 7.
    for (int spalte = 2; spalte <= 7; ++spalte) {
        const std::string s = std::to_string(spalte);
        css.Seite(".tage .ab-" + s).Eigenschaft("grid-column-start", s).Ende();
    }
    css.Seite(".informationen p").Eigenschaft("margin", "0.4em 0.5em 0").Ende();

    DruckstilAnhaengen(css);
    return std::move(css).Ergebnis();
}

} // namespace tf

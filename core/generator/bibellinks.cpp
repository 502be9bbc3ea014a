/*
 * Builds the HTML links from a Bible reference to its text in the configured translations.
 * Bibeluebersetzungen is the fixed list of translations, GewaehlteUebersetzungen reads which of
 * them the settings select, and UebersetzungVerlinkt decides per translation and line whether a
 * link appears. BibellinksAnhaengen ties these together: it turns the reference into a file name
 * through BibelHtmlDateiErmitteln, prefixes the source from BibelQuelle and the translation's
 * folder, and appends one anchor per linked translation.
 */
#include "core/generator/bibellinks.h"

#include "core/data/zeichensatz.h"
#include "core/generator/zeilen.h"

namespace tf {
namespace {

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Value of the leading digits; 0 when there are none. Saturates instead of overflowing.
long long FuehrendeZahl(std::string_view s) {
    // Once wert reaches 1e11, further digits are consumed but not added, so the result stays far
    // below the long long limit; e.g. "12a" gives 12.
    long long wert = 0;
    for (char c : s) {
        if (!IstZiffer(c))
            break;
        if (wert < 100000000000LL)
            wert = wert * 10 + (c - '0');
    }
    return wert;
}

} // namespace

// Each entry's index is its index in Uebersetzungshaken and fixes the order in which the links are
// written.
const std::array<Bibeluebersetzung, kBibeluebersetzungenAnzahl>& Bibeluebersetzungen() {
    static constexpr std::array<Bibeluebersetzung, kBibeluebersetzungenAnzahl> kUebersetzungen = {{
        {"EÜ", "eu", "Einheitsübersetzung", ""},
        {"HA", "ha", "Hoffnung für alle", ""},
        {"UE", "ue", "Unrev. Elberfelder", "Unrevidierte Elberfelder"},
        {"L1", "l1", "Luther 1912", ""},
        {"L8", "l8", "Luther 1984", ""},
        {"L9", "l9", "Luther 1999", ""},
        {"MB", "mb", "Menge", ""},
        {"RE", "re", "Rev. Elberfelder", ""},
        {"S5", "sb", "Schlachter", ""},
        {"LB", "lb", "Hoffnung für alle", "Das lebendige Buch (Hoffnung für alle - nur NT!)"},
    }};
    return kUebersetzungen;
}

Uebersetzungshaken GewaehlteUebersetzungen(const Einstellung& e) {
    Uebersetzungshaken gewaehlt{};
    for (std::size_t i = 0; i < gewaehlt.size(); ++i) {
        // A translation counts as selected when its code plus a slash occurs anywhere in
        // BibUebers, e.g. "L8/" inside "EÜ/L8/".
        std::string code(Bibeluebersetzungen()[i].Kuerzel);
        code += '/';
        gewaehlt[i] = e.BibUebers.find(code) != std::string::npos;
    }
    return gewaehlt;
}

bool UebersetzungVerlinkt(int i, const Uebersetzungshaken& gewaehlt, bool losungszeile) {
    if (i < 0 || i >= kBibeluebersetzungenAnzahl)
        return false;
    const auto& u = Bibeluebersetzungen()[static_cast<std::size_t>(i)];
    // Entries with an empty Beschreibung are never linked, selected or not; "LB" is also kept off
    // the watchword line.
    if (u.Beschreibung.empty() || !gewaehlt[static_cast<std::size_t>(i)])
        return false;
    return !(losungszeile && u.Kuerzel == "LB");
}

std::string BibelHtmlDateiErmitteln(std::string_view bibStelle) {
    std::string text(bibStelle);
    for (char& c : text)
        if (c == '(' || c == ')')
            c = ' ';

    std::string_view code;
    std::string_view rest = text;
    // The first entry in table order whose name is a prefix of the text wins; with no match the
    // code stays empty and the whole text is searched for numbers.
    for (const Bibelbuch& buch : Bibelbuchtabelle()) {
        if (buch.Name.size() > text.size())
            continue;
        if (std::string_view(text).substr(0, buch.Name.size()) == buch.Name) {
            code = buch.Code;
            rest = OhneRandLeerzeichen(std::string_view(text).substr(buch.Name.size()));
            break;
        }
    }

    std::string_view kapitelText = rest;
    while (!kapitelText.empty() && kapitelText.front() == ' ')
        kapitelText.remove_prefix(1);
    // The chapter is the number after the book name and the verse the number after the first
    // comma; e.g. rest "3,16" gives the code plus "3.html#16", rest "3" gives the code plus
    // "3.html", and no digits give chapter 0.
    const long long kapitel = FuehrendeZahl(kapitelText);

    long long vers = 0;
    if (const auto komma = rest.find(','); komma != std::string_view::npos)
        vers = FuehrendeZahl(OhneRandLeerzeichen(rest.substr(komma + 1)));

    std::string datei(code);
    datei += std::to_string(kapitel);
    datei += ".html";
    if (vers > 0) {
        datei += '#';
        datei += std::to_string(vers);
    }
    return datei;
}

std::string BibelQuelle(const Einstellung& e) {
    std::string quelle;
    for (char c : OhneRandLeerzeichen(e.BibQuelle))
        if (c != ' ')
            quelle += c;
    // Every space is dropped, not only the outer ones; a non-empty source ends in a slash so the
    // folder can follow directly, and an empty one stays empty.
    if (!quelle.empty() && quelle.back() != '/')
        quelle += '/';
    return quelle;
}

void BibellinksAnhaengen(std::string& out, const Einstellung& e, const Uebersetzungshaken& gewaehlt,
                         std::string_view bibStelle, bool losungszeile,
                         std::string_view beispielziel) {
    // Checked first so that a line with no linked translation gets nothing appended.
    bool irgendeine = false;
    for (int i = 0; i < kBibeluebersetzungenAnzahl; ++i)
        irgendeine = irgendeine || UebersetzungVerlinkt(i, gewaehlt, losungszeile);
    if (!irgendeine)
        return;

    // With a sample target, every href points to it with target _self, so the reference is not
    // parsed and the settings' source and window go unused.
    const bool beispiel = !beispielziel.empty();
    std::string quelle;
    std::string datei;
    if (!beispiel) {
        quelle = BibelQuelle(e);
        datei = BibelHtmlDateiErmitteln(bibStelle);
    }
    const std::string_view fenster = beispiel ? "_self" : BibelZiel(e.BibFenster);

    using namespace zeilen;
    for (int i = 0; i < kBibeluebersetzungenAnzahl; ++i) {
        if (!UebersetzungVerlinkt(i, gewaehlt, losungszeile))
            continue;
        const auto& u = Bibeluebersetzungen()[static_cast<std::size_t>(i)];
        out += "<a href=\"";
        if (beispiel) {
            out += beispielziel;
        } else {
            Cp1252Anhaengen(out, quelle);
            out += u.Ordner;
            out += '/';
            out += datei;
        }
        // Each link is followed by a non-breaking space that separates it from the next.
        Zeile(out, 0, "\" target=\"", fenster,
              "\" title=\"Zum Bibeltext in dieser &Uuml;bersetzung\">", Kodiert{u.Linktext},
              "</a>&nbsp;");
    }
}

} // namespace tf

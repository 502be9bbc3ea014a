/*
 * Builds the modern edition's HTML pages as strings: one page per day with its verses, navigation
 * and Bible links, the year's calendar linking to those pages, and the "today" page, whose script
 * redirects to the right day. Everything is written through html5::Zeile and Teil. Parts wrapped
 * in Text are escaped, while other parts go in raw, which is why raw parts here are literals,
 * numbers, dates and file names. The Einstellung switches decide whether the calendar link and the
 * day links appear in the header or the footer. Neighbouring days and calendar entries are found
 * by walking j.Tage, whose days are in date order.
 */
#include "core/generator/modern/seiten.h"

#include "core/generator/bibellinks.h"
#include "core/generator/fragmente.h"
#include "core/generator/modern/html.h"

namespace tf {
namespace {

using html5::Text;
using html5::Zeile;

constexpr std::string_view kPfeilOben = "\xE2\x86\x91";    // U+2191
constexpr std::string_view kPfeilZurueck = "\xE2\x86\x90"; // U+2190
constexpr std::string_view kPfeilVor = "\xE2\x86\x92";     // U+2192

// A link typed in the style (relative to a classic day page) for a modern page's href.
std::string GetippterVerweis(std::string_view getippt, int jahr) {
    // First turns the typed text into a valid URL, then adds "../../YEAR/" to relative links.
    // Callers still escape the result for HTML when they write it into an attribute.
    return VerweisFuerModerneSeite(UrlAusEingabe(getippt), jahr);
}

// ' target="…"' with rel="noopener" for a new window.
void ZielAnhaengen(std::string& out, std::string_view ziel) {
    out += " target=\"";
    Html5Anhaengen(out, ziel);
    out += '"';
    // For "_blank", noopener stops the opened page from reaching this one through window.opener.
    if (ziel == "_blank")
        out += " rel=\"noopener\"";
}

// The publisher's permission note with the link to its web site.
void GenehmigungAnhaengen(std::string& out, const Adressen& adr) {
    Zeile(out, "<p>", Text{kGenehmigungAnfang}, "<a href=\"", Text{adr.HerausgeberSeite},
          "\" title=\"Zur Herrnhuter Losungs-Seite\">", Text{adr.HerausgeberHost}, "</a>",
          Text{kGenehmigungEnde}, "</p>");
}

// Neighbours are found by position in j.Tage, not by calendar date. Days without a text are
// missing from the list, so the "previous" page may be several days earlier. The index 0 check
// prevents the unsigned index from wrapping below zero, and stepping past the last entry gives
// nullptr.
const ModernerTag* Nachbar(const ModernerJahrgang& j, std::size_t index, int schritt) {
    if (schritt < 0 && index == 0)
        return nullptr;
    const std::size_t n = schritt < 0 ? index - 1 : index + 1;
    return n < j.Tage.size() ? &j.Tage[n] : nullptr;
}

// The link to the previous or next day's page, without line end.
void TagVerweisAnhaengen(std::string& out, const ModernerTag& tag, bool vor, bool mitPfeil) {
    using html5::Teil;
    if (vor) {
        Teil(out, "<a class=\"vor\" href=\"");
        // The file name is written without escaping.
        Teil(out, tag.Datei);
        Teil(out, "\" rel=\"next\" title=\"Zur Losung vom n\xC3\xA4"
                  "chsten Tag\">Tag vor");
        if (mitPfeil) {
            Teil(out, " <span class=\"pfeil\" aria-hidden=\"true\">");
            Teil(out, kPfeilVor);
            Teil(out, "</span>");
        }
    } else {
        Teil(out, "<a class=\"zurueck\" href=\"");
        Teil(out, tag.Datei);
        Teil(out, "\" rel=\"prev\" title=\"Zur Losung vom Vortag\">");
        if (mitPfeil) {
            Teil(out, "<span class=\"pfeil\" aria-hidden=\"true\">");
            Teil(out, kPfeilZurueck);
            Teil(out, "</span> ");
        }
        Teil(out, "Tag zur\xC3\xBC"
                  "ck");
    }
    Teil(out, "</a>");
}

void TitelzeilenAnhaengen(std::string& out, const Einstellung& e, const ModernerTag* zurueck,
                          const ModernerTag* vor, int jahr) {
    // When both header lines are switched off, no `<header>` element is written at all.
    if (!Ein(e.ZeileKalender) && !Ein(e.ZeileTagZurueck))
        return;
    Zeile(out, "<header class=\"titel\">");
    if (Ein(e.ZeileKalender)) {
        Zeile(out, "<nav class=\"titelzeile titel1\" aria-label=\"Kalender\">");
        Zeile(out, "<a href=\"", kModernKalender, "\" title=\"Zum Kalender ", std::to_string(jahr),
              "\"><span class=\"pfeil\" aria-hidden=\"true\">", kPfeilOben,
              "</span> Zum Kalender</a>");
        // The print button appears only together with the calendar line.
        if (Ein(e.Druckformat))
            Zeile(out, "<button type=\"button\" class=\"drucken\" onclick=\"window.print()\" "
                       "title=\"Texte im Druckformat drucken\">Drucken</button>");
        Zeile(out, "</nav>");
    }
    // The day line is left out when the day has no neighbour on either side, as in a year with a
    // single day.
    if (Ein(e.ZeileTagZurueck) && (zurueck || vor)) {
        Zeile(out, "<nav class=\"titelzeile titel2\" aria-label=\"Tage\">");
        // The previous day's link comes before the next day's link.
        for (const auto& [tag, istVor] : {std::pair{zurueck, false}, std::pair{vor, true}}) {
            if (!tag)
                continue;
            TagVerweisAnhaengen(out, *tag, istVor, true);
            out += '\n';
        }
        Zeile(out, "</nav>");
    }
    Zeile(out, "</header>");
}

void VersAnhaengen(std::string& out, std::string_view klasse, std::string_view einleitung,
                   std::string_view vers, std::string_view stelle) {
    Zeile(out, "<figure class=\"vers ", klasse, "\">");
    // The paragraph is opened without a line end. The line break that Zeile adds after the
    // introduction counts as white space between the introduction and the verse.
    out += "<blockquote><p>";
    if (!einleitung.empty())
        Zeile(out, "<span class=\"einleitung\">", Text{einleitung}, "</span>");
    // The strong element wraps the verse only when there is one; escaping an empty verse adds
    // nothing.
    if (!vers.empty())
        out += "<strong class=\"verstext\">";
    Html5Anhaengen(out, vers);
    if (!vers.empty())
        out += "</strong>";
    Zeile(out, "</p></blockquote>");
    if (!stelle.empty())
        Zeile(out, "<figcaption class=\"stelle\">", Text{stelle}, "</figcaption>");
    Zeile(out, "</figure>");
}

void BibelzeileAnhaengen(std::string& out, const Einstellung& e, std::string_view stelle,
                         bool losungszeile, int jahr) {
    if (!Ein(e.BibLink))
        return;
    const auto gewaehlt = GewaehlteUebersetzungen(e);
    const std::string quelle = BibelQuelle(e);
    const std::string datei = BibelHtmlDateiErmitteln(stelle);
    // `offen` makes sure the paragraph is opened only before the first linked translation and
    // closed only if it was opened. When no translation is linked for this line, nothing is
    // written.
    bool offen = false;
    for (int i = 0; i < kBibeluebersetzungenAnzahl; ++i) {
        if (!UebersetzungVerlinkt(i, gewaehlt, losungszeile))
            continue;
        if (!offen)
            Zeile(out, "<p class=\"bibellinks\">Bibeltextanzeige: ");
        offen = true;
        const auto& u = Bibeluebersetzungen()[static_cast<std::size_t>(i)];
        // The target is the source, then the translation's folder, then "/", then the file name.
        // It is then treated like a typed link: made into a URL, rewritten for the modern folder,
        // and escaped for HTML.
        std::string ziel = quelle;
        ziel += u.Ordner;
        ziel += '/';
        ziel += datei;
        out += "<a href=\"";
        Html5Anhaengen(out, GetippterVerweis(ziel, jahr));
        out += '"';
        ZielAnhaengen(out, BibelZiel(e.BibFenster));
        Zeile(out,
              " title=\"Zum Bibeltext in dieser \xC3\x9C"
              "bersetzung\">",
              Text{u.Linktext}, "</a>");
    }
    if (offen)
        Zeile(out, "</p>");
}

void FusszeileAnhaengen(std::string& out, const Einstellung& e, const ModernerTag* zurueck,
                        const ModernerTag* vor, int jahr) {
    Zeile(out, "<footer class=\"fusszeile\">");
    Zeile(out, "<p>Herrnhuter Losungen</p>");
    Zeile(out, "<nav aria-label=\"Weitere Seiten\">");
    Zeile(out, "<ul>");
    Zeile(out, "<li><a href=\"", kModernKalender,
          "#info\" title=\"Zu den Informationen\">Informationen</a></li>");
    // The footer shows the calendar link only when the header's calendar line is off, so the link
    // appears on the page exactly once.
    if (!Ein(e.ZeileKalender))
        Zeile(out, "<li><a href=\"", kModernKalender,
              "\" title=\"Zum Kalender\">Kalender</a></li>");
    // Likewise, the day links appear in the footer only when the header's day line is off.
    if (!Ein(e.ZeileTagZurueck)) {
        for (const auto& [tag, istVor] : {std::pair{zurueck, false}, std::pair{vor, true}}) {
            if (!tag)
                continue;
            out += "<li>";
            TagVerweisAnhaengen(out, *tag, istVor, false);
            Zeile(out, "</li>");
        }
    }
    if (Ein(e.StartseiteLink)) {
        out += "<li><a href=\"";
        // The start page address goes through the same typed-link path as the Bible links.
        Html5Anhaengen(out, GetippterVerweis(OhneRandLeerzeichen(e.Startseite), jahr));
        out += '"';
        ZielAnhaengen(out, StartseiteZiel(e.StartseiteFenster));
        Zeile(out, " title=\"Zur Startseite\">Startseite</a></li>");
    }
    Zeile(out, "</ul>");
    Zeile(out, "</nav>");
    Zeile(out, "</footer>");
}

} // namespace

void ModerneTagesseiteErstellen(std::string& out, const Einstellung& e, const ModernerJahrgang& j,
                                std::size_t index, const Adressen& adr) {
    // The output is cleared first so that one buffer can be reused for every day. An index out of
    // range leaves it empty.
    out.clear();
    if (index >= j.Tage.size())
        return;
    const ModernerTag& tag = j.Tage[index];
    const ModernerTag* zurueck = Nachbar(j, index, -1);
    const ModernerTag* vor = Nachbar(j, index, +1);
    const Tagestext& t = tag.Text;

    std::string titel = "Losung vom " + tag.DatumstitelKurz;
    std::string beschreibung = "Losung und Lehrtext vom " + tag.DatumstitelKurz +
                               " der Br\xC3\xBC"
                               "dergemeine Herrnhut";
    html5::KopfAnhaengen(out, titel, beschreibung);
    TitelzeilenAnhaengen(out, e, zurueck, vor, j.Jahr);
    Zeile(out, "<main>");
    Zeile(out, "<article class=\"tageslosung\">");
    // The datetime attribute holds the ISO date, next to the long date title shown to the reader.
    Zeile(out,
          "<h1 class=\"datumstitel\">Losung und Lehrtext f\xC3\xBC"
          "r <time datetime=\"",
          IsoDatum(tag.Datum), "\">", Text{tag.DatumstitelLang}, "</time></h1>");
    if (!tag.Sonntagsname.empty())
        Zeile(out, "<p class=\"sonntagsname\">", Text{tag.Sonntagsname}, "</p>");
    VersAnhaengen(out, "losung", t.LosungEinleitung, t.Losung, t.LosungStelle);
    BibelzeileAnhaengen(out, e, t.LosungStelle, true, j.Jahr);
    VersAnhaengen(out, "lehrtext", t.LehrtextEinleitung, t.Lehrtext, t.LehrtextStelle);
    BibelzeileAnhaengen(out, e, t.LehrtextStelle, false, j.Jahr);
    Zeile(out, "<footer class=\"hinweis\">");
    GenehmigungAnhaengen(out, adr);
    Zeile(out, "</footer>");
    Zeile(out, "</article>");
    Zeile(out, "</main>");
    FusszeileAnhaengen(out, e, zurueck, vor, j.Jahr);
    html5::EndeAnhaengen(out);
}

std::string ModerneTagesseiteErstellen(const Einstellung& e, const ModernerJahrgang& j,
                                       std::size_t index, const Adressen& adr) {
    std::string out;
    ModerneTagesseiteErstellen(out, e, j, index, adr);
    return out;
}

namespace {

// Column of a weekday in a Monday-first week (1..7).
int Spalte(const Datum& d) {
    return (Wochentag(d) + 5) % 7 + 1;
}

void MonatAnhaengen(std::string& out, const ModernerJahrgang& j, int monat,
                    std::vector<ModernerTag>::const_iterator& naechster) {
    const std::string m = std::to_string(monat);
    Zeile(out, "<section class=\"monat\" id=\"m", m, "\" aria-labelledby=\"m", m, "-name\">");
    Zeile(out, "<h2 class=\"titel2\" id=\"m", m, "-name\">", MonatName(monat),
          " <a class=\"nach-oben pfeil\" href=\"#top\" title=\"Zum Seitenanfang\" "
          "aria-label=\"Zum Seitenanfang\">",
          kPfeilOben, "</a></h2>");
    Zeile(out, "<div class=\"wochentage\" aria-hidden=\"true\"><span>Mo</span><span>Di</span>"
               "<span>Mi</span><span>Do</span><span>Fr</span><span>Sa</span><span>So</span>"
               "</div>");
    Zeile(out, "<ol class=\"tage\">");
    const int tage = TageImMonat(j.Jahr, monat);
    for (int tag = 1; tag <= tage; ++tag) {
        const Datum d{j.Jahr, monat, tag};
        const std::string iso = IsoDatum(d);
        out += "<li";
        // Only the first day of a month gets an "ab-N" class, which places it in its weekday
        // column. A month starting in column 3 gets "ab-3"; column 1 needs no class.
        if (tag == 1 && Spalte(d) > 1) {
            out += " class=\"ab-";
            out += std::to_string(Spalte(d));
            out += '"';
        }
        out += '>';
        // A day matches when its month and day are the same; the year is taken to be j.Jahr.
        const bool mitSeite = naechster != j.Tage.end() && naechster->Datum.Monat == monat &&
                              naechster->Datum.Tag == tag;
        if (mitSeite && !naechster->Sonntagsname.empty()) {
            // The name is part of the link's text (hidden on screen, read by screen readers)
            // and of its title; the day is marked by more than colour (stil.css).
            const std::string_view name = naechster->Sonntagsname;
            Zeile(out, "<a class=\"benannt\" href=\"", naechster->Datei, "\" title=\"",
                  Text{naechster->DatumstitelLang}, ": ", Text{name}, "\"><time datetime=\"", iso,
                  "\">", std::to_string(tag), "</time><span class=\"sonntagsname\"> ", Text{name},
                  "</span></a></li>");
            ++naechster;
        } else if (mitSeite) {
            Zeile(out, "<a href=\"", naechster->Datei, "\" title=\"",
                  Text{naechster->DatumstitelLang}, "\"><time datetime=\"", iso, "\">",
                  std::to_string(tag), "</time></a></li>");
            ++naechster;
        } else {
            Zeile(out, "<span class=\"ohne\"><time datetime=\"", iso, "\">", std::to_string(tag),
                  "</time></span></li>");
        }
    }
    Zeile(out, "</ol>");
    Zeile(out, "</section>");
}

void InformationenAnhaengen(std::string& out, const Adressen& adr) {
    Zeile(out, "<section class=\"informationen\" id=\"info\" aria-labelledby=\"info-titel\">");
    Zeile(out, "<h2 class=\"titel1\" id=\"info-titel\">Informationen zu dieser "
               "Tagesfunkeausgabe</h2>");
    Zeile(out, "<h3 class=\"titel2\">Hinweise zur Benutzung</h3>");
    Zeile(out, "<p>Ein Klick auf einen Tag zeigt die Losung und den Lehrtext dieses Tages. Von "
               "jeder Losungsseite aus k\xC3\xB6nnen Sie tageweise vor- und zur\xC3\xBC"
               "ckbl\xC3\xA4ttern und diese Kalenderseite aufrufen.</p>");
    Zeile(out, "<h3 class=\"titel2\">Zur Losungsausgabe</h3>");
    GenehmigungAnhaengen(out, adr);
    Zeile(out, "<h3 class=\"titel2\">Freeware-Programme</h3>");
    Zeile(
        out, "<p>Diese Ausgabe wurde mit einem <a href=\"", Text{adr.ProgrammSeite}, "\" title=\"",
        adr.ProgrammTitel, "\" target=\"_blank\" rel=\"noopener\">Programm</a> von ",
        Text{adr.HerstellerName},
        " erstellt, mit dem Sie ohne Programmierkenntnisse eine eigene, farblich angepasste "
        "<strong>Tagesfunke</strong>-Ausgabe f\xC3\xBCr Ihre Homepage erzeugen k\xC3\xB6nnen.</p>");
    Zeile(out, "</section>");
}

} // namespace

std::string ModernenKalenderErstellen(const Einstellung& e, const ModernerJahrgang& j,
                                      const Adressen& adr) {
    const std::string jahr = std::to_string(j.Jahr);
    std::string out;
    out.reserve(60000);
    html5::KopfAnhaengen(out, "Losungskalender " + jahr,
                         "\xC3\x9C"
                         "bersichtskalender zu den Herrnhuter Losungen " +
                             jahr);
    Zeile(out, "<header class=\"titel\" id=\"top\">");
    if (Ein(e.KalZeile1))
        Zeile(out, "<p class=\"titelzeile titel1\"><strong>Herrnhuter Losungen</strong> "
                   "<span>(weitere <a href=\"#info\" title=\"Zu den Informationen\">Infos</a> "
                   "s.\xC2\xA0u.)</span></p>");
    if (Ein(e.KalZeile2))
        Zeile(out, "<div class=\"titelzeile titel2\" aria-hidden=\"true\"></div>");
    Zeile(out, "</header>");
    Zeile(out, "<main>");
    Zeile(out, "<h1 class=\"kalendertitel\">Kalender ", jahr, "</h1>");
    Zeile(out, "<p>zur Losung von <a href=\"", kModernHeute,
          "\" title=\"Zur Tageslosung von heute\">heute</a></p>");
    Zeile(out, "<nav class=\"monatsindex\" aria-label=\"Monate\">");
    Zeile(out, "<ul>");
    // These links point to the "m1" to "m12" ids that MonatAnhaengen gives each month section.
    for (int m = 1; m <= 12; ++m)
        Zeile(out, "<li><a href=\"#m", std::to_string(m), "\">", MonatName(m), "</a></li>");
    Zeile(out, "</ul>");
    Zeile(out, "</nav>");
    auto naechster = j.Tage.cbegin();
    for (int m = 1; m <= 12; ++m) {
        // Before each month, any days from earlier months that were not used are skipped, so one
        // such entry cannot block all later months.
        while (naechster != j.Tage.cend() && naechster->Datum.Monat < m)
            ++naechster;
        MonatAnhaengen(out, j, m, naechster);
    }
    InformationenAnhaengen(out, adr);
    Zeile(out, "</main>");
    html5::EndeAnhaengen(out);
    return out;
}

// Needs only the year; the page decides the target in the browser from the visitor's own date.
std::string ModerneHeuteSeiteErstellen(int jahr) {
    const std::string j = std::to_string(jahr);
    std::string out;
    html5::KopfAnhaengen(out, "Losung von heute",
                         "Weiterleitung zur aktuellen Tageslosung der Herrnhuter "
                         "Br\xC3\xBC"
                         "dergemeine");
    Zeile(out, "<main>");
    Zeile(out, "<h1 class=\"kalendertitel\">Losung von heute</h1>");
    Zeile(out, "<p id=\"meldung\">Die Losungen des Jahres ", j, " finden Sie im <a href=\"",
          kModernKalender, "\">Kalender ", j, "</a>.</p>");
    Zeile(out, "</main>");
    Zeile(out, "<script>");
    Zeile(out, "(function () {");
    Zeile(out, "  \"use strict\";");
    Zeile(out, "  var JAHR = ", j, ";");
    Zeile(out, "  function zwei(n) { return (n < 10 ? \"0\" : \"\") + n; }");
    Zeile(out, "  var d = new Date(), jahr = d.getFullYear(),");
    // Today's month and day form "MMDD.html", the same pattern as day page names such as
    // "0102.html".
    Zeile(out, "      seite = zwei(d.getMonth() + 1) + zwei(d.getDate()) + \".html\";");
    // A query such as "?datum=2026-03-05" replaces today's date with the chosen one.
    Zeile(out, "  var wahl = /[?&]datum=(\\d{4})-(\\d{2})-(\\d{2})(?:&|$)/.exec(location.search);");
    Zeile(out, "  if (wahl) { jahr = Number(wahl[1]); seite = wahl[2] + wahl[3] + \".html\"; }");
    // location.replace keeps this redirect page out of the browser history.
    Zeile(out, "  if (jahr === JAHR) { location.replace(seite); return; }");
    // For another year, the page looks in the sibling folder "../YEAR/" next to this year's modern
    // folder.
    Zeile(out, "  var nachbar = \"../\" + jahr + \"/\" + seite;");
    Zeile(out, "  function ohneSeite() {");
    Zeile(out, "    var p = document.createElement(\"p\");");
    Zeile(out, "    p.textContent = \"Diese Ausgabe enth\xC3\xA4lt keine Losung f\xC3\xBC"
               "r das Jahr \" + jahr + \".\";");
    Zeile(out, "    var meldung = document.getElementById(\"meldung\");");
    Zeile(out, "    meldung.parentNode.insertBefore(p, meldung);");
    Zeile(out, "  }");
    Zeile(out, "  var xhr = new XMLHttpRequest();");
    // A HEAD request checks that the page exists before redirecting to it. On any other status or
    // a network error, a note is inserted before the "meldung" paragraph, which stays on the page.
    Zeile(out, "  xhr.open(\"HEAD\", nachbar);");
    Zeile(out, "  xhr.onload = function () {");
    Zeile(out, "    if (xhr.status === 200) location.replace(nachbar); else ohneSeite();");
    Zeile(out, "  };");
    Zeile(out, "  xhr.onerror = ohneSeite;");
    Zeile(out, "  xhr.send();");
    Zeile(out, "})();");
    Zeile(out, "</script>");
    html5::EndeAnhaengen(out);
    return out;
}

} // namespace tf

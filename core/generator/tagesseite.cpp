/*
 * Composes the HTML of a day page and of its print-format page from the page fragments, the day's
 * data and the day's texts. SeiteZusammensetzen writes the head, the optional calendar and day
 * title rows, the date row, both verses each followed by an optional Bible link row, and the
 * footer, always in that order. An Art value switches the same code between the generated day page
 * and the preview sample. The sample writes every line flush left, drops the extra blank lines and
 * head tags, and points its links at its own file. The print page has its own writer, without
 * links or Bible rows; every writer clears its target string first.
 */
#include "core/generator/tagesseite.h"

#include "core/data/zeichensatz.h"
#include "core/generator/bibellinks.h"
#include "core/generator/zeilen.h"

namespace tf {
namespace {

using namespace zeilen;

// What tells the preview's sample page from the day page of a generated year.
struct Art {
    // The default is the day page: TagesseiteErstellen leaves this false and sets only Haken.
    bool Beispiel = false;
    std::string_view Selbst;    // the sample page's own file, where its links lead
    Uebersetzungshaken Haken{}; // translations linked in the Bible rows
};

// Indentation of a line of the day page; the sample page writes every line flush left.
int Einzug(const Art& art, int tabs) {
    // For example Einzug(art, 2) yields two tabs on the day page and none on the sample.
    return art.Beispiel ? 0 : tabs;
}

// A link target of the page: into the year folder, or for the sample the sample page itself.
struct Verweis {
    std::string_view Pfad;
    std::string_view Datei;
};

// Lets Zeile take a Verweis as one of its parts: the path and the file are appended directly, with
// no separator between them.
void Teil(std::string& out, const Verweis& v) {
    out += v.Pfad;
    out += v.Datei;
}

// On the day page Ziel(art, f.Tagespfad, "kalender.html") gives the folder path followed by
// "kalender.html"; on the sample both are dropped and the link leads to Selbst.
Verweis Ziel(const Art& art, std::string_view pfad, std::string_view datei) {
    return art.Beispiel ? Verweis{{}, art.Selbst} : Verweis{pfad, datei};
}

// An empty line that follows a block on the day page only.
void Absatz(std::string& out, const Art& art) {
    // The sample omits these blank lines, so its blocks follow each other directly.
    if (!art.Beispiel)
        Zeile(out, 0, "");
}

// Writes everything up to the outer table, which FusszeileAnhaengen closes. On the sample the
// author, keyword and description tags, the print script and the frameset script are left out.
void KopfAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                   const Art& art) {
    const Einstellung& e = *f.Stil;
    Zeile(out, 0, "<html>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<head>");
    Zeile(out, Einzug(art, 1), kContentType);
    if (!art.Beispiel) {
        Zeile(out, 1, kAutor);
        Zeile(out, 1,
              "<meta name=\"keywords\" content=\"Losung, Tageslosung, Herrnhut, Bibel, "
              "Bibeltext\">");
        Zeile(out, 1, "<meta name=\"description\" content=\"Losung und Lehrtext vom ",
              a.DatumstitelKurz, " der Br&uuml;dergemeine Herrnhut\">");
    }
    Zeile(out, Einzug(art, 1), "<title>Losung vom ", a.DatumstitelKurz, "</title>");
    Absatz(out, art);
    // The print script exists only on the day page; this is why the sample's print icon in
    // KalenderzeileAnhaengen is redirected to the sample itself.
    if (!art.Beispiel && Ein(e.Druckformat)) {
        Zeile(out, 1, "<script language=\"JavaScript\">");
        Zeile(out, 1, "<!--");
        Zeile(out, 2, "function druckformat()");
        Zeile(out, 2, "{");
        // Opens the print page in the same window; its name is "d" in front of the day page's file
        // name, the name under which DruckseiteErstellen's output is meant to be found.
        Zeile(out, 2, "window.open(\"", f.TagespfadSkript, "d", a.HtmlDateiName, "\", \"_self\");");
        Zeile(out, 2, "}");
        Zeile(out, 1, "//-->");
        Zeile(out, 1, "</script>");
    }
    // The same style block is written into the print page.
    StilblockAnhaengen(out, f.Rollbalkenstil);
    Zeile(out, 0, "</head>");
    Zeile(out, 0, "");
    Zeile(out, 0, f.BodyTag);
    if (!art.Beispiel && Ein(e.FramesetNachladen)) {
        Zeile(out, 1, kFramesetSkript);
        Zeile(out, 0, "");
    }
    Zeile(out, 0, "<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");
}

// Called only when ZeileKalender is on. When Druckformat is on, a right-aligned print icon follows
// the calendar link; otherwise an empty cell takes its place so that the row keeps two cells.
void KalenderzeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                            const Art& art) {
    const int t = Einzug(art, 2);
    TitelzeileAnfang(out, f.Titel1Farbe, !art.Beispiel);
    Zeile(out, t, "<td><a href=\"", Ziel(art, f.Tagespfad, "kalender.html"),
          "\" target=\"_self\" title=\"Zum Kalender ", a.Jahr, "\"><img src=\"", f.PfeilOben,
          "\" width=\"14\" height=\"10\" border=\"0\"></a><font face=\"", f.Schriftliste, "\"",
          f.GroesseNormal, " color=\"", f.TitelSchriftfarbe, "\">&nbsp;Zum Kalender</font></td>");
    if (Ein(f.Stil->Druckformat)) {
        Zeile(out, t, "<td>");
        Zeile(out, t, "<div align=\"right\">");
        // The empty path leaves the href as the bare script call on the day page; on the sample
        // Ziel replaces it with Selbst.
        Zeile(out, t, "<a  href=\"", Ziel(art, {}, "javascript:druckformat()"),
              "\" title=\"Texte im Druckformat anzeigen\"><img src=\"xdruckformat.gif\" "
              "width=\"18\" height=\"12\" border=\"0\"></a></div>");
        Zeile(out, t, "</td>");
    } else {
        Zeile(out, Einzug(art, 1), "<td>&nbsp;</td>");
    }
    TitelzeileEnde(out, !art.Beispiel);
    Absatz(out, art);
}

// Called only when ZeileTagZurueck is on. Record 1 gets an empty cell instead of a back link, and
// the last record (DatensatzID equal to Tage) gets an empty cell instead of the forward link.
void TagzeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                       const Art& art) {
    const int t = Einzug(art, 2);
    TitelzeileAnfang(out, f.Titel2Farbe, !art.Beispiel);
    if (a.DatensatzID >= 2) {
        Zeile(out, t, "<td><a href=\"", Ziel(art, f.Tagespfad, a.HtmlTagZurueck),
              "\" target=\"_self\" title=\"Zur Losung vom Vortag\"><img src=\"", f.PfeilZurueck,
              "\" width=\"10\" height=\"10\" border=\"0\"></a>&nbsp;<font face=\"", f.Schriftliste,
              "\"", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
              "\">&nbsp;Tag zur&uuml;ck</font></td>");
    } else {
        Zeile(out, t, "<td>&nbsp;</td>");
    }
    if (a.DatensatzID < a.Tage) {
        Zeile(out, t, "<td>");
        Zeile(out, t, "<div align=\"right\">");
        // Shared tails of both variants below, which differ only in the order of the face and
        // colour attributes.
        constexpr std::string_view kLink = "\">Tag vor&nbsp;&nbsp;</font><a href=\"";
        constexpr std::string_view kBild =
            "\" target=\"_self\" title=\"Zur Losung vom n&auml;chsten Tag\"><img src=\"";
        const Verweis vor = Ziel(art, f.Tagespfad, a.HtmlTagVor);
        // The sample names the colour before the face.
        if (art.Beispiel)
            Zeile(out, t, "<font", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe, "\" face=\"",
                  f.Schriftliste, kLink, vor, kBild, f.PfeilVor,
                  "\" width=\"10\" height=\"10\" border=\"0\"></a></div>");
        else
            Zeile(out, t, "<font", f.GroesseNormal, " face=\"", f.Schriftliste, "\" color=\"",
                  f.TitelSchriftfarbe, kLink, vor, kBild, f.PfeilVor,
                  "\" width=\"10\" height=\"10\" border=\"0\"></a></div>");
        Zeile(out, t, "</td>");
    } else {
        Zeile(out, t, "<td>&nbsp;</td>");
    }
    TitelzeileEnde(out, !art.Beispiel);
    Absatz(out, art);
}

// The sample nests two font tags and writes no text colour; the day page uses one font tag
// carrying the colour. In both the long date title is HTML-encoded.
void DatumszeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                          const Art& art) {
    Zeile(out, 0, "<tr>");
    if (art.Beispiel)
        Zeile(out, 0, "<td>", f.Text.Auf, "<font face=\"", f.Schriftliste, "\"><font",
              f.GroesseNormal, ">Losung und Lehrtext f&uuml;r ", Kodiert{a.DatumstitelLang},
              "</font></font>", f.Text.Zu, "</td>");
    else
        Zeile(out, 1, "<td>", f.Text.Auf, "<font face=\"", f.Schriftliste, "\" color=\"",
              f.Schriftfarbe, "\"", f.GroesseNormal, ">Losung und Lehrtext f&uuml;r ",
              Kodiert{a.DatumstitelLang}, "</font>", f.Text.Zu, "</td>");
    Zeile(out, 0, "</tr>");
    Absatz(out, art);
}

// Writes a spacer row only if the given style switch is on. The sample splits the row over two
// lines and adds no blank line after it.
void LeerzeileAnhaengen(std::string& out, const Art& art, std::int16_t schalter) {
    if (!Ein(schalter))
        return;
    if (art.Beispiel) {
        Zeile(out, 0, "<tr>");
        Zeile(out, 0, "<td>&nbsp;</td></tr>");
    } else {
        Zeile(out, 0, "<tr><td>&nbsp;</td></tr>");
        Zeile(out, 0, "");
    }
}

// A verse with its reference. The sample writes neither the introduction nor the text colour.
void VersAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art,
                   std::string_view einleitung, std::string_view vers, std::string_view stelle) {
    Zeile(out, 0, "<tr>");
    // The sample puts the verse and its reference in separate font tags and leaves out the
    // introduction.
    if (art.Beispiel) {
        Zeile(out, 0, "<td>", f.Text.Auf);
        Zeile(out, 0, "<p><font face=\"", f.Schriftliste, "\"", f.GroesseNormal, "><b>",
              Kodiert{vers}, "</b><br>");
        Zeile(out, 0, "<font face=\"", f.Schriftliste, "\"", f.GroesseNormal, ">", Kodiert{stelle},
              "</font></font></p>");
        Zeile(out, 0, f.Text.Zu, "</td>");
    } else {
        // Day page layout: the introduction, the verse in bold, a line break, then the reference,
        // each HTML-encoded.
        Zeile(out, 1, "<td>", f.Text.Auf, "<p><font face=\"", f.Schriftliste, "\"", f.GroesseNormal,
              " color=\"", f.Schriftfarbe, "\">");
        Zeile(out, 1, Kodiert{einleitung}, "<b>", Kodiert{vers}, "</b><br>", Kodiert{stelle},
              "</font></p>", f.Text.Zu, "</td>");
    }
    Zeile(out, 0, "</tr>");
}

// Written only when BibLink is on. The links themselves come from BibellinksAnhaengen, which is
// given the style, the translations in art.Haken, the reference, whether the row belongs to the
// Losung, and art.Selbst.
void BibelzeileAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art,
                         std::string_view stelle, bool losungszeile) {
    if (!Ein(f.Stil->BibLink))
        return;
    Zeile(out, 0, "<tr>");
    Zeile(out, 0, "<td bgcolor=\"", f.Titel2Farbe, "\">", f.Bibel.Auf);
    Zeile(out, 0, "<p><font face=\"", f.Schriftliste, "\"", f.GroesseKlein,
          ">Bibeltextanzeige:&nbsp;&nbsp;");
    BibellinksAnhaengen(out, *f.Stil, art.Haken, stelle, losungszeile, art.Selbst);
    Zeile(out, 0, f.Bibel.Zu, "</font></td>");
    Zeile(out, 0, "</tr>");
    // This blank line is written on the sample as well, unlike those written by Absatz.
    Zeile(out, 0, "");
}

// Separator between the footer links.
constexpr std::string_view kTrenner = " &nbsp;&middot;&nbsp; ";

// The information link always appears. The calendar link and the day links appear only when their
// title row is switched off, so that no link is shown twice. The day links use the same bounds as
// TagzeileAnhaengen (back from record 2, forward while below Tage). The start page link leads to
// Selbst on the sample; on the day page it uses the style's address with outer spaces trimmed and
// converted to Windows-1252. The function closes the table, body and html opened by KopfAnhaengen.
void FusszeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                        const Art& art) {
    const Einstellung& e = *f.Stil;
    const int t = Einzug(art, 1);
    Zeile(out, 0, "<tr>");
    Zeile(out, t, "<td>", f.Link.Auf, "<font face=\"", f.Schriftliste, "\"", f.GroesseKlein,
          ">Herrnhuter Losungen<br>");
    Zeile(out, t, "zu den <a href=\"", Ziel(art, f.Tagespfad, "kalender.html#info"),
          "\" target=\"_self\" title=\"Zu den Informationen\">Informationen</a>");
    if (!Ein(e.ZeileKalender))
        Zeile(out, t, kTrenner, "zum <a href=\"", Ziel(art, f.Tagespfad, "kalender.html"),
              "\" target=\"_self\" title=\"Zum Kalender\">Kalender</a>");
    if (!Ein(e.ZeileTagZurueck) && a.DatensatzID > 1)
        Zeile(out, t, kTrenner, "Tag <a href=\"", Ziel(art, f.Tagespfad, a.HtmlTagZurueck),
              "\" target=\"_self\" title=\"Zur Losung vom Vortag\">zur&uuml;ck</a>");
    if (!Ein(e.ZeileTagZurueck) && a.DatensatzID < a.Tage)
        Zeile(out, t, kTrenner, "Tag <a href=\"", Ziel(art, f.Tagespfad, a.HtmlTagVor),
              "\" target=\"_self\" title=\"Zur Losung vom n&auml;chsten Tag\">vor</a>");
    if (Ein(e.StartseiteLink))
        Zeile(out, t, kTrenner, "zur <a href=\"",
              Getippt{art.Beispiel ? art.Selbst : OhneRandLeerzeichen(e.Startseite)},
              "\" target=\"", StartseiteZiel(e.StartseiteFenster),
              "\" title=\"Zur Startseite\">Startseite</a>");
    Zeile(out, t, "</font>", f.Link.Zu, "</td>");
    Zeile(out, 0, "</tr>");
    Zeile(out, 0, "</table>");
    Zeile(out, 0, "</body>");
    Zeile(out, 0, "</html>");
}

// The one composer of the day page and of its preview sample.
void SeiteZusammensetzen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t, const Art& art) {
    const Einstellung& e = *f.Stil;
    // Clearing first lets a caller reuse one string for many days without old content leaking in;
    // the reserve is only a capacity hint.
    out.clear();
    out.reserve(4096);
    KopfAnhaengen(out, f, a, art);
    if (Ein(e.ZeileKalender))
        KalenderzeileAnhaengen(out, f, a, art);
    if (Ein(e.ZeileTagZurueck))
        TagzeileAnhaengen(out, f, a, art);
    DatumszeileAnhaengen(out, f, a, art);
    LeerzeileAnhaengen(out, art, e.LeerVorLosung);
    VersAnhaengen(out, f, art, t.LosungEinleitung, t.Losung, t.LosungStelle);
    // Written on both kinds of page, whereas the gap after the Lehrtext uses Absatz and so appears
    // only on the day page.
    Zeile(out, 0, "");
    BibelzeileAnhaengen(out, f, art, t.LosungStelle, true);
    LeerzeileAnhaengen(out, art, e.LeerVorLehrtext);
    VersAnhaengen(out, f, art, t.LehrtextEinleitung, t.Lehrtext, t.LehrtextStelle);
    Absatz(out, art);
    BibelzeileAnhaengen(out, f, art, t.LehrtextStelle, false);
    LeerzeileAnhaengen(out, art, e.LeerNachLehrtext);
    FusszeileAnhaengen(out, f, a, art);
}

} // namespace

// The day page takes its linked translations from the style's own choice; Beispiel stays false and
// Selbst stays empty.
void TagesseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t) {
    Art art;
    art.Haken = GewaehlteUebersetzungen(*f.Stil);
    SeiteZusammensetzen(out, f, a, t, art);
}

std::string TagesseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t) {
    std::string out;
    TagesseiteErstellen(out, f, a, t);
    return out;
}

// The preview passes its own translations and its own file name, so the sample does not depend on
// the style's choice of translations.
std::string BeispielTagesseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                        const Tagestext& t, const Uebersetzungshaken& haken,
                                        std::string_view selbst) {
    std::string out;
    SeiteZusammensetzen(out, f, a, t, Art{true, selbst, haken});
    return out;
}

// Writes a self-contained page: always indented, a white background, black text, the long date
// title and both verses encoded exactly as on the day page, with no navigation and no Bible rows.
void DruckseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t) {
    out.clear();
    out.reserve(1024);
    Zeile(out, 0, "<html>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<head>");
    Zeile(out, 1, kContentType);
    Zeile(out, 1, "<title>Losung vom ", a.DatumstitelKurz, " - Druckformat</title>");
    StilblockAnhaengen(out, f.Rollbalkenstil);
    Zeile(out, 0, "</head>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<body bgcolor=\"#ffffff\">");
    Zeile(out, 1, "<font face=\"", f.Schriftliste, "\"", f.GroesseNormal, " color=\"black\">");
    Zeile(out, 1, "<p><br></p>");
    Zeile(out, 1, "<p>Losung und Lehrtext f&uuml;r ", Kodiert{a.DatumstitelLang}, "</p>");
    Zeile(out, 1, "<p><br></p>");
    Zeile(out, 1, "<p>", Kodiert{t.LosungEinleitung}, "<b>", Kodiert{t.Losung}, "</b><br>",
          Kodiert{t.LosungStelle}, "</p>");
    Zeile(out, 1, "<p>", Kodiert{t.LehrtextEinleitung}, "<b>", Kodiert{t.Lehrtext}, "</b><br>",
          Kodiert{t.LehrtextStelle}, "</p>");
    Zeile(out, 1, "<p></p>");
    Zeile(out, 1, "</font>");
    Zeile(out, 0, "</body>");
    Zeile(out, 0, "");
    Zeile(out, 0, "</html>");
}

std::string DruckseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t) {
    std::string out;
    DruckseiteErstellen(out, f, a, t);
    return out;
}

} // namespace tf

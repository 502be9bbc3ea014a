/*
 * Writes the calendar page of a year and the short sample calendar of the preview, both from one
 * composer. KalenderZusammensetzen runs the parts in page order: the head and the opening of the
 * layout table, the title rows, the month index, one block per month, the information section and
 * the closing tags. The table that KopfAnhaengen opens is closed only there. An Art value carries
 * every difference between the sample and a real calendar, and each part checks Art::Beispiel
 * where it matters. All parts append to one string and read their styled pieces from a
 * Seitenfragmente.
 */
#include "core/generator/kalender.h"

#include "core/base/datum.h"
#include "core/generator/genehmigung.h"
#include "core/generator/seite_schreiben.h"
#include "core/generator/zeilen.h"

namespace tf {
namespace {

using namespace zeilen;

// What tells the sample calendar from the calendar of a generated year.
struct Art {
    // The sample has no day pages, so all its links stay on the page.
    bool Beispiel = false;
    // Jahr and Heutelink are views, so the texts behind them must live until composing ends.
    std::string_view Jahr;
    // A year above 365 days gets a 29 February.
    int Tage = 365;
    std::string_view Heutelink; // Windows-1252
    // The number of month blocks written; the sample writes 2.
    int Monate = 12;
};

std::string_view Fuellinhalt(const Einstellung& e) {
    // The content of the filler cells. With the small font style, the blank is wrapped in a
    // smaller font.
    return e.SchriftGross != 0 ? "&nbsp;" : "<font size=\"-1\">&nbsp;</font>";
}

// Heading row of a month or of an information section (M1 to M4).
void KopfzeileAnhaengen(std::string& out, const Seitenfragmente& f, std::string_view text,
                        bool bildOhneAnfuehrung) {
    Zeile(out, 3, "<tr>");
    // With bildOhneAnfuehrung the src value is written without quotes. The month headings pass
    // false; the information headings of publisher and maker pass true.
    if (bildOhneAnfuehrung)
        Zeile(out, 4, "<td width=\"16\" bgcolor=\"", f.Titel2Farbe,
              "\"><a href=\"#top\" title=\"Zum Seitenanfang\"><img src=", f.PfeilOben,
              " width=\"14\" height=\"10\" border=\"0\"></a></td>");
    else
        Zeile(out, 4, "<td width=\"16\" bgcolor=\"", f.Titel2Farbe,
              "\"><a href=\"#top\" title=\"Zum Seitenanfang\"><img src=\"", f.PfeilOben,
              "\" width=\"14\" height=\"10\" border=\"0\"></a></td>");
    Zeile(out, 4, "<td bgcolor=\"", f.Titel2Farbe, "\"><font face=\"", f.Schriftliste, "\"",
          f.GroesseNormal, " color=\"", f.TitelSchriftfarbe, "\">", text, "</font></td>");
    Zeile(out, 3, "</tr>");
}

void ZelleOeffnen(std::string& out) {
    // Opens a row with the empty 16-pixel arrow column. The caller writes the text cell and closes
    // the row with "</tr>".
    Zeile(out, 3, "<tr>");
    Zeile(out, 4, "<td width=\"16\"></td>");
}

void AbstandszeileAnhaengen(std::string& out) {
    Zeile(out, 3, "<tr>");
    Zeile(out, 4, "<td width=\"16\"></td>");
    Zeile(out, 4, "<td>&nbsp;</td>");
    Zeile(out, 3, "</tr>");
}

void KopfAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art) {
    Zeile(out, 0, "<html>");
    Zeile(out, 0, "");
    Zeile(out, 1, "<head>");
    Zeile(out, 2, "<meta name=\"robots\" content=\"index\">");
    // The sample leaves out the keywords, the author and the frameset script.
    if (!art.Beispiel)
        Zeile(out, 2,
              "<meta name=\"keywords\" content=\"Losung, Herrnhuter-Losung, Tageslosung, "
              "Losungskalender\">");
    Zeile(out, 2, kContentType);
    Zeile(out, 2, "<title>Losungskalender ", art.Jahr, "</title>");
    if (art.Beispiel) {
        Zeile(out, 2,
              "<meta name=\"description\" content=\"&Uuml;bersichtskalender zu den "
              "Herrnhuter Losungen ",
              art.Jahr, "\">");
    } else {
        Zeile(out, 2, kAutor);
        Zeile(out, 2,
              "<meta name=\"description\" content=\"&Uuml;bersichtskalender zu den "
              "Herrnhuter Losungen ",
              art.Jahr, "\" > ");
    }
    StilblockAnhaengen(out, f.Rollbalkenstil);
    Zeile(out, 1, "</head>");
    Zeile(out, 0, "");
    Zeile(out, 1, f.BodyTag);
    if (!art.Beispiel) {
        Zeile(out, 0, "");
        Zeile(out, 0, "");
        // Ein requires the value 1, so any other nonzero value adds no script tag.
        if (Ein(f.Stil->FramesetNachladen)) {
            Zeile(out, 1, kFramesetSkript);
            Zeile(out, 0, "");
        }
    }
    Zeile(out, 2, "<a name=\"top\"></a>");
    // This table stays open until KalenderZusammensetzen closes it after the information section.
    Zeile(out, 2, "<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");
}

void TitelzeilenAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art) {
    const Einstellung& e = *f.Stil;
    const std::string_view fuell = Fuellinhalt(e);
    if (Ein(e.KalZeile1)) {
        Zeile(out, 3, "<tr>");
        Zeile(out, 4, "<td width=\"16\" bgcolor=\"", f.Titel1Farbe, "\">", fuell, "</td>");
        // In the sample, the Infos link points at anchor "3". MonatAnhaengen writes that anchor at
        // the end of February, the sample's last month, just before the information rows.
        Zeile(out, 4, "<td bgcolor=\"", f.Titel1Farbe, "\"><font face=\"", f.Schriftliste, "\"",
              f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
              "\"><b>Herrnhuter Losungen&nbsp;&nbsp;</b> (weitere <a href=\"",
              art.Beispiel ? "#3" : "#info",
              "\" title=\"Zu den Informationen\">Infos</a> s.u.)</font></td>");
        Zeile(out, 3, "</tr>");
    }
    if (Ein(e.KalZeile2)) {
        Zeile(out, 3, "<tr>");
        Zeile(out, 4, "<td width=\"16\" bgcolor=\"", f.Titel2Farbe, "\">", fuell, "</td>");
        Zeile(out, 4, "<td bgcolor=\"", f.Titel2Farbe, "\"><font size=\"-3\">&nbsp;</font></td>");
        Zeile(out, 3, "</tr>");
    }
    // The spacer row follows only when at least one title row was written.
    if (Ein(e.KalZeile1) || Ein(e.KalZeile2)) {
        Zeile(out, 3, "<tr>");
        if (art.Beispiel) {
            Zeile(out, 4, "<td width=\"16\"></td>");
            Zeile(out, 4, "<td><font size=\"-3\">&nbsp;</font></td>");
        } else {
            Zeile(out, 4, "<td width=\"16\">&nbsp;</td>");
            Zeile(out, 4, "<td><font size=\"-1\">&nbsp;</font></td>");
        }
        Zeile(out, 3, "</tr>");
    }
}

void KalenderzeileAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art) {
    Zeile(out, 3, "<tr>");
    Zeile(out, 4, art.Beispiel ? "<td width=\"16\"></td>" : "<td width=\"16\">&nbsp;</td>");
    // The sample's today link stays on the page; the real one follows Heutelink in the same
    // window.
    if (art.Beispiel)
        Zeile(out, 4, "<td><font face=\"", f.Schriftliste, "\"", f.GroesseNormal, "><b>Kalender ",
              art.Jahr,
              "</b>&nbsp;&nbsp;&nbsp;zur Losung von <a href=\"#top\" title=\"Zur "
              "Tageslosung von heute\">heute</a></font></td>");
    else
        Zeile(out, 4, "<td><font face=\"", f.Schriftliste, "\"", f.GroesseNormal, "><b>Kalender ",
              art.Jahr, "</b>&nbsp;&nbsp;&nbsp;zur Losung von <a href=\"", art.Heutelink,
              "\" target=\"_self\" title=\"Zur Tageslosung von heute\">heute</a></font></td>");
    Zeile(out, 3, "</tr>");

    Zeile(out, 3, "<tr>");
    Zeile(out, 4, "<td width=\"16\"></td>");
    std::string monate;
    // Writes one link per month to the anchor of that month's number, e.g. "[M&auml;rz]" to "#3".
    // The anchor "1" that closes this cell stands right before January's heading.
    for (int m = 1; m <= 12; ++m) {
        monate += m > 1 ? " <a href=\"#" : "<a href=\"#";
        monate += std::to_string(m);
        monate += "\">[";
        HtmlKodierenAnhaengen(monate, MonatName(m));
        monate += "]</a>";
    }
    Zeile(out, 4, "<td><font face=\"", f.Schriftliste, "\"", f.GroesseKlein, ">", monate,
          "<br>&nbsp;<a name=\"1\"></a></font></td>");
    Zeile(out, 3, "</tr>");
}

void MonatAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art, int m) {
    KopfzeileAnhaengen(out, f, HtmlKodieren(MonatName(m)), false);
    ZelleOeffnen(out);
    Zeile(out, 4, "<td><font face=\"", f.Schriftliste, "\"", f.GroesseKlein, ">");

    // A year of 366 days has its 29 February.
    const int tage = MonatsTage(m, art.Tage > 365 && !art.Beispiel);
    // Day links lead to Tagespfad plus the day page name MMDD.html. So 5 March with an empty
    // Tagespfad leads to "0305.html" in the same folder.
    for (int d = 1; d <= tage; ++d) {
        // In January, days 1 to 14 are followed by a space and all other days are not.
        const std::string_view ende = (m == 1 && d <= 14) ? "]</a> " : "]</a>";
        if (art.Beispiel)
            Zeile(out, 0, "<a href=\"#top\" title=\"Zum Losungstext\">[", ZweiStellen{d}, ende);
        else
            Zeile(out, 0, "<a href=\"", f.Tagespfad, ZweiStellen{m}, ZweiStellen{d},
                  ".html\" target=\"_self\" title=\"Zum Losungstext\">[", ZweiStellen{d}, ende);
    }
    // Each month ends with the anchor of the next one, so "#m" lands just before the heading of
    // month m. December has no next month to mark.
    if (m < 12)
        Zeile(out, 6, "<br>&nbsp;<a name=\"", Zahl{m + 1}, "\"></a></font></td>");
    else
        Zeile(out, 6, "<br>&nbsp;</font></td>");
    Zeile(out, 0, "");
    Zeile(out, 3, "</tr>");
}

// A link of the information block: in the sample it stays inside the page.
void VerweisAnhaengen(std::string& out, const Art& art, std::string_view adresse,
                      std::string_view titel, std::string_view text) {
    // titel and text are appended as given, without encoding, so callers pass page text. In the
    // sample no target is written and the link goes to #top.
    out += "<a href=\"";
    if (art.Beispiel) {
        out += "#top";
    } else {
        out += adresse;
        out += "\" target=\"_blank";
    }
    out += "\" title=\"";
    out += titel;
    out += "\">";
    out += text;
    out += "</a>";
}

// Opens an information cell whose text continues on the same line.
void InfotextzelleOeffnen(std::string& out, const Seitenfragmente& f) {
    // The font tag is left open: the caller closes it with ">" and continues the text on the same
    // line.
    out += "\t\t\t\t<td><font face=\"";
    out += f.Schriftliste;
    out += '"';
    out += f.GroesseNormal;
}

void InformationenAnhaengen(std::string& out, const Seitenfragmente& f, const Art& art,
                            const Adressen& adr) {
    const std::string_view fuell = Fuellinhalt(*f.Stil);
    Zeile(out, 3, "<tr>");
    // In the real calendar, the anchor "info" is the target of the title row's Infos link.
    Zeile(out, 4, "<td width=\"16\">&nbsp;<a name=\"info\"></a></td>");
    Zeile(out, 4, "<td>&nbsp;</td>");
    Zeile(out, 3, "</tr>");
    Zeile(out, 3, "<tr>");
    Zeile(out, 4, "<td bgcolor=\"", f.Titel1Farbe, "\" colspan=\"2\"><font face=\"", f.Schriftliste,
          "\"", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
          "\"><b>Informationen zu dieser Tagesfunkeausgabe</b></font></td>");
    Zeile(out, 3, "</tr>");

    KopfzeileAnhaengen(out, f, "Hinweise zur Benutzung", false);
    ZelleOeffnen(out);
    Zeile(out, 4, "<td><font face=\"", f.Schriftliste, "\"", f.GroesseNormal,
          ">Durch Mausklick auf einen Monatstag wird die Losung und der Lehrtext zu diesem Tag "
          "angezeigt.  Von jeder Losungstextseite aus k&ouml;nnen Sie sich tageweise vor- und "
          "zur&uuml;ckbewegen und diese Kalenderseite anzeigen.</font></td>");
    Zeile(out, 3, "</tr>");
    AbstandszeileAnhaengen(out);

    // Permission note of the watchword publisher; it must stay visible.
    KopfzeileAnhaengen(out, f, "Zur Losungsausgabe", true);
    ZelleOeffnen(out);
    InfotextzelleOeffnen(out, f);
    out += '>';
    // The note's fixed parts are UTF-8 and go through HtmlKodierenAnhaengen, so "ü" becomes
    // "&uuml;". The publisher's host name is the link text between them.
    HtmlKodierenAnhaengen(out, kGenehmigungAnfang);
    VerweisAnhaengen(out, art, adr.HerausgeberSeite, "Zur Herrnhuter Losungs-Seite",
                     adr.HerausgeberHost);
    HtmlKodierenAnhaengen(out, kGenehmigungEnde);
    out += ' ';
    // The text line is ended by hand because it was written piece by piece rather than through
    // Zeile.
    out += kCrLf;
    Zeile(out, 0, "</font></td>");
    Zeile(out, 3, "</tr>");
    AbstandszeileAnhaengen(out);

    // The maker's note.
    KopfzeileAnhaengen(out, f, "Freeware-Programme", true);
    ZelleOeffnen(out);
    InfotextzelleOeffnen(out, f);
    out += ">Auf der Internetseite von ";
    out += adr.HerstellerName;
    out += " finden Sie ein ";
    VerweisAnhaengen(out, art, adr.ProgrammSeite, adr.ProgrammTitel, "Programm");
    out += ", mit dem Sie ohne Programmierkenntnisse automatisch eine eigene, farblich "
           "angepasste Version dieser <b>Tagesfunke</b>-Ausgabe erstellen k&ouml;nnen. Die so "
           "erstellte Ausgabe d&uuml;rfen Sie auf Ihrer eigenen Homepage verwenden.";
    out += kCrLf;
    Zeile(out, 0, "<br><br>");
    out += "Auf der ";
    {
        std::string titel = "Zur Internetseite von ";
        titel += adr.HerstellerName;
        std::string text = "Internetseite von ";
        text += adr.HerstellerName;
        // Title and text are built first because VerweisAnhaengen takes finished texts.
        VerweisAnhaengen(out, art, adr.HerstellerSeite, titel, text);
    }
    out += " finden Sie au&szlig;erdem <b>weitere kostenlose Programme</b> sowie "
           "<b>fertige Seiten</b>, die Sie <b>per Hyperlink</b> auf Ihrer eigenen Homepage "
           "anzeigen k&ouml;nnen.";
    out += kCrLf;
    Zeile(out, 0, "</font></td>");
    Zeile(out, 3, "</tr>");
    AbstandszeileAnhaengen(out);

    // A closing bar in the second title colour, with filler in both cells.
    Zeile(out, 3, "<tr>");
    Zeile(out, 4, "<td width=\"16\" bgcolor=\"", f.Titel2Farbe, "\">", fuell, "</td>");
    Zeile(out, 4, "<td bgcolor=\"", f.Titel2Farbe, "\">", fuell, "</td>");
    Zeile(out, 3, "</tr>");
}

std::string KalenderZusammensetzen(const Seitenfragmente& f, const Art& art, const Adressen& adr) {
    std::string out;
    // Reserves room for the fixed text plus one Tagespfad per day link, up to 366; longer output
    // only makes the string grow.
    out.reserve(40000 + 366 * f.Tagespfad.size());
    KopfAnhaengen(out, f, art);
    TitelzeilenAnhaengen(out, f, art);
    KalenderzeileAnhaengen(out, f, art);
    for (int m = 1; m <= art.Monate; ++m)
        MonatAnhaengen(out, f, art, m);
    // The sample adds an empty row before the information section.
    if (art.Beispiel) {
        Zeile(out, 3, "<tr>");
        Zeile(out, 4, "<td width=\"16\">&nbsp;</td>");
        Zeile(out, 4, "<td></td>");
        Zeile(out, 3, "</tr>");
    }
    InformationenAnhaengen(out, f, art, adr);
    Zeile(out, 2, "</table>");
    Zeile(out, 2, "<p></p>");
    Zeile(out, 1, "</body>");
    Zeile(out, 0, "");
    Zeile(out, 0, "</html>");
    Zeile(out, 0, "");
    return out;
}

} // namespace

std::string KalenderSeiteErstellen(const Seitenfragmente& f, std::string_view jahr, int tage,
                                   std::string_view pfadangabe, const Adressen& adressen) {
    std::string heute;
    // heute.html lives in the Datenordner itself, one level above the year folder. Without a path,
    // the link therefore climbs one folder as "../heute.html"; with a path it is pfadangabe +
    // "heute.html", encoded for an attribute.
    if (pfadangabe.empty()) {
        heute = "../heute.html";
    } else {
        Cp1252Anhaengen(heute, pfadangabe);
        heute += "heute.html";
    }
    Art art;
    art.Jahr = jahr;
    art.Tage = tage;
    // heute must outlive the composition, because Heutelink only views it.
    art.Heutelink = heute;
    return KalenderZusammensetzen(f, art, adressen);
}

Dateiergebnis hKalenderZumJahrErstellen(const Seitenfragmente& f, std::string_view jahr, int tage,
                                        const std::filesystem::path& pfadDatei,
                                        std::string_view pfadangabe) {
    // The page is built fully in memory and passed to SeiteSchreiben, whose result is returned
    // unchanged.
    return SeiteSchreiben(pfadDatei, KalenderSeiteErstellen(f, jahr, tage, pfadangabe));
}

std::string BeispielKalenderSeiteErstellen(const Seitenfragmente& f, const Adressen& adressen) {
    Art art;
    art.Beispiel = true;
    // The sample shows a fixed year label and two months; Tage stays at 365.
    art.Jahr = "2002";
    art.Monate = 2;
    return KalenderZusammensetzen(f, art, adressen);
}

} // namespace tf

#include "core/generator/tagesseite.h"

#include "core/data/zeichensatz.h"
#include "core/generator/bibellinks.h"
#include "core/generator/zeilen.h"

namespace tf {
namespace {

using namespace zeilen;

void KopfAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a) {
    const Einstellung& e = *f.Stil;
    Zeile(out, 0, "<html>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<head>");
    Zeile(out, 1, kContentType);
    Zeile(out, 1, kAutor);
    Zeile(out, 1,
          "<meta name=\"keywords\" content=\"Losung, Tageslosung, Herrnhut, Bibel, Bibeltext\">");
    Zeile(out, 1, "<meta name=\"description\" content=\"Losung und Lehrtext vom ",
          a.DatumstitelKurz, " der Br&uuml;dergemeine Herrnhut\">");
    Zeile(out, 1, "<title>Losung vom ", a.DatumstitelKurz, "</title>");
    Zeile(out, 0, "");
    if (Ein(e.Druckformat)) {
        Zeile(out, 1, "<script language=\"JavaScript\">");
        Zeile(out, 1, "<!--");
        Zeile(out, 2, "function druckformat()");
        Zeile(out, 2, "{");
        Zeile(out, 2, "window.open(\"", f.TagespfadSkript, "d", a.HtmlDateiName, "\", \"_self\");");
        Zeile(out, 2, "}");
        Zeile(out, 1, "//-->");
        Zeile(out, 1, "</script>");
    }
    StilblockAnhaengen(out, f.Rollbalkenstil);
    Zeile(out, 0, "</head>");
    Zeile(out, 0, "");
    Zeile(out, 0, f.BodyTag);
    if (Ein(e.FramesetNachladen)) {
        Zeile(out, 1, kFramesetSkript);
        Zeile(out, 0, "");
    }
    Zeile(out, 0, "<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");
}

void KalenderzeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a) {
    TitelzeileAnfang(out, f.Titel1Farbe, true);
    Zeile(out, 2, "<td><a href=\"", f.Tagespfad,
          "kalender.html\" target=\"_self\" title=\"Zum Kalender ", a.Jahr, "\"><img src=\"",
          f.PfeilOben, "\" width=\"14\" height=\"10\" border=\"0\"></a><font face=\"",
          f.Schriftliste, "\"", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
          "\">&nbsp;Zum Kalender</font></td>");
    if (Ein(f.Stil->Druckformat)) {
        Zeile(out, 2, "<td>");
        Zeile(out, 2, "<div align=\"right\">");
        Zeile(out, 2,
              "<a  href=\"javascript:druckformat()\" title=\"Texte im Druckformat anzeigen\">"
              "<img src=\"xdruckformat.gif\" width=\"18\" height=\"12\" border=\"0\"></a></div>");
        Zeile(out, 2, "</td>");
    } else {
        Zeile(out, 1, "<td>&nbsp;</td>");
    }
    TitelzeileEnde(out, true);
    Zeile(out, 0, "");
}

void TagzeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a) {
    TitelzeileAnfang(out, f.Titel2Farbe, true);
    if (a.DatensatzID >= 2) {
        Zeile(out, 2, "<td><a href=\"", f.Tagespfad, a.HtmlTagZurueck,
              "\" target=\"_self\" title=\"Zur Losung vom Vortag\"><img src=\"", f.PfeilZurueck,
              "\" width=\"10\" height=\"10\" border=\"0\"></a>&nbsp;<font face=\"", f.Schriftliste,
              "\"", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
              "\">&nbsp;Tag zur&uuml;ck</font></td>");
    } else {
        Zeile(out, 2, "<td>&nbsp;</td>");
    }
    if (a.DatensatzID < a.Tage) {
        Zeile(out, 2, "<td>");
        Zeile(out, 2, "<div align=\"right\">");
        Zeile(out, 2, "<font", f.GroesseNormal, " face=\"", f.Schriftliste, "\" color=\"",
              f.TitelSchriftfarbe, "\">Tag vor&nbsp;&nbsp;</font><a href=\"", f.Tagespfad,
              a.HtmlTagVor,
              "\" target=\"_self\" title=\"Zur Losung vom n&auml;chsten Tag\"><img src=\"",
              f.PfeilVor, "\" width=\"10\" height=\"10\" border=\"0\"></a></div>");
        Zeile(out, 2, "</td>");
    } else {
        Zeile(out, 2, "<td>&nbsp;</td>");
    }
    TitelzeileEnde(out, true);
    Zeile(out, 0, "");
}

void LeerzeileAnhaengen(std::string& out, std::int16_t schalter) {
    if (!Ein(schalter))
        return;
    Zeile(out, 0, "<tr><td>&nbsp;</td></tr>");
    Zeile(out, 0, "");
}

void VersAnhaengen(std::string& out, const Seitenfragmente& f, std::string_view einleitung,
                   std::string_view vers, std::string_view stelle) {
    Zeile(out, 0, "<tr>");
    Zeile(out, 1, "<td>", f.Text.Auf, "<p><font face=\"", f.Schriftliste, "\"", f.GroesseNormal,
          " color=\"", f.Schriftfarbe, "\">");
    Zeile(out, 1, Kodiert{einleitung}, "<b>", Kodiert{vers}, "</b><br>", Kodiert{stelle},
          "</font></p>", f.Text.Zu, "</td>");
    Zeile(out, 0, "</tr>");
    Zeile(out, 0, "");
}

void BibelzeileAnhaengen(std::string& out, const Seitenfragmente& f, std::string_view stelle,
                         bool losungszeile) {
    if (!Ein(f.Stil->BibLink))
        return;
    BibelzeileAnfang(out, f);
    BibellinksAnhaengen(out, *f.Stil, stelle, losungszeile);
    BibelzeileEnde(out, f);
}

constexpr std::string_view kTrenner = " &nbsp;&middot;&nbsp; ";

void FusszeileAnhaengen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a) {
    const Einstellung& e = *f.Stil;
    Zeile(out, 0, "<tr>");
    Zeile(out, 1, "<td>", f.Link.Auf, "<font face=\"", f.Schriftliste, "\"", f.GroesseKlein,
          ">Herrnhuter Losungen<br>");
    Zeile(out, 1, "zu den <a href=\"", f.Tagespfad,
          "kalender.html#info\" target=\"_self\" title=\"Zu den Informationen\">Informationen</a>");
    if (!Ein(e.ZeileKalender))
        Zeile(out, 1, kTrenner, "zum <a href=\"", f.Tagespfad,
              "kalender.html\" target=\"_self\" title=\"Zum Kalender\">Kalender</a>");
    if (!Ein(e.ZeileTagZurueck) && a.DatensatzID > 1)
        Zeile(out, 1, kTrenner, "Tag <a href=\"", f.Tagespfad, a.HtmlTagZurueck,
              "\" target=\"_self\" title=\"Zur Losung vom Vortag\">zur&uuml;ck</a>");
    if (!Ein(e.ZeileTagZurueck) && a.DatensatzID < a.Tage)
        Zeile(out, 1, kTrenner, "Tag <a href=\"", f.Tagespfad, a.HtmlTagVor,
              "\" target=\"_self\" title=\"Zur Losung vom n&auml;chsten Tag\">vor</a>");
    if (Ein(e.StartseiteLink)) {
        Zeile(out, 1, kTrenner, "zur <a href=\"", Getippt{OhneRandLeerzeichen(e.Startseite)},
              "\" target=\"", StartseiteZiel(e.StartseiteFenster),
              "\" title=\"Zur Startseite\">Startseite</a>");
    }
    Zeile(out, 1, "</font>", f.Link.Zu, "</td>");
    Zeile(out, 0, "</tr>");
    Zeile(out, 0, "</table>");
    Zeile(out, 0, "</body>");
    Zeile(out, 0, "</html>");
}

} // namespace

void TagesseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t) {
    const Einstellung& e = *f.Stil;
    out.clear();
    out.reserve(4096);
    KopfAnhaengen(out, f, a);
    if (Ein(e.ZeileKalender))
        KalenderzeileAnhaengen(out, f, a);
    if (Ein(e.ZeileTagZurueck))
        TagzeileAnhaengen(out, f, a);

    Zeile(out, 0, "<tr>");
    Zeile(out, 1, "<td>", f.Text.Auf, "<font face=\"", f.Schriftliste, "\" color=\"",
          f.Schriftfarbe, "\"", f.GroesseNormal, ">Losung und Lehrtext f&uuml;r ",
          Kodiert{a.DatumstitelLang}, "</font>", f.Text.Zu, "</td>");
    Zeile(out, 0, "</tr>");
    Zeile(out, 0, "");

    LeerzeileAnhaengen(out, e.LeerVorLosung);
    VersAnhaengen(out, f, t.LosungEinleitung, t.Losung, t.LosungStelle);
    BibelzeileAnhaengen(out, f, t.LosungStelle, true);
    LeerzeileAnhaengen(out, e.LeerVorLehrtext);
    VersAnhaengen(out, f, t.LehrtextEinleitung, t.Lehrtext, t.LehrtextStelle);
    BibelzeileAnhaengen(out, f, t.LehrtextStelle, false);
    LeerzeileAnhaengen(out, e.LeerNachLehrtext);
    FusszeileAnhaengen(out, f, a);
}

std::string TagesseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t) {
    std::string out;
    TagesseiteErstellen(out, f, a, t);
    return out;
}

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

#include "core/preview/beispiele.h"

#include "core/generator/fragmente.h"
#include "core/generator/kalender.h"
#include "core/generator/seite_schreiben.h"
#include "core/generator/zeilen.h"

namespace tf {
namespace {

using namespace zeilen;

constexpr std::string_view kTrenner = " &nbsp;&middot;&nbsp; ";

void LeerzeileAnhaengen(std::string& out, std::int16_t schalter) {
    if (!Ein(schalter))
        return;
    Zeile(out, 0, "<tr>");
    Zeile(out, 0, "<td>&nbsp;</td></tr>");
}

void VersAnhaengen(std::string& out, const Seitenfragmente& f, std::string_view vers,
                   std::string_view stelle) {
    Zeile(out, 0, "<tr>");
    Zeile(out, 0, "<td>", f.Text.Auf);
    Zeile(out, 0, "<p><font face=\"", f.Schriftliste, "\"", f.GroesseNormal, "><b>", Kodiert{vers},
          "</b><br>");
    Zeile(out, 0, "<font face=\"", f.Schriftliste, "\"", f.GroesseNormal, ">", Kodiert{stelle},
          "</font></font></p>");
    Zeile(out, 0, f.Text.Zu, "</td>");
    Zeile(out, 0, "</tr>");
}

void BibelzeileAnhaengen(std::string& out, const Seitenfragmente& f,
                         const Uebersetzungshaken& haken, bool losungszeile) {
    if (!Ein(f.Stil->BibLink))
        return;
    BibelzeileAnfang(out, f);
    for (int i = 0; i < BibeluebersetzungenAnzahl; ++i) {
        if (!UebersetzungVerlinkt(i, haken, losungszeile))
            continue;
        Zeile(out, 0,
              "<a href=\"temp.html\" target=\"_self\" title=\"Zum Bibeltext in dieser "
              "&Uuml;bersetzung\">",
              Kodiert{Bibeluebersetzungen()[static_cast<std::size_t>(i)].Linktext}, "</a>&nbsp;");
    }
    BibelzeileEnde(out, f);
}

} // namespace

std::string BeispielLosungSeiteErstellen(const Einstellung& e, const Uebersetzungshaken& haken) {
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "", "2002");
    std::string out;
    out.reserve(4096);
    Zeile(out, 0, "<html>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<head>");
    Zeile(out, 0, kContentType);
    Zeile(out, 0, "<title>Losung vom 02.01.2002</title>");
    StilblockAnhaengen(out, f.Rollbalkenstil);
    Zeile(out, 0, "</head>");
    Zeile(out, 0, "");
    Zeile(out, 0, f.BodyTag);
    Zeile(out, 0, "<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");

    if (Ein(e.ZeileKalender)) {
        TitelzeileAnfang(out, f.Titel1Farbe, false);
        Zeile(out, 0,
              "<td><a href=\"temp.html\" target=\"_self\" title=\"Zum Kalender 2002\"><img src=\"",
              f.PfeilOben, "\" width=\"14\" height=\"10\" border=\"0\"></a><font face=\"",
              f.Schriftliste, "\"", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
              "\">&nbsp;Zum Kalender</font></td>");
        if (Ein(e.Druckformat)) {
            Zeile(out, 0, "<td>");
            Zeile(out, 0, "<div align=\"right\">");
            Zeile(out, 0,
                  "<a  href=\"temp.html\" title=\"Texte im Druckformat anzeigen\"><img "
                  "src=\"xdruckformat.gif\" width=\"18\" height=\"12\" border=\"0\"></a></div>");
            Zeile(out, 0, "</td>");
        } else {
            Zeile(out, 0, "<td>&nbsp;</td>");
        }
        TitelzeileEnde(out, false);
    }
    if (Ein(e.ZeileTagZurueck)) {
        TitelzeileAnfang(out, f.Titel2Farbe, false);
        Zeile(out, 0,
              "<td><a href=\"temp.html\" target=\"_self\" title=\"Zur Losung vom Vortag\"><img "
              "src=\"",
              f.PfeilZurueck, "\" width=\"10\" height=\"10\" border=\"0\"></a>&nbsp;<font face=\"",
              f.Schriftliste, "\"", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe,
              "\">&nbsp;Tag zur&uuml;ck</font></td>");
        Zeile(out, 0, "<td>");
        Zeile(out, 0, "<div align=\"right\">");
        Zeile(out, 0, "<font", f.GroesseNormal, " color=\"", f.TitelSchriftfarbe, "\" face=\"",
              f.Schriftliste,
              "\">Tag vor&nbsp;&nbsp;</font><a href=\"temp.html\" target=\"_self\" "
              "title=\"Zur Losung vom n&auml;chsten Tag\"><img src=\"",
              f.PfeilVor, "\" width=\"10\" height=\"10\" border=\"0\"></a></div>");
        Zeile(out, 0, "</td>");
        TitelzeileEnde(out, false);
    }

    Zeile(out, 0, "<tr>");
    Zeile(out, 0, "<td>", f.Text.Auf, "<font face=\"", f.Schriftliste, "\"><font", f.GroesseNormal,
          ">Losung und Lehrtext f&uuml;r ", Kodiert{"Mittwoch, 2.Januar 2002"}, "</font></font>",
          f.Text.Zu, "</td>");
    Zeile(out, 0, "</tr>");

    LeerzeileAnhaengen(out, e.LeerVorLosung);
    VersAnhaengen(out, f, kBeispielLosung, kBeispielLosungStelle);
    Zeile(out, 0, "");
    BibelzeileAnhaengen(out, f, haken, true);
    LeerzeileAnhaengen(out, e.LeerVorLehrtext);
    VersAnhaengen(out, f, kBeispielLehrtext, kBeispielLehrtextStelle);
    BibelzeileAnhaengen(out, f, haken, false);
    LeerzeileAnhaengen(out, e.LeerNachLehrtext);

    Zeile(out, 0, "<tr>");
    Zeile(out, 0, "<td>", f.Link.Auf, "<font face=\"", f.Schriftliste, "\"", f.GroesseKlein,
          ">Herrnhuter Losungen<br>");
    Zeile(out, 0,
          "zu den <a href=\"temp.html\" target=\"_self\" title=\"Zu den Informationen\">"
          "Informationen</a>");
    if (!Ein(e.ZeileKalender))
        Zeile(out, 0, kTrenner,
              "zum <a href=\"temp.html\" target=\"_self\" title=\"Zum Kalender\">"
              "Kalender</a>");
    if (!Ein(e.ZeileTagZurueck)) {
        Zeile(out, 0, kTrenner,
              "Tag <a href=\"temp.html\" target=\"_self\" title=\"Zur Losung vom "
              "Vortag\">zur&uuml;ck</a>");
        Zeile(out, 0, kTrenner,
              "Tag <a href=\"temp.html\" target=\"_self\" title=\"Zur Losung vom "
              "n&auml;chsten Tag\">vor</a>");
    }
    if (Ein(e.StartseiteLink))
        Zeile(out, 0, kTrenner, "zur <a href=\"temp.html\" target=\"",
              StartseiteZiel(e.StartseiteFenster), "\" title=\"Zur Startseite\">Startseite</a>");
    Zeile(out, 0, "</font>", f.Link.Zu, "</td>");
    Zeile(out, 0, "</tr>");
    Zeile(out, 0, "</table>");
    Zeile(out, 0, "</body>");
    Zeile(out, 0, "</html>");
    return out;
}

std::string BeispielLosungSeiteErstellen(const Einstellung& e) {
    return BeispielLosungSeiteErstellen(e, GewaehlteUebersetzungen(e));
}

std::string BeispielKalenderSeiteErstellen(const Einstellung& e) {
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "", "2002");
    return BeispielKalenderSeiteErstellen(f);
}

bool hBeispielLosungAktualisieren(const std::filesystem::path& systemordner, const Einstellung& e,
                                  const Uebersetzungshaken& haken) {
    return SeiteSchreiben(systemordner / kBeispielLosungDatei,
                          BeispielLosungSeiteErstellen(e, haken));
}

bool hBeispielLosungAktualisieren(const std::filesystem::path& systemordner, const Einstellung& e) {
    return hBeispielLosungAktualisieren(systemordner, e, GewaehlteUebersetzungen(e));
}

bool hBeispielKalenderAktualisieren(const std::filesystem::path& systemordner,
                                    const Einstellung& e) {
    return SeiteSchreiben(systemordner / kBeispielKalenderDatei, BeispielKalenderSeiteErstellen(e));
}

bool BeispieleSchreiben(const std::filesystem::path& systemordner, const Einstellung& e) {
    const bool kalender = hBeispielKalenderAktualisieren(systemordner, e);
    const bool losung = hBeispielLosungAktualisieren(systemordner, e);
    return kalender && losung;
}

} // namespace tf

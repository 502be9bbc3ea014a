/*
 * Builds two small fixed outputs. One is the forwarding page heute.html, whose script works out
 * today's day page in the browser. The other is the frameset reload script, which is produced only
 * when the style asks for it.
 */
#include "core/generator/heute.h"

#include "core/data/zeichensatz.h"
#include "core/generator/fragmente.h"
#include "core/generator/zeilen.h"

namespace tf {

std::string HeuteSeiteErstellen(std::string_view pfadangabe) {
    using namespace zeilen;
    std::string out;
    out.reserve(1200);
    Zeile(out, 0, "<html>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<head>");
    Zeile(out, 0, "<meta name=\"robots\" content=\"index\">");
    Zeile(out, 0,
          "<meta name=\"keywords\" content=\"Losung, Tageslosung, Herrnhuter-Losung, Herrnhut, "
          "Bibel\">");
    Zeile(out, 0, kContentType);
    Zeile(out, 0,
          "<meta name=\"description\" content=\"Automatische Weiterleitung zur aktuellen "
          "Tageslosung der Herrnhuter Br&uuml;dergemeine\">");
    Zeile(out, 0, kAutor);
    Zeile(out, 0, "<title>Herrnhuter Losung</title>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<script language=\"JavaScript\">");
    Zeile(out, 0, "<!--");
    Zeile(out, 0, "{");
    Zeile(out, 0,
          "var datei = \"\", d = new Date(), dm = d.getMonth() + 1, dj = d.getYear(), dt = "
          "d.getDate();");
    Zeile(out, 0, "if(dm<10) {dm=\"0\"+String(dm)};");
    Zeile(out, 0, "if(dt<10) {dt=\"0\"+String(dt)}; ");
    // getYear gives 126 in some browsers and 2026 in others. Keeping the last two digits and
    // putting "20" before them yields "2026" either way.
    Zeile(out, 0, "datei=String(dj);");
    Zeile(out, 0, "datei=datei.substr(datei.length-2,2);");
    // This script line is assembled in three pieces: the opening quote, the path escaped for a
    // script literal, and the rest of the expression. With "/losung/" on 5 March 2026 it yields
    // "/losung/2026/0305.html".
    out += "datei=\"";
    JsCp1252Anhaengen(out, pfadangabe);
    Zeile(out, 0, "20\"+datei+\"/\"+dm+dt+\".html\";");
    Zeile(out, 0, "window.document.location.replace(datei);");
    Zeile(out, 0, "}");
    Zeile(out, 0, "");
    Zeile(out, 0, "//-->");
    Zeile(out, 0, "</script>");
    Zeile(out, 0, "</head>");
    Zeile(out, 0, "");
    Zeile(out, 0, "<body bgcolor=\"#ffffff\">");
    Zeile(out, 0, "<p></p>");
    Zeile(out, 0, "</body>");
    Zeile(out, 0, "");
    Zeile(out, 0, "</html>");
    Zeile(out, 0, "");
    return out;
}

std::optional<std::string> FramesetSkriptErstellen(const Einstellung& e) {
    if (e.FramesetNachladen == 0)
        return std::nullopt;
    // A Frameset made only of blanks counts as not set.
    const std::string_view frameset = OhneRandLeerzeichen(e.Frameset);
    if (frameset.empty())
        return std::nullopt;
    // The script acts only when the page is loaded as the top window itself; it then loads the
    // frameset address into the top window.
    std::string out = "//<--!\r\nif (top.location == self.location) top.location.href = \"";
    JsCp1252Anhaengen(out, frameset);
    out += "\";\r\n//-->\r\n";
    return out;
}

} // namespace tf

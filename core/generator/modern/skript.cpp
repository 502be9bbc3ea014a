/*
 * Builds losung.js, a self-contained browser script, by copying one fixed script text and writing
 * the edition's year into its only placeholder. Once the document is parsed, the script finds
 * every element of class tagesfunke-losung and picks a date for each. It loads the JSON for that
 * date's year, with one request per address shared by all elements. It then replaces the element's
 * content with the date title, the day's name, Losung, Lehrtext and the source note.
 */
#include "core/generator/modern/skript.h"

#include <string_view>

namespace tf {
namespace {

// Occurs exactly once in kSkript, as the value of JAHR, so the find in LosungSkriptErstellen
// succeeds; replace at npos would throw std::out_of_range.
constexpr std::string_view kPlatzhalter = "@JAHR@";

// The first four characters of a date choose the data file, resolved against the script's own src.
// A year equal to JAHR reads losungen-YEAR.json beside the script; any other year reads
// ../YEAR/losungen-YEAR.json, so JAHR 2025 with data-datum="2024-12-31" reads
// ../2024/losungen-2024.json. A reply counts on status 200, or on status 0 with text as for files
// opened from disk, and only with format "tagesfunke-losungen". Otherwise the element keeps its
// content. Days match on exact datum equality, and the date links only to a seite of four digits
// plus .html.
constexpr std::string_view kSkript =
    R"JS(/* Tagesfunke: Losung und Lehrtext in jeder Seite, die dieses Skript einbindet.
 *
 *   <link rel="stylesheet" href=".../stil.css">   (optional: das Aussehen der Ausgabe)
 *   <div class="tagesfunke-losung"><a href=".../heute.html">Losung von heute</a></div>
 *   <script src=".../losung.js" defer></script>
 *
 * Jedes Element der Klasse "tagesfunke-losung" erhaelt die Texte von heute (Uhr des
 * Besuchers) oder des Tages in data-datum="JJJJ-MM-TT". Die Daten stehen in
 * losungen-JJJJ.json neben diesem Skript, andere Jahre im Nachbarordner ../JJJJ/.
 * Ohne Daten fuer den Tag behaelt das Element seinen Inhalt. Danach traegt es
 * data-zustand="gezeigt" oder data-zustand="ohne-daten".
 */
(function () {
  "use strict";
  var JAHR = @JAHR@;
  var skript = document.currentScript;
  var basis = skript && skript.src ? skript.src : document.baseURI;
  var anfragen = {};

  function zwei(n) { return (n < 10 ? "0" : "") + n; }

  function gewaehlterTag(element) {
    var wahl = /^(\d{4})-(\d{2})-(\d{2})$/.exec(element.getAttribute("data-datum") || "");
    if (wahl) return wahl[0];
    var d = new Date();
    return d.getFullYear() + "-" + zwei(d.getMonth() + 1) + "-" + zwei(d.getDate());
  }

  function datenAdresse(jahr) {
    var name = "losungen-" + jahr + ".json";
    return new URL(jahr === JAHR ? name : "../" + jahr + "/" + name, basis).href;
  }

  function laden(adresse) {
    if (!anfragen[adresse]) {
      anfragen[adresse] = new Promise(function (fertig) {
        var xhr = new XMLHttpRequest();
        xhr.open("GET", adresse);
        xhr.onload = function () {
          var daten = null;
          if (xhr.status === 200 || (xhr.status === 0 && xhr.responseText)) {
            try { daten = JSON.parse(xhr.responseText); } catch (e) { daten = null; }
          }
          fertig(daten && daten.format === "tagesfunke-losungen" ? daten : null);
        };
        xhr.onerror = function () { fertig(null); };
        xhr.send();
      });
    }
    return anfragen[adresse];
  }

  function neu(name, klasse, text) {
    var e = document.createElement(name);
    if (klasse) e.className = klasse;
    if (text) e.textContent = text;
    return e;
  }

  function vers(klasse, v) {
    var figur = neu("figure", "vers " + klasse);
    var zitat = neu("blockquote");
    var absatz = neu("p");
    if (v.einleitung) absatz.appendChild(neu("span", "einleitung", v.einleitung));
    absatz.appendChild(neu("strong", "verstext", v.text));
    zitat.appendChild(absatz);
    figur.appendChild(zitat);
    figur.appendChild(neu("figcaption", "stelle", v.stelle));
    return figur;
  }

  function hinweis(daten) {
    var absatz = neu("p", "hinweis");
    var text = String(daten.hinweis), name = String(daten.quelle.name);
    var verweis = neu("a", null, name);
    if (/^https?:\/\//i.test(daten.quelle.adresse)) verweis.href = daten.quelle.adresse;
    var stelle = name ? text.indexOf(name) : -1;
    if (stelle < 0) {
      absatz.textContent = text + " ";
      absatz.appendChild(verweis);
    } else {
      absatz.appendChild(document.createTextNode(text.slice(0, stelle)));
      absatz.appendChild(verweis);
      absatz.appendChild(document.createTextNode(text.slice(stelle + name.length)));
    }
    return absatz;
  }

  function zeigen(element, daten, tag, adresse) {
    var kopf = neu("p", "datumstitel");
    var zeit = neu("time", null, tag.datumstitel);
    zeit.setAttribute("datetime", tag.datum);
    if (/^\d{4}\.html$/.test(tag.seite)) {
      var verweis = neu("a");
      verweis.href = new URL(tag.seite, adresse).href;
      verweis.appendChild(zeit);
      kopf.appendChild(verweis);
    } else {
      kopf.appendChild(zeit);
    }
    while (element.firstChild) element.removeChild(element.firstChild);
    element.appendChild(kopf);
    if (tag.sonntagsname) element.appendChild(neu("p", "sonntagsname", String(tag.sonntagsname)));
    element.appendChild(vers("losung", tag.losung));
    element.appendChild(vers("lehrtext", tag.lehrtext));
    element.appendChild(hinweis(daten));
  }

  function fuellen(element) {
    var datum = gewaehlterTag(element);
    var adresse = datenAdresse(Number(datum.slice(0, 4)));
    laden(adresse).then(function (daten) {
      var tage = daten && daten.tage ? daten.tage : [];
      for (var i = 0; i < tage.length; i++) {
        if (tage[i].datum === datum) {
          zeigen(element, daten, tage[i], adresse);
          element.setAttribute("data-zustand", "gezeigt");
          return;
        }
      }
      element.setAttribute("data-zustand", "ohne-daten");
    });
  }

  function start() {
    var elemente = document.querySelectorAll(".tagesfunke-losung");
    for (var i = 0; i < elemente.length; i++) fuellen(elemente[i]);
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
)JS";

} // namespace

std::string LosungSkriptErstellen(int jahr) {
    std::string out(kSkript);
    // With 2025 the line var JAHR = @JAHR@; becomes var JAHR = 2025;, a bare number that the
    // script compares with === against the numeric year of each date.
    out.replace(out.find(kPlatzhalter), kPlatzhalter.size(), std::to_string(jahr));
    return out;
}

} // namespace tf

#pragma once
#include <string>

namespace tf {

// "losung.js": shows a day's Losung and Lehrtext (and its name, class "sonntagsname") in every
// element of class "tagesfunke-losung"
// of the page that includes it. The day is today by the visitor's clock, or the element's
// data-datum="YYYY-MM-DD". The data come from losungen-YEAR.json beside the script (other years
// from the sibling folder ../YEAR/). Texts are set with textContent only. Without data for the
// day the element keeps what it holds (for instance a link to heute.html). Afterwards the
// element carries data-zustand="gezeigt" or "ohne-daten".
std::string LosungSkriptErstellen(int jahr);

} // namespace tf

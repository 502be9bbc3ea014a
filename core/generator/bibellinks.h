#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/base/bibelbuecher.h"
#include "core/style/einstellung.h"

namespace tf {

struct Bibeluebersetzung {
    std::string_view Kuerzel;      // caption of its check box, e.g. "UE"
    std::string_view Ordner;       // folder of its pages
    std::string_view Linktext;     // UTF-8
    std::string_view Beschreibung; // tooltip; empty = not offered
};

inline constexpr int kBibeluebersetzungenAnzahl = 10;
const std::array<Bibeluebersetzung, kBibeluebersetzungenAnzahl>& Bibeluebersetzungen();

// Chosen translations by position: the style's choice, or the preview's ticked boxes.
using Uebersetzungshaken = std::array<bool, kBibeluebersetzungenAnzahl>;

// Which translations the style chooses: code + "/" occurs in BibUebers (case-sensitive).
Uebersetzungshaken GewaehlteUebersetzungen(const Einstellung& e);

// Whether translation i gets a link in a row: offered, chosen, and "LB" (New Testament
// only) never in the Losung row.
bool UebersetzungVerlinkt(int i, const Uebersetzungshaken& gewaehlt, bool losungszeile);

// Page file name (with "#verse" when there is a verse) of a raw Bible reference.
std::string BibelHtmlDateiErmitteln(std::string_view bibStelle);

// Folder of the Bible pages as links use it: BibQuelle trimmed, without blanks, ending with
// "/" unless empty (UTF-8).
std::string BibelQuelle(const Einstellung& e);

// The link lines of one reference, one per linked translation. Each leads to the translation's
// page of the reference below BibQuelle, in the window BibFenster; with a `beispielziel` (the
// preview's sample page) every link leads to that page in the same window instead.
void BibellinksAnhaengen(std::string& out, const Einstellung& e, const Uebersetzungshaken& gewaehlt,
                         std::string_view bibStelle, bool losungszeile,
                         std::string_view beispielziel = {});

} // namespace tf

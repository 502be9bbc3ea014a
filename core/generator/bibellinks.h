#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/base/bibelbuecher.h"
#include "core/generator/fragmente.h"
#include "core/style/einstellung.h"

namespace tf {

struct Bibeluebersetzung {
    std::string_view Kuerzel;      // caption of its check box, e.g. "UE"
    std::string_view Ordner;       // folder of its pages
    std::string_view Linktext;     // UTF-8
    std::string_view Beschreibung; // tooltip; empty = not offered
};

inline constexpr int BibeluebersetzungenAnzahl = 10;
const std::array<Bibeluebersetzung, BibeluebersetzungenAnzahl>& Bibeluebersetzungen();

// Which translations the style chooses: code + "/" occurs in BibUebers (case-sensitive).
std::array<bool, BibeluebersetzungenAnzahl> GewaehlteUebersetzungen(const Einstellung& e);

// Whether translation i gets a link in a row: offered, chosen, and "LB" (New Testament
// only) never in the Losung row.
bool UebersetzungVerlinkt(int i, const std::array<bool, BibeluebersetzungenAnzahl>& gewaehlt,
                          bool losungszeile);

// Page file name (with "#verse" when there is a verse) of a raw Bible reference.
std::string BibelHtmlDateiErmitteln(std::string_view bibStelle);

// The link lines of one reference for the day page, one per linked translation.
void BibellinksAnhaengen(std::string& out, const Einstellung& e, std::string_view bibStelle,
                         bool losungszeile);

// The Bible-link row around the link lines: opening lines, then the caller's links, then
// the closing lines (with the empty line after the row).
void BibelzeileAnfang(std::string& out, const Seitenfragmente& f);
void BibelzeileEnde(std::string& out, const Seitenfragmente& f);

} // namespace tf

// years | day YEAR N
#include <charconv>
#include <optional>

#include "cli/befehle.h"
#include "core/data/datendatei.h"

namespace tf::cli {
namespace {

const Befehlsbeschreibung kJahre{
    "years",
    {{"years", "gibt die Jahre der vorhandenen Datendateien aus, eines je Zeile"}},
    "Gibt die Jahre aus, zu denen im Systemordner eine Datendatei\n"
    "„Tägliche Losungen JJJJ 00.wwo“ liegt, eines je Zeile, in der Reihenfolge\n"
    "der Jahresliste des Fensters."};

const Befehlsbeschreibung kTag{
    "day",
    {{"day JAHR N", "gibt die sechs Teile des Tagestextes von Tag N aus"}},
    "Liest Tag N (1 ist der 1. Januar) aus der Datendatei des Jahres und gibt\n"
    "die sechs Teile seines Tagestextes in UTF-8 aus, je eine Zeile „Name: Wert“\n"
    "in dieser Reihenfolge: LosungEinleitung, Losung, LosungStelle,\n"
    "LehrtextEinleitung, Lehrtext, LehrtextStelle. Lässt sich der Tag nicht lesen\n"
    "oder aufteilen, steht der Grund auf der Fehlerausgabe (Exit-Status 1)."};

int Jahre(Kontext& k) {
    if (!k.Argumente.empty())
        return Aufruffehler(k, kJahre);
    // The years are printed in the order JahreErmitteln returns them. A system folder without data
    // files prints nothing and still exits with 0.
    for (const std::string& jahr : JahreErmitteln(k.Bereich.Systemordner))
        k.Aus << jahr << "\n";
    return kErfolg;
}

// The whole string must be consumed. "12x" leaves ende short and "" fails with invalid_argument,
// giving nullopt in both cases. "-5" is read as -5, and a value beyond int32 gives
// result_out_of_range and also nullopt. Whether a day number is in range is left to the data-file
// read.
std::optional<std::int32_t> ZahlLesen(const std::string& s) {
    std::int32_t n = 0;
    const auto [ende, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc{} || ende != s.data() + s.size())
        return std::nullopt;
    return n;
}

int Tag(Kontext& k) {
    if (k.Argumente.size() != 2)
        return Aufruffehler(k, kTag);
    // The year stays text and goes to xLosungErmitteln unparsed. Only the day number is converted.
    const std::string& jahr = k.Argumente[0];
    const auto n = ZahlLesen(k.Argumente[1]);
    if (!n)
        return Aufruffehler(k, kTag);

    RtfDokument rtf;
    // A failed read prints two lines: the general damaged-file message for that year, turned into
    // terminal line ends, then the specific reason.
    if (const Datendateiergebnis e = xLosungErmitteln(k.Bereich.Systemordner, *n, jahr, rtf); !e) {
        k.Fehler << Terminaltext(DatendateiBeschaedigtMeldung(jahr)) << "\n"
                 << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    // Reading can succeed while splitting fails. Only that reason is printed then, without the
    // damaged-file line.
    const Tagestextergebnis tag = TagestextAufteilen(rtf, *n);
    if (!tag) {
        k.Fehler << tag.Beschreibung << "\n";
        return kAbgelehnt;
    }
    const Tagestext& t = tag.Text;
    // The six lines always come in this fixed order, matching the help text, so scripts can rely
    // on their position.
    k.Aus << "LosungEinleitung: " << t.LosungEinleitung << "\n"
          << "Losung: " << t.Losung << "\n"
          << "LosungStelle: " << t.LosungStelle << "\n"
          << "LehrtextEinleitung: " << t.LehrtextEinleitung << "\n"
          << "Lehrtext: " << t.Lehrtext << "\n"
          << "LehrtextStelle: " << t.LehrtextStelle << "\n";
    return kErfolg;
}

const bool jahreRegistriert = BefehlRegistrieren(kJahre, &Jahre);
const bool tagRegistriert = BefehlRegistrieren(kTag, &Tag);

} // namespace
} // namespace tf::cli

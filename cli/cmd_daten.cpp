// years | day YEAR N
#include <charconv>
#include <optional>

#include "cli/befehle.h"
#include "core/data/datendatei.h"

namespace tf::cli {
namespace {

constexpr std::string_view kAufrufJahre = "years";
constexpr std::string_view kAufrufTag = "day YEAR N";

int Jahre(Kontext& k) {
    if (!k.Argumente.empty())
        return Aufruffehler(k, kAufrufJahre);
    for (const std::string& jahr : JahreErmitteln(k.Bereich.Systemordner))
        k.Aus << jahr << "\n";
    return kErfolg;
}

std::optional<std::int32_t> ZahlLesen(const std::string& s) {
    std::int32_t n = 0;
    const auto [ende, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc{} || ende != s.data() + s.size())
        return std::nullopt;
    return n;
}

int Tag(Kontext& k) {
    if (k.Argumente.size() != 2)
        return Aufruffehler(k, kAufrufTag);
    const std::string& jahr = k.Argumente[0];
    const auto n = ZahlLesen(k.Argumente[1]);
    if (!n)
        return Aufruffehler(k, kAufrufTag);

    RtfDokument rtf;
    if (const Datendateiergebnis e = xLosungErmitteln(k.Bereich.Systemordner, *n, jahr, rtf); !e) {
        k.Fehler << Terminaltext(DatendateiBeschaedigtMeldung(jahr)) << "\n"
                 << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    const Tagestextergebnis tag = TagestextAufteilen(rtf, *n);
    if (!tag) {
        k.Fehler << tag.Beschreibung << "\n";
        return kAbgelehnt;
    }
    const Tagestext& t = tag.Text;
    k.Aus << "LosungEinleitung: " << t.LosungEinleitung << "\n"
          << "Losung: " << t.Losung << "\n"
          << "LosungStelle: " << t.LosungStelle << "\n"
          << "LehrtextEinleitung: " << t.LehrtextEinleitung << "\n"
          << "Lehrtext: " << t.Lehrtext << "\n"
          << "LehrtextStelle: " << t.LehrtextStelle << "\n";
    return kErfolg;
}

const bool jahreRegistriert = BefehlRegistrieren("years", kAufrufJahre, &Jahre);
const bool tagRegistriert = BefehlRegistrieren("day", kAufrufTag, &Tag);

} // namespace
} // namespace tf::cli

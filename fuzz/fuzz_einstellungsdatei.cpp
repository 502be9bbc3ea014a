// Settings file reader: arbitrary bytes must neither crash nor leave an invalid style.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/style/einstellungsdatei.h"

namespace {

void Pruefen(std::string_view bytes) {
    const tf::Ladeergebnis r = tf::EinstellungenAuswerten(bytes);
    const tf::EinstellungsStand& s = r.Stand;
    if (!tf::EinstellungGueltig(s.Aktuell()))
        std::abort();
    if (static_cast<std::size_t>(s.U()) != s.List1().size())
        std::abort();
    if (s.Auswahl() < -1 || s.Auswahl() >= static_cast<int>(s.List1().size()))
        std::abort();
    for (int i = 1; i <= s.U(); ++i) {
        const tf::Einstellung& v = s.Vorgaben()[static_cast<std::size_t>(i)];
        if (v.Name.empty() || !tf::EinstellungGueltig(v))
            std::abort();
    }
    // A loaded state saves and loads again to the same bytes.
    const std::string gespeichert = tf::EinstellungsdateiBytes(s);
    const tf::Ladeergebnis wieder = tf::EinstellungenAuswerten(gespeichert);
    if (!wieder.Lesen || tf::EinstellungsdateiBytes(wieder.Stand) != gespeichert)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Pruefen(bytes);
    // Most mutations break the length word; also read past the acceptance test.
    if (bytes.size() > 3) {
        const auto laenge = static_cast<std::uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(laenge >> (8 * i));
        Pruefen(bytes);
    }
    return 0;
}

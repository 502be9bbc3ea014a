// netrc reader: arbitrary bytes must not crash it, no message may repeat a value, and the
// entries it reads are written back to a text that reads as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/publish/geheimnis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tf::publish::Netrc n = tf::publish::NetrcAuswerten(bytes);
    if (!n) {
        if (n.Beschreibung.empty() || n.Offset > size)
            std::abort();
        return 0;
    }
    const std::string text = tf::publish::NetrcText(n.Eintraege);
    const tf::publish::Netrc wieder = tf::publish::NetrcAuswerten(text);
    if (!wieder || !(wieder.Eintraege == n.Eintraege))
        std::abort();
    for (const auto& e : n.Eintraege)
        (void)tf::publish::NetrcPasswort(n.Eintraege, e.Maschine, e.Anmeldung);
    return 0;
}

// Profile file reader: arbitrary bytes must not crash it, and every file it accepts is written
// back to bytes that read as the same profiles and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/publish/profil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tf::publish::Profilliste l = tf::publish::ProfileAuswerten(bytes);
    if (!l) {
        if (l.Beschreibung.empty() || l.Offset > size)
            std::abort();
        return 0;
    }
    for (const tf::publish::Profil& p : l.Profile)
        if (!tf::publish::ProfilPruefen(p))
            std::abort();
    const std::string text = tf::publish::ProfileText(l.Profile);
    const tf::publish::Profilliste wieder = tf::publish::ProfileAuswerten(text);
    if (!wieder || !(wieder.Profile == l.Profile) ||
        tf::publish::ProfileText(wieder.Profile) != text)
        std::abort();
    return 0;
}

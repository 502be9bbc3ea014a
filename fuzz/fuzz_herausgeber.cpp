// Herausgeber.conf reader: arbitrary bytes must not crash it, every failure names its reason,
// and every file it accepts is written back to bytes that read as the same values and write
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/publish/herausgeber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tf::publish::Herausgeberdatei d = tf::publish::HerausgeberAuswerten(bytes);
    if (!d) {
        if (d.Beschreibung.empty() || d.Offset > size)
            std::abort();
        return 0;
    }
    const std::string text = tf::publish::HerausgeberText(d.Angaben);
    const tf::publish::Herausgeberdatei wieder = tf::publish::HerausgeberAuswerten(text);
    if (!wieder || !(wieder.Angaben == d.Angaben) ||
        tf::publish::HerausgeberText(wieder.Angaben) != text)
        std::abort();
    // The download address of an accepted template is https.
    if (!tf::publish::Abrufadresse(d.Angaben, 2027).starts_with("https://"))
        std::abort();
    return 0;
}

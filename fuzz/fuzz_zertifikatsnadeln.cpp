// Fuzz target: the reader of pinned certificates, and its writer read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/curl/zertifikatsnadeln.h"

// An input that does not read as a pin list must still say why: a refusal with an empty
// description counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tf::publish::Nadelliste l = tf::publish::NadelnLesen(bytes);
    if (!l) {
        if (l.Beschreibung.empty())
            __builtin_trap();
        return 0;
    }
    // A list that was read is written out and read again; the second read must succeed and give
    // pins equal to the first.
    const tf::publish::Nadelliste w = tf::publish::NadelnLesen(tf::publish::NadelnSchreiben(l.Nadeln));
    if (!w || w.Nadeln != l.Nadeln)
        __builtin_trap();
    return 0;
}

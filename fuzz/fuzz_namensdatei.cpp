// Fuzz target: the reader of the names file beside a year's data file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/data/namensdatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tf::Namensergebnis r = tf::NamensdateiLesen(bytes);
    if (!r && r.Beschreibung.empty())
        __builtin_trap();
    if (r) {
        // What was read is clean and writes back to the same names.
        for (const tf::Sonntagsname& n : r.Liste.Namen)
            if (n.Name.empty() || tf::SonntagsnameBereinigen(n.Name) != n.Name)
                __builtin_trap();
        if (!(tf::NamensdateiLesen(tf::NamensdateiText(r.Liste)).Liste == r.Liste))
            __builtin_trap();
    }
    return 0;
}

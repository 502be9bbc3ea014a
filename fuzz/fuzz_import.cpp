// Fuzz target: the download readers on bytes in memory (format detection, XML, CSV, ZIP).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/import/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tf::ImportGelesen g = tf::ImportBytesLesen(bytes);
    if (g && g.Jahrgang.Tage.size() != 365 && g.Jahrgang.Tage.size() != 366)
        __builtin_trap();
    if (!g && g.Beschreibung.empty())
        __builtin_trap();
    // The CSV reader also on input whose first line does not announce a CSV header.
    (void)tf::ImportCsvLesen(bytes);
    return 0;
}

// Data-file reader on untrusted bytes: a few day numbers, then the split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/datendatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view datei(reinterpret_cast<const char*>(data), size);
    // The year the file claims, so that inputs get past the year test.
    std::string jahr = "2005";
    if (size >= 12) {
        std::int32_t j = 0;
        for (int k = 3; k >= 0; --k)
            j = static_cast<std::int32_t>((static_cast<std::uint32_t>(j) << 8) | data[8 + k]);
        jahr = std::to_string(j);
    }
    tf::RtfDokument rtf;
    for (const std::int32_t id : {1, 2, 3, 366, 0, -1, 2147483647}) {
        if (tf::LosungErmittelnAusPuffer(datei, id, jahr, rtf))
            (void)tf::TagestextAufteilen(rtf, id);
    }
    return 0;
}

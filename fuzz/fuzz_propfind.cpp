// Fuzz target: the PROPFIND answer reader, its writer read back, and the reader under small
// bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/curl/webdav_auflistung.h"
#include "fuzz_fernliste.h"

constexpr std::string_view kOrdner = "/losung/2026/";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tf::publish::RundreisePruefen(tf::publish::PropfindLesen(bytes, kOrdner), [](const tf::publish::Auflistung& a) {
        return tf::publish::PropfindLesen(tf::publish::PropfindSchreiben(kOrdner, a.Eintraege), kOrdner);
    });
    tf::publish::GrenzenPruefen(tf::publish::PropfindLesen(bytes, kOrdner, tf::publish::kFuzzGrenzen));
    return 0;
}

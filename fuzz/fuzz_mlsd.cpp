// Fuzz target: the MLSD listing reader, its writer read back, and the reader under small bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/curl/ftp_auflistung.h"
#include "fuzz_fernliste.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tf::publish::RundreisePruefen(tf::publish::MlsdLesen(bytes), [](const tf::publish::Auflistung& a) {
        return tf::publish::MlsdLesen(tf::publish::MlsdSchreiben(a.Eintraege));
    });
    tf::publish::GrenzenPruefen(tf::publish::MlsdLesen(bytes, tf::publish::kFuzzGrenzen));
    return 0;
}

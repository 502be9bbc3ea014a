// Fuzz target: the LIST listing reader, and its writer read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/curl/ftp_auflistung.h"
#include "fuzz_fernliste.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tf::publish::RundreisePruefen(tf::publish::ListLesen(bytes), [](const tf::publish::Auflistung& a) {
        return tf::publish::ListLesen(tf::publish::ListSchreiben(a.Eintraege));
    });
    return 0;
}

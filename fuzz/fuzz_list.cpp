// Fuzz target: the LIST listing reader, its writer read back, and the reader under small bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/curl/ftp_auflistung.h"
#include "fuzz_fernliste.h"

// The reference of dates without a year: 2026-12-13 12:00:00 UTC.
constexpr std::int64_t kJetzt = 1797163200;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tf::publish::RundreisePruefen(
        tf::publish::ListLesen(bytes, kJetzt),
        [](const tf::publish::Auflistung& a) {
            return tf::publish::ListLesen(tf::publish::ListSchreiben(a.Eintraege), kJetzt);
        },
        false);
    tf::publish::GrenzenPruefen(tf::publish::ListLesen(bytes, kJetzt, tf::publish::kFuzzGrenzen));
    return 0;
}

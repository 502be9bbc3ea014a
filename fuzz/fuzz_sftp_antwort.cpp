// Fuzz target: what an SFTP server sends, read as one answer packet (VERSION, STATUS, HANDLE,
// DATA, NAME with attributes, ATTRS, EXTENDED_REPLY), and as a stream of length-prefixed
// packets; an answer read is written again and must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/publish/sftp/paket.h"

using namespace tf::publish::sftp;

namespace {

void Rundreise(const Antwortergebnis& a) {
    if (!a) {
        if (a.Beschreibung.empty())
            __builtin_trap();
        return;
    }
    const std::string bytes = AntwortSchreiben(a.Wert);
    if (PaketlaengeImPuffer(bytes) != bytes.size())
        __builtin_trap();
    const Antwortergebnis zurueck = AntwortLesen(std::string_view(bytes).substr(4));
    if (!zurueck || !(zurueck.Wert == a.Wert))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Rundreise(AntwortLesen(bytes));
    // The same bytes as a stream, as the session cuts it into packets.
    std::string_view rest = bytes;
    while (true) {
        const std::optional<std::size_t> n = PaketlaengeImPuffer(rest);
        if (!n || *n == 0)
            break;
        if (*n < 4 || *n > rest.size())
            __builtin_trap();
        Rundreise(AntwortLesen(rest.substr(4, *n - 4)));
        rest.remove_prefix(*n);
    }
    return 0;
}

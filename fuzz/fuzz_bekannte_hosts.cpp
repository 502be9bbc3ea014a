// Fuzz target: a list of known SSH hosts as the user's file may hold it, asked for a few hosts;
// every key found must give back its line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/sftp/bekannte_hosts.h"

using namespace tf::publish::sftp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [host, port] : {std::pair<const char*, std::uint16_t>{"web.example", 22},
                                     {"127.0.0.1", 2222},
                                     {"gast.example", 0}}) {
        const BekannteSchluessel b = SchluesselFuerHost(text, host, port);
        for (const Hostschluessel& s : b.Gueltig) {
            const BekannteSchluessel wieder = SchluesselFuerHost(Hostzeile(host, port, s), host, port);
            if (wieder.Gueltig.size() != 1 || !(wieder.Gueltig[0] == s))
                __builtin_trap();
            if (Fingerabdruck(s.Blob).rfind("SHA256:", 0) != 0)
                __builtin_trap();
        }
        (void)HostschluesselBeurteilen({b}, Hostschluessel{"ssh-ed25519", "x"});
    }
    return 0;
}

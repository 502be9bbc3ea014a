// Fuzz target: a folder listing of the protocol session over what a server sends back (one
// packet of the input for each of our INIT, OPENDIR, READDIR and CLOSE). The listing ends (the
// input ends the connection at the latest), keeps its bounds and lists only names in the folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/publish/sftp/sitzung.h"
#include "fuzz_fernliste.h"
#include "fuzz_sftp_strom.h"

using namespace tf::publish;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Strom kanal(std::string_view(reinterpret_cast<const char*>(data), size));
    sftp::Sitzung s(kanal, "h", "", std::chrono::milliseconds(1000), {}, kFuzzGrenzen);
    if (!s.Beginnen())
        return 0;
    const Auflistung a = s.Auflisten("");
    if (!a && a.Beschreibung.empty())
        __builtin_trap();
    GrenzenPruefen(a);
    for (const Ferneintrag& e : a.Eintraege)
        if (e.Name.empty() || e.Name == "." || e.Name == ".." ||
            e.Name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            __builtin_trap();
    return 0;
}

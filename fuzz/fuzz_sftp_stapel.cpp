// Fuzz target: the steps of the SFTP session over what a server sends back, one packet of the
// input per request: the listing of several folders in one batch, creating a folder, uploading
// two files (open, write, close, rename) and removing two. The first byte picks the step. Each
// step ends (the input ends the connection at the latest); a failure says why; a batch lists
// every folder asked for, reports each file at most once and stays within its bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/sftp/sitzung.h"
#include "fuzz_fernliste.h"
#include "fuzz_sftp_strom.h"

using namespace tf::publish;

namespace {

void Pruefen(const Uebertragungsergebnis& e) {
    if (!e && e.Beschreibung.empty())
        __builtin_trap();
}

// A small local file to upload, made once per process.
const std::filesystem::path& Quelle() {
    static const std::filesystem::path pfad = [] {
        const std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("tf-fuzz-sftp-" + std::to_string(::getpid()));
        std::ofstream(p, std::ios::binary) << "Tag 1";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(Quelle(), ec);
        });
        return p;
    }();
    return pfad;
}

Stapelbericht Bericht(std::vector<int>& gemeldet) {
    Stapelbericht b;
    b.Fertig = [&gemeldet](std::size_t i, const Uebertragungsergebnis& e) {
        if (i >= gemeldet.size() || ++gemeldet[i] > 1)
            __builtin_trap();
        Pruefen(e);
    };
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t schritt = data[0] % 4;
    fuzz::Strom kanal(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    sftp::Grenzen grenzen;
    grenzen.Dateien = 2;
    sftp::Sitzung s(kanal, "h", "www", std::chrono::milliseconds(1000), grenzen, kFuzzGrenzen);
    if (!s.Beginnen())
        return 0;
    switch (schritt) {
    case 0: {
        const std::vector<std::string> ordner{"", "2026", "modern/2026"};
        const std::vector<Auflistung> listen = s.Auflistungen(ordner);
        if (listen.size() != ordner.size())
            __builtin_trap();
        std::size_t namensbytes = 0;
        for (const Auflistung& a : listen) {
            Pruefen(a);
            GrenzenPruefen(a);
            for (const Ferneintrag& e : a.Eintraege) {
                namensbytes += e.Name.size();
                if (e.Name.empty() || e.Name == "." || e.Name == ".." ||
                    e.Name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
                    __builtin_trap();
            }
        }
        // One bound of name bytes for the whole batch.
        if (namensbytes > kFuzzGrenzen.Namensbytes)
            __builtin_trap();
        break;
    }
    case 1:
        Pruefen(s.OrdnerAnlegen("2026/bilder"));
        break;
    case 2: {
        std::vector<int> gemeldet(2, 0);
        const std::vector<Hochladeauftrag> auftraege{{"2026", "0101.html", Quelle(), 5},
                                                     {"", "heute.html", Quelle(), 5}};
        Pruefen(s.Hochladen(auftraege, Bericht(gemeldet)));
        break;
    }
    default: {
        std::vector<int> gemeldet(2, 0);
        const std::vector<Entfernauftrag> auftraege{{"2026", "alt.html"}, {"", "x.tfpub-abcdefgh"}};
        Pruefen(s.Entfernen(auftraege, Bericht(gemeldet)));
        break;
    }
    }
    return 0;
}

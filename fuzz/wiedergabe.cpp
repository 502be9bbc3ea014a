// Replays a fuzz target's corpus without libFuzzer: every file of the folders (or the files)
// given is fed to LLVMFuzzerTestOneInput once, in name order. A target aborts on a finding, so
// the program's exit says whether the corpus still passes. An empty or missing corpus fails:
// a replay that tests nothing must not pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> dateien;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const fs::directory_entry& e : fs::directory_iterator(argv[i], ec))
                if (e.is_regular_file(ec))
                    dateien.push_back(e.path());
        } else if (fs::is_regular_file(argv[i], ec)) {
            dateien.emplace_back(argv[i]);
        }
    }
    std::sort(dateien.begin(), dateien.end());
    if (dateien.empty()) {
        std::cerr << "Kein Korpus gefunden.\n";
        return 1;
    }
    for (const fs::path& d : dateien) {
        std::ifstream ein(d, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(ein)),
                                std::istreambuf_iterator<char>());
        if (!ein.good() && !ein.eof()) {
            std::cerr << "Nicht lesbar: " << d << "\n";
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << dateien.size() << " Eingaben ohne Befund: " << argv[1] << "\n";
    return 0;
}

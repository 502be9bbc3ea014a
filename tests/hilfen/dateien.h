/*
 * Gives tests a temporary folder that is removed along with its object, and reads or writes whole
 * files in binary mode through C stdio.
 */
#pragma once
// Temporary folders and whole files, for every test suite.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace tf::test {

namespace fs = std::filesystem;

// A temporary folder removed at the end of the test.
class TempOrdner {
  public:
    TempOrdner() {
        std::random_device rd;
        // The name joins two random numbers after "tf_test_", so runs that happen at the same time
        // get different folders.
        pfad_ =
            fs::temp_directory_path() / ("tf_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(pfad_);
    }
    ~TempOrdner() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        fs::remove_all(pfad_, ec);
    }
    const fs::path& Pfad() const { return pfad_; }

  private:
    fs::path pfad_;
};

// Reads in 8 KiB chunks until fread returns 0; a file that cannot be opened gives an empty string,
// the same as an empty file.
inline std::string DateiInhalt(const fs::path& p) {
    std::string s;
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        char b[8192];
        std::size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0)
            s.append(b, n);
        std::fclose(f);
    }
    return s;
}

// Returns true only if the open, the full write and the close all succeed; the parent folder must
// already exist.
inline bool DateiAnlegen(const fs::path& p, std::string_view inhalt) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace tf::test

#include "core/generator/seite_schreiben.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace tf {
namespace fs = std::filesystem;

bool SeiteSchreiben(const fs::path& ziel, std::string_view inhalt) {
    fs::path temp = ziel;
    temp += ".tf-neu";
    std::FILE* datei = std::fopen(temp.c_str(), "wb");
    if (!datei)
        return false;
    bool ok =
        inhalt.empty() || std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size();
    ok = (std::fclose(datei) == 0) && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, ziel, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(temp, ec);
    return ok;
}

bool DateiKopieren(const fs::path& quelle, const fs::path& ziel) {
    std::FILE* datei = std::fopen(quelle.c_str(), "rb");
    if (!datei)
        return false;
    std::string inhalt;
    char puffer[16384];
    std::size_t n = 0;
    while ((n = std::fread(puffer, 1, sizeof puffer, datei)) > 0)
        inhalt.append(puffer, n);
    const bool gelesen = !std::ferror(datei);
    std::fclose(datei);
    return gelesen && SeiteSchreiben(ziel, inhalt);
}

bool DateiEntfernen(const fs::path& ziel) {
    std::error_code ec;
    fs::remove(ziel, ec);
    return !ec;
}

} // namespace tf

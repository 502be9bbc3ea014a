// Fills an RTF template: every @Name@ becomes the program's address of that name (RTF-escaped),
// so the terms of use print the link words the terms page recognises.
//   adressen_einsetzen VORLAGE ZIEL
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/data/rtf.h"
#include "core/data/zeichensatz.h"
#include "core/generator/adressen.h"

namespace {

// One placeholder: the text between the two '@' signs, and the UTF-8 value that replaces it.
struct Platzhalter {
    std::string_view name;
    std::string_view wert;
};

// Looked up by exact, case-sensitive comparison of the whole name.
constexpr std::array<Platzhalter, 4> kPlatzhalter{{
    {"HerstellerHost", tf::StandardAdressen.HerstellerHost},
    {"HerausgeberHost", tf::StandardAdressen.HerausgeberHost},
    {"HerausgeberEmail", tf::StandardAdressen.HerausgeberEmail},
    {"HerstellerEmail", tf::StandardAdressen.HerstellerEmail},
}};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Aufruf: adressen_einsetzen VORLAGE ZIEL\n";
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    if (!f) {
        std::cerr << argv[1] << ": Datei kann nicht gelesen werden.\n";
        return 1;
    }
    const std::string vorlage{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::string text;
    // Text outside placeholders is copied unchanged; every '@' must open a known placeholder.
    // Example: "a@HerstellerHost@b" gives auf = 1, zu = 16, appends "a" and the escaped value,
    // then continues at i = 17 with "b".
    for (std::size_t i = 0; i < vorlage.size();) {
        const std::size_t auf = vorlage.find('@', i);
        if (auf == std::string::npos) {
            text.append(vorlage, i, std::string::npos);
            break;
        }
        const std::size_t zu = vorlage.find('@', auf + 1);
        // A lone '@' with no closing partner, or "@@", yields an empty name that matches no entry,
        // so a template cannot hold a literal '@'.
        const std::string_view name = zu == std::string::npos
                                          ? std::string_view{}
                                          : std::string_view(vorlage).substr(auf + 1, zu - auf - 1);
        const Platzhalter* p = nullptr;
        // No early exit: if two entries shared a name, the later one would win.
        for (const Platzhalter& k : kPlatzhalter)
            if (k.name == name)
                p = &k;
        if (!p) {
            // The offset is that of the opening '@'; no output file is written.
            std::cerr << argv[1] << ": unbekannter Platzhalter bei Byte " << auf << "\n";
            return 1;
        }
        text.append(vorlage, i, auf - i);
        // The value goes from UTF-8 to code points before RTF escaping, so non-ASCII letters reach
        // the RTF escaped.
        text += tf::RtfText(tf::Utf8ZuU32(p->wert));
        i = zu + 1;
    }
    std::error_code ec;
    // A failure here is ignored; it shows up when the output below cannot be written.
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path(), ec);
    std::ofstream aus(argv[2], std::ios::binary | std::ios::trunc);
    // The flush is checked too, so a write that fails while still buffered also returns 1.
    if (!(aus << text) || !aus.flush()) {
        std::cerr << argv[2] << ": Datei kann nicht geschrieben werden.\n";
        return 1;
    }
    return 0;
}

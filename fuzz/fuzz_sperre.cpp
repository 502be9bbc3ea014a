// Fuzz target: the names on the server that decide what a run deletes: the claim reader
// (SperrvermerkLesen), the test for leftovers of uploads (IstHochladename) and the verdict
// about the claims of a listing (SperreBeurteilen). The input's lines are the names of a
// listing; a line's first byte says whether it is a folder and gives it a listed time.
//   - a claim read is written again as the same name; no name is both a claim and a
//     leftover; the temporary name of a name is a leftover;
//   - the verdict names only claims of the listing, never the looking run's own claim, and no
//     claim both as the holder and as one to remove.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/gegenstelle.h"
#include "core/publish/sperre.h"

using namespace tf::publish;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<Ferneintrag> liste;
    std::size_t anfang = 0;
    while (anfang <= bytes.size()) {
        std::size_t ende = bytes.find('\n', anfang);
        if (ende == std::string_view::npos)
            ende = bytes.size();
        std::string_view zeile = bytes.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (zeile.empty())
            continue;
        const auto art = static_cast<std::uint8_t>(zeile.front());
        zeile.remove_prefix(1);
        const std::string name(zeile);

        const std::optional<Sperrvermerk> v = SperrvermerkLesen(name);
        if (v && SperrvermerkName(*v) != name)
            __builtin_trap();
        if (v && IstHochladename(name))
            __builtin_trap();
        if (!name.empty() && name != "." &&
            (!IstHochladename(Hochladename(name)) || IstSperrname(Hochladename(name))))
            __builtin_trap();

        Ferneintrag e{name, 0, (art & 1) != 0, std::nullopt};
        if (art & 2)
            e.Zeit = 1'800'000'000 + static_cast<std::int64_t>(art) * 60 - 7200;
        liste.push_back(std::move(e));
    }

    const Sperrvermerk eigen{1'800'000'000, 1'800'000'000, 100, "b00t-1", "hier"};
    // The own claim is in the listing when the input's first line asks for it.
    if (!liste.empty() && (static_cast<std::uint8_t>(bytes.front()) & 4))
        liste.push_back({SperrvermerkName(eigen), 0, false, 1'800'000'000});
    const auto lebt = [](std::int64_t prozess, std::string_view) { return prozess % 2 == 0; };
    const Sperrurteil u = SperreBeurteilen(liste, eigen, lebt);

    std::set<std::string> dateien;
    for (const Ferneintrag& e : liste)
        if (!e.Ordner)
            dateien.insert(e.Name);
    const std::string eigenerName = SperrvermerkName(eigen);
    if (u.EigenerGesehen != (dateien.count(eigenerName) > 0))
        __builtin_trap();
    for (const std::string& n : u.Verwaist)
        if (!dateien.count(n) || !IstSperrname(n) || n == eigenerName ||
            (u.Inhaber && SperrvermerkName(*u.Inhaber) == n))
            __builtin_trap();
    if (u.Inhaber && (!dateien.count(SperrvermerkName(*u.Inhaber)) || *u.Inhaber == eigen))
        __builtin_trap();
    (void)GesperrtText(u.Inhaber.value_or(eigen), u.InhaberAlter);
    return 0;
}

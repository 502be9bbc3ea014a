#pragma once
// What every listing reader promises: a failure says why, a success lists names that can name
// a file in the folder, stays within the bounds it was given, and the writer's bytes read back
// as the same entries with the same times.
#include <algorithm>

#include "core/publish/fernliste.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

// Bounds small enough that fuzzed inputs reach them.
inline constexpr Listengrenzen kFuzzGrenzen{8, 64, 4096};

// `zeitGeschrieben`: the writer keeps an entry without a time without one (LIST writes a date
// for every entry, so there only the times that were there must come back).
template <class Wiederlesen>
void RundreisePruefen(const Auflistung& a, Wiederlesen wiederlesen, bool zeitGeschrieben = true) {
    if (!a) {
        if (a.Beschreibung.empty() || !a.Eintraege.empty())
            __builtin_trap();
        return;
    }
    for (const Ferneintrag& e : a.Eintraege)
        if (e.Name.empty() || e.Name == "." || e.Name == ".." ||
            e.Name.find_first_of(std::string_view("/\0", 2)) != std::string::npos || (e.Ordner && e.Groesse != 0))
            __builtin_trap();
    const Auflistung b = wiederlesen(a);
    if (!b || b.Eintraege.size() != a.Eintraege.size())
        __builtin_trap();
    for (std::size_t i = 0; i < a.Eintraege.size(); ++i) {
        const Ferneintrag& x = a.Eintraege[i];
        const Ferneintrag& y = b.Eintraege[i];
        if (x.Name != y.Name || x.Groesse != y.Groesse || x.Ordner != y.Ordner)
            __builtin_trap();
        if ((zeitGeschrieben || x.Zeit) && x.Zeit != y.Zeit)
            __builtin_trap();
    }
}

// A listing read under kFuzzGrenzen keeps them.
inline void GrenzenPruefen(const Auflistung& a) {
    if (!a)
        return;
    std::size_t namensbytes = 0;
    for (const Ferneintrag& e : a.Eintraege)
        namensbytes += e.Name.size();
    if (a.Eintraege.size() > kFuzzGrenzen.Eintraege || namensbytes > kFuzzGrenzen.Namensbytes)
        __builtin_trap();
}

} // namespace tf::publish

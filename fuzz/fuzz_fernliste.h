#pragma once
// What every listing reader promises: a failure says why, a success lists names that can name
// a file in the folder, and the writer's bytes read back as the same entries.
#include <algorithm>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

template <class Wiederlesen> void RundreisePruefen(const Auflistung& a, Wiederlesen wiederlesen) {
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
    for (std::size_t i = 0; i < a.Eintraege.size(); ++i)
        if (a.Eintraege[i].Name != b.Eintraege[i].Name || a.Eintraege[i].Groesse != b.Eintraege[i].Groesse ||
            a.Eintraege[i].Ordner != b.Eintraege[i].Ordner)
            __builtin_trap();
}

} // namespace tf::publish

/*
 * Turns the local files, the remote listings and the record into a Plan. Planen first lists each
 * local folder without a present listing for creation. It then indexes remote files by folder and
 * name and compares every local file with its remote entry and its record. Each file is either
 * counted unchanged or queued, by its index, in the upload phase PhaseVon picks. Finally every
 * present listing is walked for leftover upload names and stale generated files, both sorted by
 * folder and name.
 */
#include "core/publish/plan.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "core/generator/dateinamen.h"

namespace tf::publish {
namespace {

// A folder absent from the map and one listed as not present both give nullptr.
const Auflistung* Liste(const Fernlisten& listen, std::string_view ordner) {
    const auto it = listen.find(ordner);
    return it == listen.end() || !it->second.Vorhanden ? nullptr : &it->second;
}

} // namespace

Phase PhaseVon(const LokaleDatei& datei) {
    // A file outside every edition (no Art) goes up in the last phase.
    if (!datei.Art)
        return Phase::Einstieg;
    switch (RolleIn(*datei.Art, datei.Name)) {
    case Dateirolle::Ressource:
        return Phase::Ressourcen;
    case Dateirolle::Seite:
        return Phase::Seiten;
    case Dateirolle::Uebersicht:
        return Phase::Uebersichten;
    }
    // Reached only for a role value outside the enumeration.
    return Phase::Seiten;
}

Plan Planen(const Bestand& bestand, const Fernlisten& listen, const Stand& stand) {
    Plan plan;
    // The folders keep bestand.Ordner's order, so parents come first only when that order has them
    // first.
    for (const std::string& o : bestand.Ordner)
        if (!Liste(listen, o))
            plan.AnzulegendeOrdner.push_back(o);

    // Remote files by folder and name.
    std::map<std::string_view, std::map<std::string_view, const Ferneintrag*>> fernDateien;
    // Subfolder entries are left out, so only files can match. The string_view keys point into
    // `listen`, which outlives the map.
    for (const auto& [o, liste] : listen)
        if (liste.Vorhanden)
            for (const Ferneintrag& e : liste.Eintraege)
                if (!e.Ordner)
                    fernDateien[o][e.Name] = &e;

    std::map<std::string_view, std::set<std::string_view>> lokal; // folder -> names
    for (std::size_t i = 0; i < bestand.Dateien.size(); ++i) {
        const LokaleDatei& d = bestand.Dateien[i];
        lokal[d.Ordner].insert(d.Name);
        const Ferneintrag* fern = nullptr;
        if (const auto o = fernDateien.find(d.Ordner); o != fernDateien.end())
            if (const auto e = o->second.find(d.Name); e != o->second.end())
                fern = e->second;
        const auto vermerkt = stand.Dateien.find(d.Pfad());
        // Unchanged needs all of these: a remote file of the same size, and a record entry with
        // the same size and SHA-256. The times must agree unless either side lacks one. Equal
        // sizes and hash but a remote time differing from the recorded one still means upload.
        const bool gleich = fern && fern->Groesse == d.Groesse &&
                            vermerkt != stand.Dateien.end() &&
                            vermerkt->second.Groesse == d.Groesse &&
                            vermerkt->second.Sha256 == d.Sha256 &&
                            (!vermerkt->second.FernZeit || !fern->Zeit ||
                             *vermerkt->second.FernZeit == *fern->Zeit);
        if (gleich) {
            ++plan.Unveraendert;
            continue;
        }
        // Indices keep the files' order within each phase. Bytes sums only the files to upload.
        plan.Hochladen[static_cast<std::size_t>(PhaseVon(d))].push_back(i);
        ++plan.Dateien;
        plan.Bytes += d.Groesse;
    }

    // Every listed folder: leftovers always; stale files of ours only in the editions' year
    // folders of this run.
    // (Named references, not a structured binding: clang 14 cannot capture those in a lambda.)
    for (const auto& ordnerliste : listen) {
        const std::string& o = ordnerliste.first;
        const auto& liste = ordnerliste.second;
        if (!liste.Vorhanden)
            continue;
        // Only a folder that is one of this run's output parts can hold stale files.
        const auto teil = std::find_if(bestand.Teile.begin(), bestand.Teile.end(),
                                       [&](const Ausgabeteil& t) { return t.Ordner == o; });
        // operator[] inserts an empty set for folders without local files, so every
        // generated-looking remote name there counts as stale.
        const auto& namen = lokal[o];
        for (const Ferneintrag& e : liste.Eintraege) {
            if (e.Ordner)
                continue;
            // Upload names are checked first, so a name is never both a leftover and stale.
            if (IstHochladename(e.Name)) {
                plan.Reste.push_back({o, e.Name});
            } else if (teil != bestand.Teile.end() && !namen.count(e.Name) &&
                       IstErzeugteDatei(teil->Art, e.Name, teil->Jahr)) {
                plan.Veraltet.push_back({o, e.Name});
            }
        }
    }
    const auto nachPfad = [](const Entfernauftrag& a, const Entfernauftrag& b) {
        return std::tie(a.Ordner, a.Name) < std::tie(b.Ordner, b.Name);
    };
    // Sorting by folder, then name, gives an order that does not depend on the listings' order.
    std::sort(plan.Veraltet.begin(), plan.Veraltet.end(), nachPfad);
    std::sort(plan.Reste.begin(), plan.Reste.end(), nachPfad);
    return plan;
}

} // namespace tf::publish

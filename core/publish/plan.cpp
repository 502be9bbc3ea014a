#include "core/publish/plan.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "core/generator/dateinamen.h"
#include "core/generator/modern/jahrgang.h"

namespace tf::publish {
namespace {

bool EndetAuf(std::string_view s, std::string_view ende) {
    return s.size() >= ende.size() && s.substr(s.size() - ende.size()) == ende;
}

// The kind of a remote folder for the removal of stale files, and its year.
std::optional<std::pair<Ausgabeordner, int>> Jahrgangsart(std::string_view ordner) {
    auto jahr = [](std::string_view s) -> std::optional<int> {
        if (s.size() != 4)
            return std::nullopt;
        int j = 0;
        for (const char c : s) {
            if (c < '0' || c > '9')
                return std::nullopt;
            j = j * 10 + (c - '0');
        }
        return j;
    };
    if (const auto j = jahr(ordner))
        return std::pair{Ausgabeordner::Jahrgang, *j};
    const std::string modern = std::string(kModernOrdner) + "/";
    if (ordner.substr(0, modern.size()) == modern)
        if (const auto j = jahr(ordner.substr(modern.size())))
            return std::pair{Ausgabeordner::ModernerJahrgang, *j};
    return std::nullopt;
}

const Auflistung* Liste(const Fernlisten& listen, std::string_view ordner) {
    const auto it = listen.find(ordner);
    return it == listen.end() || !it->second.Vorhanden ? nullptr : &it->second;
}

} // namespace

Phase PhaseVon(std::string_view ordner, std::string_view name) {
    if (ordner.empty())
        return Phase::Einstieg;
    if (!EndetAuf(name, ".html"))
        return Phase::Ressourcen;
    if (const auto art = Jahrgangsart(ordner)) {
        if (art->first == Ausgabeordner::Jahrgang && name == "kalender.html")
            return Phase::Uebersichten;
        if (art->first == Ausgabeordner::ModernerJahrgang &&
            (name == kModernKalender || name == kModernHeute))
            return Phase::Uebersichten;
    }
    return Phase::Seiten;
}

Plan Planen(const std::vector<LokaleDatei>& dateien, const std::vector<std::string>& ordner,
            const Fernlisten& listen, const Stand& stand, bool loeschen) {
    Plan plan;
    for (const std::string& o : ordner)
        if (!Liste(listen, o))
            plan.AnzulegendeOrdner.push_back(o);

    // Remote files by folder and name.
    std::map<std::string_view, std::map<std::string_view, const Ferneintrag*>> fernDateien;
    for (const auto& [o, liste] : listen)
        if (liste.Vorhanden)
            for (const Ferneintrag& e : liste.Eintraege)
                if (!e.Ordner)
                    fernDateien[o][e.Name] = &e;

    std::map<std::string_view, std::set<std::string_view>> lokal; // folder -> names
    for (std::size_t i = 0; i < dateien.size(); ++i) {
        const LokaleDatei& d = dateien[i];
        lokal[d.Ordner].insert(d.Name);
        const Ferneintrag* fern = nullptr;
        if (const auto o = fernDateien.find(d.Ordner); o != fernDateien.end())
            if (const auto e = o->second.find(d.Name); e != o->second.end())
                fern = e->second;
        const auto vermerkt = stand.Dateien.find(d.Pfad());
        const bool gleich = fern && fern->Groesse == d.Groesse &&
                            vermerkt != stand.Dateien.end() &&
                            vermerkt->second.Groesse == d.Groesse &&
                            vermerkt->second.Sha256 == d.Sha256;
        if (gleich) {
            ++plan.Unveraendert;
            continue;
        }
        plan.Hochladen[static_cast<std::size_t>(PhaseVon(d.Ordner, d.Name))].push_back(i);
        ++plan.Dateien;
        plan.Bytes += d.Groesse;
    }

    // Every listed folder: leftovers always; stale files of ours only in year folders that
    // are being published, and only with `loeschen`.
    for (const auto& [o, liste] : listen) {
        if (!liste.Vorhanden)
            continue;
        const auto art = Jahrgangsart(o);
        const bool imUmfang = std::find(ordner.begin(), ordner.end(), o) != ordner.end();
        const auto& namen = lokal[o];
        for (const Ferneintrag& e : liste.Eintraege) {
            if (e.Ordner)
                continue;
            if (IstHochladename(e.Name)) {
                plan.Reste.push_back({o, e.Name});
            } else if (loeschen && art && imUmfang && !namen.count(e.Name) &&
                       IstErzeugteDatei(art->first, e.Name, art->second)) {
                plan.Veraltet.push_back({o, e.Name});
            }
        }
    }
    const auto nachPfad = [](const Entfernauftrag& a, const Entfernauftrag& b) {
        return std::tie(a.Ordner, a.Name) < std::tie(b.Ordner, b.Name);
    };
    std::sort(plan.Veraltet.begin(), plan.Veraltet.end(), nachPfad);
    std::sort(plan.Reste.begin(), plan.Reste.end(), nachPfad);
    return plan;
}

} // namespace tf::publish

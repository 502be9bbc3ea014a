#include "core/publish/plan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "core/generator/dateinamen.h"

namespace tf::publish {
namespace {

const Auflistung* Liste(const Fernlisten& listen, std::string_view ordner) {
    const auto it = listen.find(ordner);
    return it == listen.end() || !it->second.Vorhanden ? nullptr : &it->second;
}

} // namespace

Phase PhaseVon(const LokaleDatei& datei) {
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
    return Phase::Seiten;
}

std::vector<std::string> AusmusterOrdner(const std::vector<int>& ausmustern) {
    std::vector<std::string> ordner;
    const auto dazu = [&](const std::string& o) {
        if (std::find(ordner.begin(), ordner.end(), o) == ordner.end())
            ordner.push_back(o);
    };
    for (const int jahr : ausmustern)
        for (const Ausgabe a : kAusgaben) {
            const std::string o = Ausgabeordner(a, jahr);
            for (std::size_t s = o.find('/'); s != std::string::npos; s = o.find('/', s + 1))
                dazu(o.substr(0, s));
            dazu(o);
        }
    return ordner;
}

Plan Planen(const Bestand& bestand, const Fernlisten& listen, const Stand& stand,
            const std::vector<int>& ausmustern) {
    Plan plan;
    for (const std::string& o : bestand.Ordner)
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
    for (std::size_t i = 0; i < bestand.Dateien.size(); ++i) {
        const LokaleDatei& d = bestand.Dateien[i];
        lokal[d.Ordner].insert(d.Name);
        const Ferneintrag* fern = nullptr;
        if (const auto o = fernDateien.find(d.Ordner); o != fernDateien.end())
            if (const auto e = o->second.find(d.Name); e != o->second.end())
                fern = e->second;
        const auto vermerkt = stand.Dateien.find(d.Pfad());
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
        plan.Hochladen[static_cast<std::size_t>(PhaseVon(d))].push_back(i);
        ++plan.Dateien;
        plan.Bytes += d.Groesse;
    }

    // Every listed folder: leftovers always; stale files of ours only in the editions' year
    // folders of this run.
    for (const auto& [o, liste] : listen) {
        if (!liste.Vorhanden)
            continue;
        const auto teil = std::find_if(bestand.Teile.begin(), bestand.Teile.end(),
                                       [&](const Ausgabeteil& t) { return t.Ordner == o; });
        const auto& namen = lokal[o];
        std::optional<std::pair<Ausgabe, int>> alt; // the edition and year when it is retired
        for (const int jahr : ausmustern)
            for (const Ausgabe a : kAusgaben)
                if (Ausgabeordner(a, jahr) == o)
                    alt.emplace(a, jahr);
        for (const Ferneintrag& e : liste.Eintraege) {
            if (e.Ordner)
                continue;
            if (IstHochladename(e.Name)) {
                plan.Reste.push_back({o, e.Name});
            } else if (alt && teil == bestand.Teile.end() && IstErzeugteDatei(alt->first, e.Name, alt->second)) {
                plan.Ausgemustert.push_back({o, e.Name});
            } else if (teil != bestand.Teile.end() && !namen.count(e.Name) &&
                       IstErzeugteDatei(teil->Art, e.Name, teil->Jahr)) {
                plan.Veraltet.push_back({o, e.Name});
            }
        }
    }
    const auto nachPfad = [](const Entfernauftrag& a, const Entfernauftrag& b) {
        return std::tie(a.Ordner, a.Name) < std::tie(b.Ordner, b.Name);
    };
    std::sort(plan.Veraltet.begin(), plan.Veraltet.end(), nachPfad);
    std::sort(plan.Reste.begin(), plan.Reste.end(), nachPfad);
    std::sort(plan.Ausgemustert.begin(), plan.Ausgemustert.end(), nachPfad);
    return plan;
}

} // namespace tf::publish

#pragma once
// A profile that has published: its record of its destination written as a finished run
// leaves it behind.
#include <filesystem>
#include <string>
#include <vector>

#include "core/publish/profil.h"
#include "core/publish/stand.h"

namespace tf::publish::test {

// Fills `p` as profile `name` (SFTP to "<name>.example", user "u", folder "/www") and writes
// its record holding `pfade`. The record file's path; empty when it could not be written.
inline std::filesystem::path VeroeffentlichtesProfil(Profil& p, const std::string& name,
                                                     const Profilorte& orte,
                                                     const std::vector<std::string>& pfade) {
    p.Name = name;
    p.Host = name + ".example";
    p.Benutzer = "u";
    p.Ordner = "/www";
    Stand s;
    s.Ziel = Zielkennung(VerbindungsangabenErstellen(p, orte));
    for (const std::string& pfad : pfade)
        s.Dateien[pfad] = {1, std::string(64, 'c')};
    const std::filesystem::path datei = Standdatei(orte, p.Name, s.Ziel);
    return StandSchreiben(datei, s) ? datei : std::filesystem::path();
}

} // namespace tf::publish::test

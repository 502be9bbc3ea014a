#pragma once
// The publisher's side of the turn of the year: where the yearly file is downloaded from, which
// CA vouches for that server, whether the user accepted the publisher's terms, and the two
// choices of the winter reminder. Kept in "Herausgeber.conf" beside "Profile.conf", in its
// style, readable by the user alone; the window and the command line read and write it:
//
//   [Herausgeber]
//   adresse = https://www.example.org/download/Losung_{JAHR}_XML.zip
//   zertifizierungsstelle = /etc/ssl/eigene-ca.pem
//   bedingungen_angenommen = 2026-12-01
//   bedingungen_adresse = https://www.example.org/nutzungsbedingungen/
//   erinnern = ja
//   automatisch = nein
//
// Every key is optional. `adresse` and `zertifizierungsstelle` are the user's to write by hand;
// a rewrite of the file keeps them as they were. An empty or missing `adresse` means the
// built-in template (kStandardAbrufvorlage); an empty `zertifizierungsstelle` the system's CAs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/ergebnis.h"
#include "core/publish/profil.h"

namespace tf::publish {

// The publisher's current address of the yearly XML download; "{JAHR}" stands for the year.
std::string StandardAbrufvorlage();
// The address of the publisher's terms that a fetch accepts.
std::string BedingungenAdresse();
// The publisher's download page, for the manual way (download, then import).
std::string DownloadSeite();

struct Herausgeberangaben {
    std::string Adresse;               // the template; empty = StandardAbrufvorlage()
    std::string Zertifizierungsstelle; // CA file; empty = the system's
    std::string BedingungenAngenommen; // "JJJJ-MM-TT" of the acceptance; empty = not accepted
    std::string BedingungenAdresse;    // the terms' address the user accepted
    bool Erinnern = true;              // the winter reminder outside the window
    bool Automatisch = false;          // the reminder does the whole turn of the year

    bool operator==(const Herausgeberangaben&) const = default;
    bool BedingungenAkzeptiert() const { return !BedingungenAngenommen.empty(); }
};

enum class Herausgeberfehler : std::uint8_t {
    Keiner,
    NichtLesbar,
    ZuGross,
    KeinUtf8,
    AbschnittUnbekannt, // a section other than [Herausgeber]
    OhneAbschnitt,
    OhneGleichheitszeichen,
    SchluesselUnbekannt,
    SchluesselDoppelt,
    WertUngueltig,      // an http address, one without {JAHR}, a switch that is neither ja nor nein
    NichtGeschrieben,
};
using Herausgeberergebnis = Ergebnis<Herausgeberfehler>;

struct Herausgeberdatei : Herausgeberergebnis {
    using Herausgeberergebnis::Herausgeberergebnis;
    Herausgeberdatei() = default;
    Herausgeberdatei(Herausgeberergebnis e) : Herausgeberergebnis(std::move(e)) {}
    Herausgeberangaben Angaben;
};

// "Herausgeber.conf" in the folder of the profiles.
std::filesystem::path HerausgeberdateiPfad(const Profilorte& orte);

// Reads the bytes of the file; a failure names the line and the key ("Zeile 2: ... „adresse“").
Herausgeberdatei HerausgeberAuswerten(std::string_view bytes);
// Reads the file; a missing file gives the defaults.
Herausgeberdatei HerausgeberLesen(const Profilorte& orte);
// The bytes of the file for `angaben`.
std::string HerausgeberText(const Herausgeberangaben& angaben);
// Writes the file (0600, its folder 0700) in one step. `adresse` and `zertifizierungsstelle`
// are taken from the file on disk when it can be read, so a hand-written value is never lost.
Herausgeberergebnis HerausgeberSpeichern(const Profilorte& orte, Herausgeberangaben angaben);

// The download address for `jahr`: the template with "{JAHR}" replaced.
std::string Abrufadresse(const Herausgeberangaben& angaben, int jahr);

} // namespace tf::publish

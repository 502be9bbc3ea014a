// profile add | show | remove | password
#include <map>

#include "cli/befehle.h"
#include "cli/profilhilfen.h"
#include "core/publish/jahreswechsel.h"
#include "core/publish/geheimnis.h"
#include "core/publish/bericht.h"
#include "core/publish/stand.h"
#include "core/publish/veroeffentlichung.h"

namespace tf::cli {
namespace {

namespace pub = tf::publish;

// Implements the profile subcommand. Profile picks add, show, remove, rename, password or test by
// the first argument, and each handler checks the shape of its own arguments before it reads
// anything. Handlers that change the list load the whole profile file with ProfileLaden, edit the
// vector in memory and write it back through Speichern; a failed load or save stops the command
// with kAbgelehnt before any later step. A call of the wrong shape prints the usage of kProfil and
// returns kAufruffehler. Status text goes to the error stream, while show writes the profiles
// themselves to the output stream.
const Befehlsbeschreibung kProfil{
    "profile",
    {{"profile add NAME --protocol sftp|ftps|ftp|webdav --host HOST [--port N] --user BENUTZER "
      "--folder ORDNER [--key DATEI] [--url ADRESSE]",
      "legt ein Profil zum Veröffentlichen an (oder ändert es)"},
     {"profile show [NAME]", "zeigt die Profile (ohne Passwörter)"},
     {"profile remove NAME", "entfernt ein Profil mit seinem Passwort im Schlüsselbund"},
     {"profile rename ALT NEU",
      "benennt ein Profil um; Passwort und Vermerk des Veröffentlichten ziehen mit"},
     {"profile password NAME",
      "liest das Passwort von der Standardeingabe und speichert es im Schlüsselbund"},
     {"profile test NAME [--trust-host[=SHA256:...]]",
      "verbindet, listet den Ordner, legt eine Probedatei ab und löscht sie wieder"}},
    "Ein Profil sagt, wohin „tagesfunke publish“ die Tagesfunke hochlädt. Die Profile\n"
    "stehen in ~/.config/Editor für Tagesfunke/Profile.conf (bzw. unter\n"
    "$XDG_CONFIG_HOME); das Fenster verwendet dieselbe Datei. Ein Passwort steht nie\n"
    "darin, auch nicht auf der Kommandozeile.\n"
    "\n"
    "  --protocol P     sftp, ftps (FTP mit TLS), ftp (unverschlüsselt) oder webdav\n"
    "                   (https; für http den Host als http://HOST angeben)\n"
    "  --host HOST      Name oder Adresse des Servers\n"
    "  --port N         Port, wenn nicht der übliche (22, 21, 443 bzw. 80)\n"
    "  --user BENUTZER  Benutzername beim Server\n"
    "  --folder ORDNER  Ordner auf dem Server, der dem Datenordner entspricht\n"
    "  --key DATEI      SFTP: privater Schlüssel (sonst ssh-agent oder ~/.ssh)\n"
    "  --url ADRESSE    öffentliche Adresse dieses Ordners im Internet (optional)\n"
    "\n"
    "profile password NAME liest das Passwort aus der Standardeingabe (am Terminal\n"
    "ohne Anzeige) und speichert es im Schlüsselbund des Desktops. Ohne\n"
    "Schlüsselbund, etwa für cron, kann es in ~/.netrc stehen:\n"
    "  machine HOST login BENUTZER password PASSWORT\n"
    "(die Datei nur für Sie lesbar: chmod 600 ~/.netrc).\n"
    "\n"
    "profile test NAME prüft das Profil, ohne etwas zu veröffentlichen: anmelden, den\n"
    "Ordner auflisten (ein fehlender wird angelegt), eine Probedatei ablegen und\n"
    "wieder löschen; ein Satz sagt, was geklappt hat oder woran es scheitert.\n"
    "--trust-host vertraut dabei einem noch unbekannten Server wie bei publish."};

// Wraps a name in German low-high quotation marks for messages, e.g. web becomes „web“.
std::string Angefuehrt(std::string_view s) {
    return "„" + std::string(s) + "“";
}

// The option names of "profile add" and the profile's keys they set.
const std::map<std::string_view, std::string_view> kOptionen = {
    {"--protocol", "protokoll"}, {"--host", "host"},     {"--port", "port"},
    {"--user", "benutzer"},      {"--folder", "ordner"}, {"--key", "schluessel"},
    {"--url", "adresse"}};

// Writes the whole list to the profile file. On failure it prints the store's description and
// returns false, so callers stop before touching the keyring or printing success.
bool Speichern(Kontext& k, const pub::Profilorte& orte, const std::vector<pub::Profil>& profile) {
    const pub::Profilergebnis e = pub::ProfileSpeichern(orte.Profildatei, profile);
    if (!e) {
        k.Fehler << e.Beschreibung << "\n";
        return false;
    }
    return true;
}

// Handles profile add NAME followed by option-value pairs. An existing profile of the same name is
// replaced; otherwise the new one is appended.
int Anlegen(Kontext& k, const pub::Profilorte& orte) {
    const std::vector<std::string>& a = k.Argumente;
    // The name must be present and must not look like an option, so profile add --host x is
    // rejected instead of creating a profile called --host.
    if (a.size() < 2 || a[1].empty() || a[1][0] == '-')
        return Aufruffehler(k, kProfil);
    std::map<std::string_view, std::string> werte;
    // Options come strictly in pairs from index 2. Each option must be known, must have a value
    // after it and may appear only once; e.g. add web --host a --host b fails on the repeated host
    // key.
    for (std::size_t i = 2; i < a.size(); i += 2) {
        const auto o = kOptionen.find(a[i]);
        if (o == kOptionen.end() || i + 1 >= a.size() || werte.count(o->second))
            return Aufruffehler(k, kProfil);
        werte[o->second] = a[i + 1];
    }
    // Port, key and URL are optional, but all four listed keys must have been given.
    for (const std::string_view pflicht : {"protokoll", "host", "benutzer", "ordner"})
        if (!werte.count(pflicht))
            return Aufruffehler(k, kProfil);

    pub::Profil p;
    p.Name = a[1];
    // WebDAV over http is given by the address scheme of the host.
    std::string& host = werte["host"];
    if (werte["protokoll"] == "webdav") {
        for (const std::string_view schema : {"https://", "http://"})
            if (host.rfind(schema, 0) == 0) {
                p.Https = schema == "https://";
                host.erase(0, schema.size());
                while (!host.empty() && host.back() == '/')
                    host.pop_back();
            }
    }
    // A key file is resolved against the current directory and must be a regular file now. The
    // stored path is absolute and normalised, so it still works when publish runs from another
    // directory.
    if (werte.count("schluessel")) {
        std::error_code ec;
        const fs::path schluessel = fs::absolute(werte["schluessel"], ec);
        if (ec || !fs::is_regular_file(schluessel, ec)) {
            k.Fehler << "Die Schlüsseldatei gibt es nicht: " << werte["schluessel"] << "\n";
            return kAbgelehnt;
        }
        werte["schluessel"] = schluessel.lexically_normal().string();
    }
    // Every option is applied through the publish layer, in the map's alphabetical key order. The
    // first value it refuses ends the command as a call error.
    for (const auto& [schluessel, wert] : werte) {
        const pub::Profilergebnis e = pub::ProfilfeldSetzen(p, schluessel, wert);
        if (!e) {
            k.Fehler << e.Beschreibung << "\n";
            return kAufruffehler;
        }
    }
    // Checks the whole profile once all fields are set, for rules that span several fields; a
    // failure here also counts as a call error.
    if (const pub::Profilergebnis e = pub::ProfilPruefen(p); !e) {
        k.Fehler << e.Beschreibung << "\n";
        return kAufruffehler;
    }

    // The file is read only after the new profile has passed all checks, so a bad call never
    // touches the stored list.
    auto profile = ProfileLaden(k, orte);
    if (!profile)
        return kAbgelehnt;
    bool geaendert = false;
    // Names are compared exactly. On a match, the stored entry is replaced in place and keeps its
    // position in the file. VerborgeneFelderUebernehmen is called first with the new and the
    // stored profile, so anything it copies into p survives the assignment.
    for (pub::Profil& vorhanden : *profile)
        if (vorhanden.Name == p.Name) {
            pub::VerborgeneFelderUebernehmen(p, vorhanden);
            vorhanden = p;
            geaendert = true;
        }
    if (!geaendert)
        profile->push_back(p);
    if (!Speichern(k, orte, *profile))
        return kAbgelehnt;
    // The confirmation names the file written and says whether the profile was changed or created.
    k.Fehler << "Profil " << Angefuehrt(p.Name) << (geaendert ? " geändert: " : " angelegt: ")
             << orte.Profildatei.string() << "\n";
    // The warning comes after saving, for a profile the publish layer reports as unencrypted. For
    // WebDAV the protocol name alone would not show that http is meant, hence the extra words.
    if (pub::Unverschluesselt(p))
        k.Fehler << "Achtung: " << pub::ProtokollName(p.Art)
                 << (p.Art == pub::Protokoll::Webdav ? " über http" : "")
                 << " ist unverschlüsselt; Passwort und Seiten gehen lesbar über das Netz.\n";
    return kErfolg;
}

// Tells show where PasswortSuchen found the password without ever printing it. Keine, and any
// value the switch does not name, fall through to nicht gespeichert.
std::string_view Passwortort(const pub::Profil& p, const pub::Profilorte& orte) {
    const pub::Passwortfund f = pub::PasswortSuchen(p, orte.Netrc);
    switch (f.Quelle) {
    case pub::Passwortquelle::Schluesselbund:
        return "im Schlüsselbund";
    case pub::Passwortquelle::Netrc:
        return "in ~/.netrc";
    case pub::Passwortquelle::Keine:
        break;
    }
    return "nicht gespeichert";
}

// The years the record of the profile's destination shows online: "2026, 2027" or "nichts".
std::string OnlineJahre(const pub::Profil& p, const pub::Profilorte& orte) {
    std::string text;
    for (const int j : pub::VeroeffentlichteJahre(p, orte))
        text += (text.empty() ? "" : ", ") + std::to_string(j);
    return text.empty() ? "nichts" : text;
}

// Prints every profile, or only the one named, as a bracketed section. The section holds
// ProfilZeilen, then comment lines for the password location, the online years and an optional
// note on old volumes.
int Zeigen(Kontext& k, const pub::Profilorte& orte) {
    // At most one name is accepted.
    if (k.Argumente.size() > 2)
        return Aufruffehler(k, kProfil);
    auto profile = ProfileLaden(k, orte);
    if (!profile)
        return kAbgelehnt;
    bool gefunden = false;
    for (const pub::Profil& p : *profile) {
        if (k.Argumente.size() == 2 && p.Name != k.Argumente[1])
            continue;
        // A blank line goes before every section except the first.
        if (gefunden)
            k.Aus << "\n";
        gefunden = true;
        k.Aus << "[" << p.Name << "]\n" << pub::ProfilZeilen(p) << "# Passwort: "
              << Passwortort(p, orte) << "\n# Online: " << OnlineJahre(p, orte) << "\n";
        // The current year comes from Jetzt, which uses a date given in TAGESFUNKE_HEUTE instead
        // of the clock. The note line is printed only when AlteJahrgaengeText returns text.
        const std::vector<int> alt =
            pub::AlteJahrgaenge(pub::VeroeffentlichteJahre(p, orte), pub::DatumVon(Jetzt()).Jahr);
        if (const std::string satz = pub::AlteJahrgaengeText(alt, pub::Berichtsworte{}.AlteEntfernen);
            !satz.empty())
            k.Aus << "# " << satz << "\n";
    }
    // A name that matched nothing is an error; the message is built from the name and the loaded
    // list.
    if (k.Argumente.size() == 2 && !gefunden) {
        k.Fehler << pub::UnbekanntesProfilText(k.Argumente[1], *profile) << "\n";
        return kAbgelehnt;
    }
    // With no name and no profiles the command still succeeds, but prints a hint on the error
    // stream.
    if (profile->empty())
        k.Fehler << "Es ist noch kein Profil angelegt (tagesfunke profile add).\n";
    return kErfolg;
}

// Removes one profile. The file is saved first; only after that are the keyring entry and the
// stored states for that name removed.
int Entfernen(Kontext& k, const pub::Profilorte& orte) {
    if (k.Argumente.size() != 2)
        return Aufruffehler(k, kProfil);
    auto profile = ProfileLaden(k, orte);
    if (!profile)
        return kAbgelehnt;
    const auto it = std::find_if(profile->begin(), profile->end(), [&](const pub::Profil& p) {
        return p.Name == k.Argumente[1];
    });
    if (it == profile->end()) {
        k.Fehler << pub::UnbekanntesProfilText(k.Argumente[1], *profile) << "\n";
        return kAbgelehnt;
    }
    // This is a copy because erase invalidates the iterator, and the keyring and state cleanup
    // below still need the profile.
    const pub::Profil weg = *it;
    profile->erase(it);
    if (!Speichern(k, orte, *profile))
        return kAbgelehnt;
    // A keyring failure is reported but does not change the result, since the profile is already
    // gone from the file.
    if (const auto e = pub::SchluesselbundEntfernen(weg); !e)
        k.Fehler << e.Beschreibung << "\n";
    pub::StaendeEntfernen(orte, weg.Name);
    k.Fehler << "Profil " << Angefuehrt(weg.Name) << " entfernt.\n";
    return kErfolg;
}

// Checks only the shape of the call: two non-empty names, the new one not starting with a dash.
// Everything else, including the renaming itself, happens in ProfilUmbenennen, and its failure
// becomes kAbgelehnt.
int Umbenennen(Kontext& k, const pub::Profilorte& orte) {
    const std::vector<std::string>& a = k.Argumente;
    if (a.size() != 3 || a[1].empty() || a[2].empty() || a[2][0] == '-')
        return Aufruffehler(k, kProfil);
    if (const pub::Profilergebnis e = pub::ProfilUmbenennen(orte, a[1], a[2]); !e) {
        k.Fehler << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    k.Fehler << "Profil " << Angefuehrt(a[1]) << " heißt jetzt " << Angefuehrt(a[2]) << ".\n";
    return kErfolg;
}

// Reads one line with PasswortEinlesen, which turns off echo on a terminal, and stores it in the
// keyring for the named profile.
int PasswortSpeichern(Kontext& k, const pub::Profilorte& orte) {
    if (k.Argumente.size() != 2)
        return Aufruffehler(k, kProfil);
    auto profile = ProfileLaden(k, orte);
    if (!profile)
        return kAbgelehnt;
    const pub::Profil* p = pub::ProfilSuchen(*profile, k.Argumente[1]);
    if (!p) {
        k.Fehler << pub::UnbekanntesProfilText(k.Argumente[1], *profile) << "\n";
        return kAbgelehnt;
    }
    const auto passwort = PasswortEinlesen(
        k, "Passwort für " + p->Benutzer + "@" + p->Host + " (Profil " + p->Name + "): ");
    // End of input and an empty line both mean nothing is stored, so the keyring entry is never
    // set to an empty password.
    if (!passwort || passwort->empty()) {
        k.Fehler << "Es wurde kein Passwort eingegeben; nichts gespeichert.\n";
        return kAbgelehnt;
    }
    const pub::Schluesselbundergebnis e = pub::SchluesselbundSpeichern(*p, *passwort);
    if (!e) {
        k.Fehler << e.Beschreibung << "\n";
        // The ~/.netrc line is suggested only when the keyring cannot be reached. Host and user
        // are filled in and the password is left as dots.
        if (e.Fehler == pub::Schluesselbundfehler::NichtErreichbar)
            k.Fehler << "Ohne Schlüsselbund kann das Passwort in ~/.netrc stehen (nur für Sie "
                        "lesbar, chmod 600):\n  machine "
                     << p->Host << " login " << p->Benutzer << " password ...\n";
        return kAbgelehnt;
    }
    k.Fehler << "Das Passwort für das Profil " << Angefuehrt(p->Name)
             << " steht jetzt im Schlüsselbund.\n";
    return kErfolg;
}

// Every argument after the name must be a trust option. VertrauensoptionLesen may advance i to
// take a following SHA256 fingerprint, and it sets falsch for a repeated or malformed option.
int Testen(Kontext& k, const pub::Profilorte& orte) {
    const std::vector<std::string>& a = k.Argumente;
    if (a.size() < 2)
        return Aufruffehler(k, kProfil);
    pub::Testauftrag auftrag;
    auftrag.Profilname = a[1];
    for (std::size_t i = 2; i < a.size(); ++i) {
        bool falsch = false;
        if (!VertrauensoptionLesen(a, i, auftrag.Vertrauen, falsch) || falsch)
            return Aufruffehler(k, kProfil);
    }
    // Terminalrueckfragen answers the test's questions on the terminal. The single summary
    // sentence goes to the error stream, and the run outcome becomes the exit code.
    Terminalrueckfragen rueckfragen(k);
    const pub::Profiltest t = pub::ProfilTesten(orte, auftrag, rueckfragen);
    k.Fehler << t.Satz << "\n";
    return Ausgangscode(t.Ausgang);
}

// The profile locations are worked out once and passed to every handler; any unknown word, or no
// word at all, is a call error.
int Profile(Kontext& k) {
    if (k.Argumente.empty())
        return Aufruffehler(k, kProfil);
    const pub::Profilorte orte = pub::ProfilorteErmitteln();
    const std::string& was = k.Argumente[0];
    if (was == "add")
        return Anlegen(k, orte);
    if (was == "show")
        return Zeigen(k, orte);
    if (was == "remove")
        return Entfernen(k, orte);
    if (was == "rename")
        return Umbenennen(k, orte);
    if (was == "password")
        return PasswortSpeichern(k, orte);
    if (was == "test")
        return Testen(k, orte);
    return Aufruffehler(k, kProfil);
}

// Registration runs during static initialisation, so profile is in the command table before main
// looks it up.
const bool registriert = BefehlRegistrieren(kProfil, &Profile);

} // namespace
} // namespace tf::cli

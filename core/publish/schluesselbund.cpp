// The keyring through the Secret Service API, and the password lookup of a profile.
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/publish/geheimnis.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace {

// Entries are told apart by four string attributes: profile name, protocol name, host and user.
// The nullptr row ends the attribute list. The schema is static, so the returned pointer is valid
// for every call. Lookup, store and clear all pass the same four attributes, so they address the
// same entry.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "de.kolvander.Tagesfunke.Profil",
        SECRET_SCHEMA_NONE,
        {
            {"profil", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"protokoll", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"host", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"benutzer", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Shared by every failure that means no keyring service could be reached.
constexpr std::string_view kNichtErreichbar =
    "Es ist kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem Dienst für "
    "Passwörter, wie ihn der Desktop mitbringt).";

// Without a session bus address and without the per-user bus socket, asking would only try to
// start a bus of its own; that is not a keyring the desktop would see.
bool SitzungsbusVorhanden() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a)
        return true;
    // With no bus address, the per-user socket "bus" in the runtime folder counts as a session bus
    // only if stat shows a socket there.
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
        struct stat st {};
        const std::string bus = std::string(r) + "/bus";
        return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    return false;
}

// A GError of libsecret: whether it means that no service could be reached.
bool IstNichtErreichbar(const GError* e) {
    // D-Bus and I/O errors count as "no service". Any other domain is taken as the keyring
    // refusing the request.
    return e->domain == G_DBUS_ERROR || e->domain == G_IO_ERROR;
}

// Takes ownership of e and frees it, so callers must not use or free it afterwards.
Schluesselbundergebnis AusFehler(GError* e, std::string_view was) {
    Schluesselbundergebnis r;
    if (IstNichtErreichbar(e)) {
        r = {Schluesselbundfehler::NichtErreichbar, 0, std::string(kNichtErreichbar)};
    } else {
        std::string text = "Der Schlüsselbund hat das ";
        text += was;
        text += " abgelehnt: ";
        text += Anzeigbar(e->message ? e->message : ""); // another process's words
        r = {Schluesselbundfehler::Fehlgeschlagen, 0, std::move(text)};
    }
    g_error_free(e);
    return r;
}

// The label the keyring shows for the entry: profile name and user@host.
std::string Beschriftung(const Profil& p) {
    return "Tagesfunke veröffentlichen: " + p.Name + " (" + p.Benutzer + "@" + p.Host + ")";
}

} // namespace

// A lookup with no error and no entry leaves Passwort empty. That is a success, not a failure.
Schluesselbundsuche SchluesselbundSuchen(const Profil& p) {
    if (!SitzungsbusVorhanden())
        return Schluesselbundergebnis{Schluesselbundfehler::NichtErreichbar, 0,
                                      std::string(kNichtErreichbar)};
    GError* fehler = nullptr;
    gchar* wert = secret_password_lookup_sync(
        Schema(), nullptr, &fehler, "profil", p.Name.c_str(), "protokoll",
        std::string(ProtokollName(p.Art)).c_str(), "host", p.Host.c_str(), "benutzer",
        p.Benutzer.c_str(), nullptr);
    if (fehler)
        return AusFehler(fehler, "Suchen");
    Schluesselbundsuche s;
    if (wert) {
        s.Passwort = std::string(wert);
        // libsecret's result is copied into a std::string and then freed with its matching
        // function.
        secret_password_free(wert);
    }
    return s;
}

Schluesselbundergebnis SchluesselbundSpeichern(const Profil& p, std::string_view passwort) {
    if (!SitzungsbusVorhanden())
        return {Schluesselbundfehler::NichtErreichbar, 0, std::string(kNichtErreichbar)};
    // Copied into a std::string to get a NUL-terminated text for the C call.
    const std::string geheim(passwort);
    GError* fehler = nullptr;
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, Beschriftung(p).c_str(),
                               geheim.c_str(), nullptr, &fehler, "profil", p.Name.c_str(),
                               "protokoll", std::string(ProtokollName(p.Art)).c_str(), "host",
                               p.Host.c_str(), "benutzer", p.Benutzer.c_str(), nullptr);
    if (fehler)
        return AusFehler(fehler, "Speichern");
    return {};
}

Schluesselbundergebnis SchluesselbundEntfernen(const Profil& p) {
    // Without a session bus there is no keyring entry to remove, so this counts as success.
    if (!SitzungsbusVorhanden())
        return {};
    GError* fehler = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &fehler, "profil", p.Name.c_str(), "protokoll",
                               std::string(ProtokollName(p.Art)).c_str(), "host", p.Host.c_str(),
                               "benutzer", p.Benutzer.c_str(), nullptr);
    if (fehler) {
        Schluesselbundergebnis r = AusFehler(fehler, "Entfernen");
        // An unreachable service is likewise treated as nothing to remove. Only a refusal is
        // returned.
        if (r.Fehler == Schluesselbundfehler::NichtErreichbar)
            return {};
        return r;
    }
    return {};
}

// The keyring is asked first and ~/.netrc only after that. A keyring that fails for another reason
// still counts as reachable here, and the search goes on to netrc.
Passwortfund PasswortSuchen(const Profil& p, const std::filesystem::path& netrc) {
    Passwortfund fund;
    Schluesselbundsuche s = SchluesselbundSuchen(p);
    fund.SchluesselbundErreichbar = s.Fehler != Schluesselbundfehler::NichtErreichbar;
    if (s.Passwort) {
        fund.Passwort = std::move(s.Passwort);
        fund.Quelle = Passwortquelle::Schluesselbund;
        return fund;
    }
    // An empty netrc path, given when no home folder is known, ends the search with no password.
    if (netrc.empty())
        return fund;
    const Netrc n = NetrcLesen(netrc);
    if (!n) {
        // An unreadable or invalid netrc is not an error of the search. Its reason is kept for
        // PasswortFehltText.
        fund.NetrcMeldung = netrc.string() + ": " + n.Beschreibung;
        return fund;
    }
    if (auto pw = NetrcPasswort(n.Eintraege, p.Host, p.Benutzer)) {
        fund.Passwort = std::move(pw);
        fund.Quelle = Passwortquelle::Netrc;
    }
    return fund;
}

std::string PasswortFehltText(const Profil& p, const Passwortfund& fund) {
    std::string text;
    if (!fund.NetrcMeldung.empty())
        text += "~/.netrc wird nicht verwendet: " + fund.NetrcMeldung + "\n";
    // The netrc line the user should add, with the password left as "...".
    const std::string eintrag = "  machine " + p.Host + " login " + p.Benutzer + " password ...";
    // Without a keyring, only the netrc route is offered. Otherwise the message names both the
    // command and netrc.
    if (!fund.SchluesselbundErreichbar)
        return text + "Kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem Dienst für "
                      "Passwörter, wie ihn der Desktop mitbringt), darum kann das Passwort für "
                      "das Profil „" + p.Name + "“ nicht von dort kommen.\n"
                      "Ohne Schlüsselbund, etwa für den Betrieb ohne Anmeldung am Desktop (cron), "
                      "gehört es in ~/.netrc, die nur Sie lesen dürfen (chmod 600 ~/.netrc):\n" +
               eintrag;
    return text + "Für das Profil „" + p.Name + "“ ist kein Passwort gespeichert.\n"
                  "Speichern Sie es mit „tagesfunke profile password " + p.Name +
           "“ im Schlüsselbund oder, für den Betrieb ohne Anmeldung am Desktop (cron), in "
           "~/.netrc, die nur Sie lesen dürfen (chmod 600 ~/.netrc):\n" +
           eintrag;
}

} // namespace tf::publish

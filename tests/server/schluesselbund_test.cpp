// The private Secret Service, used through libsecret and Debian's secret-tool.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "tests/support/server/schluesselbund.h"

namespace tf::testserver {
namespace {

// The attribute list ends with a nullptr name, and "profil" is the only attribute, so every store
// and lookup below keys on the profile alone.
const SecretSchema kSchema = {"de.tagesfunke.Test",
                              SECRET_SCHEMA_DONT_MATCH_NAME, // also finds secret-tool's entries
                              {{"profil", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Stores a password for a profile; the error text when it fails.
std::string Speichern(const std::string& profil, const std::string& passwort) {
    // The attribute varargs end with nullptr; SECRET_COLLECTION_DEFAULT stores into the service's
    // default collection.
    GError* fehler = nullptr;
    secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, "Tagesfunke Test",
                               passwort.c_str(), nullptr, &fehler, "profil", profil.c_str(),
                               nullptr);
    // An empty result means success, so callers write ASSERT_EQ(..., "") and the message shows up
    // in the failure output.
    std::string text = fehler ? fehler->message : "";
    if (fehler)
        g_error_free(fehler);
    return text;
}

// The stored password, or nothing; `fehler` gets the error text.
std::optional<std::string> Suchen(const std::string& profil, std::string* fehlertext = nullptr) {
    GError* fehler = nullptr;
    // Both "nothing stored" and a failed call return nullptr, so only fehlertext tells them apart.
    gchar* passwort =
        secret_password_lookup_sync(&kSchema, nullptr, &fehler, "profil", profil.c_str(), nullptr);
    if (fehler && fehlertext)
        *fehlertext = fehler->message;
    if (fehler)
        g_error_free(fehler);
    if (!passwort)
        return std::nullopt;
    // The libsecret string must be released with secret_password_free, so it is copied before
    // being freed.
    std::string p = passwort;
    secret_password_free(passwort);
    return p;
}

// nullopt for an unset variable keeps it distinct from one set to an empty string.
std::optional<std::string> Umgebung(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::optional<std::string>(wert) : std::nullopt;
}

TEST(Schluesselbund, SpeichertUndFindetPasswoerterUeberLibsecretUndSecretTool) {
    // Both values are taken before the keyring exists, so the checks can compare against the
    // environment it was started from.
    const auto busVorher = Umgebung("DBUS_SESSION_BUS_ADDRESS");
    const auto heimVorher = Umgebung("HOME");
    std::vector<pid_t> prozesse;
    {
        Schluesselbund bund;
        EXPECT_EQ(Umgebung("DBUS_SESSION_BUS_ADDRESS"), bund.Busadresse());
        EXPECT_EQ(Umgebung("HOME"), heimVorher);
        ASSERT_EQ(Speichern("web", "geheim äöü"), "") << bund.Serverlog();
        EXPECT_EQ(Suchen("web"), "geheim äöü");
        EXPECT_EQ(Suchen("anderes"), std::nullopt);
        // Programs the test starts reach the same keyring.
        const auto gefunden = Ausfuehren({{"secret-tool", "lookup", "profil", "web"}});
        EXPECT_EQ(gefunden.Code, 0) << gefunden.Ausgabe;
        EXPECT_EQ(gefunden.Ausgabe, "geheim äöü");
        // The second element is fed to secret-tool's standard input, which it reads as the secret
        // to store.
        EXPECT_EQ(Ausfuehren({{"secret-tool", "store", "--label=x", "profil", "cron"}, "nacht"})
                      .Code,
                  0);
        EXPECT_EQ(Suchen("cron"), "nacht");
        // Copied inside the block, because the destructor at the closing brace must have ended
        // these processes, which the loop below checks.
        prozesse = bund.Prozesse();
        EXPECT_FALSE(prozesse.empty());
    }
    EXPECT_EQ(Umgebung("DBUS_SESSION_BUS_ADDRESS"), busVorher);
    for (const pid_t p : prozesse)
        EXPECT_FALSE(ProzessLebt(p)) << p;
}

// The first keyring is destroyed before the second starts, so finding nothing under "web" shows
// that stored data does not carry over.
TEST(Schluesselbund, EinNeuerBundImSelbenProzessIstLeer) {
    {
        Schluesselbund erster;
        ASSERT_EQ(Speichern("web", "eins"), "");
    }
    Schluesselbund zweiter;
    EXPECT_EQ(Suchen("web"), std::nullopt);
    ASSERT_EQ(Speichern("web", "zwei"), "") << zweiter.Serverlog();
    EXPECT_EQ(Suchen("web"), "zwei");
}

// With the service gone, the lookup must fail with an error text rather than quietly reporting
// "not found".
TEST(Schluesselbund, OhneDienstMeldetLibsecretEinenFehler) {
    Schluesselbund bund;
    bund.DienstBeenden();
    EXPECT_FALSE(bund.DienstLaeuft());
    std::string fehler;
    EXPECT_EQ(Suchen("web", &fehler), std::nullopt);
    EXPECT_NE(fehler, "");
}

} // namespace
} // namespace tf::testserver

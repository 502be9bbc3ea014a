// Login by password ("password" and "keyboard-interactive") against a real sshd. sshd checks
// passwords against the shadow file, so the server runs in a mount namespace of its own where a
// temporary shadow file with a random password for the test user lies over /etc/shadow (and,
// for keyboard-interactive, a PAM configuration of plain password checks over sshd's); nothing
// outside changes. Needs root.
#include <gtest/gtest.h>

#include <sstream>

#include "core/publish/sftp/sftp_gegenstelle.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/sftpserver.h"

namespace tf {
namespace {

using namespace tf::test;
using namespace tf::publish;
using namespace std::chrono_literals;
namespace ts = tf::testserver;

// Selects which of sshd's password methods the server enables.
enum class Verfahren { Passwort, Tastatur };

class SftpPasswortServer : public ts::SftpServer {
  public:
    // The random password is set before the files that depend on it are written. Neustarten runs
    // only once both files exist and the derived object is complete. Any virtual call made during
    // the base constructor would reach the base versions, not these overrides.
    explicit SftpPasswortServer(Verfahren verfahren)
        : verfahren_(verfahren), passwort_(ts::Zufallstext(20)) {
        // PAM authenticates and checks accounts through pam_unix, which reads the shadow file
        // bound in below; password changes are denied.
        ts::Schreiben(Datei("pam"),
                      "auth required pam_unix.so\naccount required pam_unix.so\n"
                      "session required pam_permit.so\npassword required pam_deny.so\n",
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read);
        // The password reaches openssl through standard input, not its argument list. Only the
        // first line of the output is kept as the hash.
        const std::string hash =
            ts::Pflicht({{"openssl", "passwd", "-6", "-stdin"}, passwort_ + "\n"});
        // One line for the test user with the hash; readable and writable by the owner only.
        ts::Schreiben(Datei("shadow"),
                      Benutzer() + ":" + hash.substr(0, hash.find('\n')) + ":19000:0:99999:7:::\n",
                      fs::perms::owner_read | fs::perms::owner_write);
        Neustarten();
    }
    const std::string& Passwort() const { return passwort_; }

  protected:
    // Starts from the base configuration and swaps the public-key-only settings for the chosen
    // method. Keyboard-interactive turns on KbdInteractiveAuthentication and UsePAM, while
    // password turns on PasswordAuthentication and leaves PAM off.
    void KonfigurationSchreiben() override {
        ts::SftpServer::KonfigurationSchreiben();
        std::string k = ts::Lesen(Datei("sshd_config"));
        const bool tastatur = verfahren_ == Verfahren::Tastatur;
        const std::pair<std::string, std::string> ersetzungen[] = {
            {"AuthenticationMethods publickey",
             tastatur ? "AuthenticationMethods keyboard-interactive" : "AuthenticationMethods password"},
            {"PasswordAuthentication no", tastatur ? "PasswordAuthentication no" : "PasswordAuthentication yes"},
            {"KbdInteractiveAuthentication no",
             tastatur ? "KbdInteractiveAuthentication yes" : "KbdInteractiveAuthentication no"},
            {"UsePAM no", tastatur ? "UsePAM yes" : "UsePAM no"},
            {"PermitRootLogin prohibit-password", "PermitRootLogin yes"}};
        // Each search text must be present exactly as written: find returning npos would make
        // replace throw std::out_of_range.
        for (const auto& [alt, neu] : ersetzungen)
            k.replace(k.find(alt), alt.size(), neu);
        ts::Schreiben(Datei("sshd_config"), k, fs::perms::owner_read | fs::perms::owner_write);
    }
    ts::Aufruf Befehl() const override {
        // sshd runs in a new mount namespace with private propagation, so the bind mounts stay
        // inside it. $1 (the shadow file) and $2 (the PAM file) cover /etc/shadow and
        // /etc/pam.d/sshd. If /run/sshd is missing, a tmpfs on /run provides it. shift 2 then
        // leaves only the sshd command, which exec runs with -D -e and the written configuration;
        // the separate "sh" argument becomes $0.
        ts::Aufruf a{{"unshare", "--mount", "--propagation", "private", "sh", "-c",
                      "mount --bind \"$1\" /etc/shadow && mount --bind \"$2\" /etc/pam.d/sshd && "
                      "{ [ -d /run/sshd ] || { mount -t tmpfs -o mode=755 tf-sshd /run && mkdir -m "
                      "755 /run/sshd; }; } && shift 2 && exec \"$@\"",
                      "sh", Datei("shadow").string(), Datei("pam").string(),
                      ts::Programmpfad("sshd"), "-D", "-e", "-f",
                      Datei("sshd_config").string()}};
        return a;
    }

  private:
    Verfahren verfahren_;
    std::string passwort_;
};

class SftpPasswortanmeldung : public ::testing::TestWithParam<Verfahren> {
  protected:
    void SetUp() override {
        // The bind mounts need root; without it the test is skipped before any server starts.
        if (!ts::AlsRoot())
            GTEST_SKIP() << "sshd prüft Passwörter nur mit eigener Schattendatei (braucht root)";
        // A new server per test, configured for the method given as the parameter.
        server = std::make_unique<SftpPasswortServer>(GetParam());
    }
    // Password only, no key file. The system list gets the server's host line, so the host check
    // passes without confirmation.
    Verbindungsangaben Angaben(const std::string& passwort) {
        Verbindungsangaben a;
        a.Host = server->Adresse();
        a.Port = server->Port();
        a.Benutzer = server->Benutzer();
        a.Ordner = server->Wurzel().string();
        a.Passwort = passwort;
        a.SystemBekannteHosts = tmp.Pfad() / "known_hosts";
        a.Verbindungsfrist = 10s;
        DateiAnlegen(a.SystemBekannteHosts, server->BekannterHost() + "\n");
        return a;
    }
    TempOrdner tmp;
    std::unique_ptr<SftpPasswortServer> server;
};

TEST_P(SftpPasswortanmeldung, MeldetSichMitDemPasswortAnUndLaedtHoch) {
    auto g = SftpGegenstelleErzeugen(Angaben(server->Passwort()));
    const Verbindungsergebnis v = g->Verbinden();
    ASSERT_TRUE(v) << v.Beschreibung << "\n" << server->Serverlog();
    DateiAnlegen(tmp.Pfad() / "a.html", "seite");
    Stapelbericht b;
    bool ok = false;
    b.Fertig = [&](std::size_t, const Uebertragungsergebnis& e) { ok = static_cast<bool>(e); };
    // The job's size of 5 matches the five bytes of "seite".
    ASSERT_TRUE(g->Hochladen({{"", "a.html", tmp.Pfad() / "a.html", 5}}, b));
    EXPECT_TRUE(ok);
    EXPECT_EQ(DateiInhalt(server->Wurzel() / "a.html"), "seite");
}

TEST_P(SftpPasswortanmeldung, FalschesPasswortWirdAbgelehntOhneEsZuNennen) {
    // The wrong password contains the real one, so its absence from the message also shows that
    // the wrong one was not repeated.
    const std::string falsch = "falsch-" + server->Passwort();
    const Verbindungsergebnis v = SftpGegenstelleErzeugen(Angaben(falsch))->Verbinden();
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::Anmeldung);
    EXPECT_EQ(v.Beschreibung, "Der Server " + server->Adresse() + ":" +
                                  std::to_string(server->Port()) +
                                  " nimmt die Anmeldung als Benutzer „" + server->Benutzer() +
                                  "“ nicht an (versucht mit dem Passwort).");
    EXPECT_EQ(v.Beschreibung.find(server->Passwort()), std::string::npos);
}

// A secret that opened an encrypted key file is that key's passphrase: when the server
// refuses the key, it is not tried as the account's password (here it would even be the
// right one). A key without passphrase leaves the secret what it is, the password.
struct Schluesselfall {
    // Name labels the case. Verschluesselt selects whether the generated key uses the account
    // password as its passphrase. Angemeldet is the expected outcome.
    const char* Name;
    bool Verschluesselt;
    bool Angemeldet;
};

class SchluesselUndPasswort : public ::testing::TestWithParam<Schluesselfall> {};

TEST_P(SchluesselUndPasswort, PassphraseWirdNieAlsPasswortGesendet) {
    if (!ts::AlsRoot())
        GTEST_SKIP() << "sshd prüft Passwörter nur mit eigener Schattendatei (braucht root)";
    const Schluesselfall& f = GetParam();
    // The server takes passwords only: every key is refused.
    SftpPasswortServer server(Verfahren::Passwort);
    TempOrdner tmp;
    const fs::path schluessel = tmp.Pfad() / "id_ed25519";
    // For the encrypted case the passphrase equals the account password; otherwise the key has an
    // empty passphrase.
    ASSERT_EQ(ProzessAusfuehren("ssh-keygen -q -t ed25519 -C '' -N " +
                                ShellWort(f.Verschluesselt ? server.Passwort() : "") + " -f " +
                                ShellWort(schluessel.string()))
                  .Code,
              0);
    Verbindungsangaben a;
    a.Host = server.Adresse();
    a.Port = server.Port();
    a.Benutzer = server.Benutzer();
    a.Ordner = server.Wurzel().string();
    // Both the secret and the key file are given, so the session has to decide what the secret is.
    a.Passwort = server.Passwort();
    a.Schluesseldatei = schluessel;
    a.SystemBekannteHosts = tmp.Pfad() / "known_hosts";
    a.Verbindungsfrist = 10s;
    DateiAnlegen(a.SystemBekannteHosts, server.BekannterHost() + "\n");

    const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
    // Without passphrase, the key is refused and the secret is still the password, so login
    // succeeds.
    if (f.Angemeldet) {
        EXPECT_TRUE(v) << v.Beschreibung << "\n" << server.Serverlog();
        return;
    }
    // The secret opened the key, so after the key is refused it is not sent as a password and
    // login fails, naming the key file.
    EXPECT_EQ(v.Fehler, Uebertragungsfehler::Anmeldung);
    EXPECT_EQ(v.Beschreibung, "Der Server " + server.Adresse() + ":" +
                                  std::to_string(server.Port()) +
                                  " nimmt die Anmeldung als Benutzer „" + server.Benutzer() +
                                  "“ nicht an (versucht mit der Schlüsseldatei " +
                                  schluessel.string() + ").");
    // sshd logs every password tried ("Failed password for ...", "Accepted password for ..."),
    // before the end of the connection.
    EXPECT_TRUE(ts::Warten(
        [&] { return server.Serverlog().find("Disconnected from") != std::string::npos; }, 5s));
    EXPECT_EQ(server.Serverlog().find("password for"), std::string::npos) << server.Serverlog();
}

INSTANTIATE_TEST_SUITE_P(Faelle, SchluesselUndPasswort,
                         ::testing::Values(Schluesselfall{"VerschluesselterSchluessel", true, false},
                                           Schluesselfall{"SchluesselOhnePassphrase", false, true}),
                         tf::test::NachName());

INSTANTIATE_TEST_SUITE_P(Verfahren, SftpPasswortanmeldung,
                         ::testing::Values(Verfahren::Passwort, Verfahren::Tastatur),
                         [](const ::testing::TestParamInfo<Verfahren>& i) {
                             // Instances are named Passwort and Tastatur after their method.
                             return i.param == Verfahren::Passwort ? std::string("Passwort")
                                                                   : std::string("Tastatur");
                         });

} // namespace
} // namespace tf

// The sshd of the tests, spoken to with Debian's own ssh and sftp clients.
#include <gtest/gtest.h>

#include "tests/support/hilfen.h"
#include "tests/support/server/sftpserver.h"

namespace tf::testserver {
namespace {

// An sftp batch run against the server that trusts only the hosts in `bekannte`.
Ergebnis SftpBatch(const SftpServer& server, const fs::path& bekannte, const std::string& befehle,
                   std::vector<std::string> mehr = {}) {
    // -F /dev/null ignores any user config and -b - reads commands from stdin; in batch mode sftp
    // stops at the first failing command, so Code is nonzero if any command fails. BatchMode rules
    // out password prompts, IdentitiesOnly restricts the client to the test key, and
    // StrictHostKeyChecking refuses any host missing from `bekannte`.
    std::vector<std::string> a{"sftp",
                               "-F", "/dev/null",
                               "-b", "-",
                               "-i", server.Clientschluessel().string(),
                               "-P", std::to_string(server.Port()),
                               "-o", "BatchMode=yes",
                               "-o", "IdentitiesOnly=yes",
                               "-o", "StrictHostKeyChecking=yes",
                               "-o", "UserKnownHostsFile=" + bekannte.string(),
                               "-o", "ConnectTimeout=2"};
    // Extra options must come before the destination, which sftp takes as its last argument.
    a.insert(a.end(), mehr.begin(), mehr.end());
    a.push_back(server.Benutzer() + "@" + server.Adresse());
    return Ausfuehren({a, befehle}, std::chrono::seconds(20));
}

class Sshd : public ::testing::Test {
  protected:
    // Each call rewrites the same known_hosts file with only the server's current line, so an
    // earlier path returned by this method then names the new key too.
    fs::path Bekannte(const SftpServer& server) {
        const fs::path datei = ablage_.Pfad() / "known_hosts";
        test::DateiAnlegen(datei, server.BekannterHost() + "\n");
        return datei;
    }
    fs::path Lokal(const std::string& name, const std::string& inhalt) {
        const fs::path datei = ablage_.Pfad() / name;
        test::DateiAnlegen(datei, inhalt);
        return datei;
    }
    // One temporary folder per test holds known_hosts, the local files and the ssh log.
    test::TempOrdner ablage_;
};

TEST_F(Sshd, LaedtHochUndBenenntUeberEineVorhandeneDateiUm) {
    SftpServer server;
    EXPECT_EQ(server.LauschendeAdressen(),
              std::vector<std::string>{"127.0.0.1:" + std::to_string(server.Port())});
    const fs::path neu = Lokal("neu.html", "neu");
    const fs::path wurzel = server.Wurzel();
    test::DateiAnlegen(wurzel / "seite.html", "alt");
    // The file is uploaded under a hidden name and then renamed over the existing seite.html; -v
    // makes the client log the "Server host key:" line checked below.
    const auto e = SftpBatch(server, Bekannte(server),
                             "put " + neu.string() + " " + (wurzel / ".seite.tmp").string() +
                                 "\nrename " + (wurzel / ".seite.tmp").string() + " " +
                                 (wurzel / "seite.html").string() + "\nls " + wurzel.string() +
                                 "\n",
                             {"-v"});
    // On failure both the client output and the server log are printed.
    ASSERT_EQ(e.Code, 0) << e.Ausgabe << "\n" << server.Serverlog();
    EXPECT_EQ(test::DateiInhalt(wurzel / "seite.html"), "neu");
    EXPECT_FALSE(fs::exists(wurzel / ".seite.tmp"));
    // The host key the client saw is the one the accessors name.
    EXPECT_NE(e.Ausgabe.find("Server host key: ssh-ed25519 " + server.Fingerabdruck()),
              std::string::npos)
        << e.Ausgabe;
    // rfind with position 0 is a prefix test: the fingerprint must start with "SHA256:".
    EXPECT_EQ(server.Fingerabdruck().rfind("SHA256:", 0), 0u);
    EXPECT_EQ(server.Fingerabdruck().find('='), std::string::npos);
}

TEST_F(Sshd, NurLesendVerweigertJedesSchreiben) {
    SftpServer server({.NurLesen = true});
    const fs::path datei = Lokal("a.html", "a");
    test::DateiAnlegen(server.Wurzel() / "da.html", "da");
    const auto bekannte = Bekannte(server);
    // Each command runs in its own batch, because a batch stops at its first error and would
    // otherwise never try the later writes.
    for (const std::string& befehl :
         {"put " + datei.string() + " " + (server.Wurzel() / "a.html").string(),
          "rm " + (server.Wurzel() / "da.html").string(),
          "mkdir " + (server.Wurzel() / "2026").string()}) {
        const auto e = SftpBatch(server, bekannte, befehl + "\n");
        EXPECT_NE(e.Code, 0) << befehl << "\n" << e.Ausgabe;
    }
    // The tree still holds only da.html, so none of the three refused writes left anything behind.
    EXPECT_EQ(test::Baum(server.Wurzel()),
              (std::map<std::string, std::string>{{"da.html", "da"}}));
    // Reading still works.
    EXPECT_EQ(SftpBatch(server, bekannte, "ls " + server.Wurzel().string() + "\n").Code, 0);
}

TEST_F(Sshd, NeuerHostschluesselAufDemselbenPortWirdAbgelehnt) {
    SftpServer server;
    const auto alteBekannte = Bekannte(server);
    const std::string alterAbdruck = server.Fingerabdruck();
    const auto port = server.Port();
    server.HostschluesselWechseln();
    EXPECT_EQ(server.Port(), port);
    EXPECT_NE(server.Fingerabdruck(), alterAbdruck);
    // StrictHostKeyChecking=yes with the old known_hosts entry makes the client refuse the changed
    // key.
    const auto abgelehnt = SftpBatch(server, alteBekannte, "pwd\n");
    EXPECT_NE(abgelehnt.Code, 0);
    EXPECT_NE(abgelehnt.Ausgabe.find("REMOTE HOST IDENTIFICATION HAS CHANGED"), std::string::npos)
        << abgelehnt.Ausgabe;
    // Bekannte rewrites the same file with the new key, so it must be called only after the
    // refusal has been checked.
    EXPECT_EQ(SftpBatch(server, Bekannte(server), "pwd\n").Code, 0);
}

TEST_F(Sshd, AngehaltenHaengtDieVerbindungUndGehtDanachWeiter) {
    SftpServer server;
    const auto bekannte = Bekannte(server);
    server.Anhalten();
    // With the server halted, no reply ever arrives and the client gives up with a time-out,
    // bounded by ConnectTimeout=2.
    const auto haengt = SftpBatch(server, bekannte, "pwd\n");
    EXPECT_NE(haengt.Code, 0);
    EXPECT_NE(haengt.Ausgabe.find("timed out"), std::string::npos) << haengt.Ausgabe;
    server.Fortsetzen();
    EXPECT_EQ(SftpBatch(server, bekannte, "pwd\n").Code, 0);
}

TEST_F(Sshd, StoppenBeendetAuchOffeneVerbindungen) {
    SftpServer server;
    const auto bekannte = Bekannte(server);
    // A connection that stays open: sshd keeps a process for it.
    Kindprozess sitzung;
    // -N runs no remote command, so the session stays open until it is killed; its client output
    // goes to ssh.log.
    sitzung.Starten({{"ssh", "-F", "/dev/null", "-N", "-i",
                                   server.Clientschluessel().string(), "-p",
                                   std::to_string(server.Port()), "-o", "BatchMode=yes", "-o",
                                   "IdentitiesOnly=yes", "-o",
                                   "UserKnownHostsFile=" + bekannte.string(),
                                   server.Benutzer() + "@" + server.Adresse()}},
                    ablage_.Pfad() / "ssh.log");
    // At least two server processes means the listener plus one for the open session.
    ASSERT_TRUE(Warten([&] { return server.Prozesse().size() >= 2; }, std::chrono::seconds(10)))
        << test::DateiInhalt(ablage_.Pfad() / "ssh.log") << server.Serverlog();
    server.Anhalten(); // stopping must also end frozen processes
    server.Stoppen();
    EXPECT_FALSE(server.Laeuft());
    // Stoppen must have ended the session's process as well as the listener, even while both are
    // halted.
    ASSERT_GE(server.BeendeteProzesse().size(), 2u);
    for (const pid_t p : server.BeendeteProzesse())
        EXPECT_FALSE(ProzessLebt(p)) << p;
    // And the server comes back on the same port.
    server.Starten();
    EXPECT_EQ(SftpBatch(server, bekannte, "pwd\n").Code, 0) << server.Serverlog();
}

} // namespace
} // namespace tf::testserver

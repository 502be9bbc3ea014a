// pure-ftpd, spoken to with curl (and one raw control connection).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "tests/server/werkzeuge.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/ftpserver.h"

namespace tf::testserver {
namespace {

// Skips the test instead of failing it when the FTP test server cannot run; it expands to a bare
// if statement, so it is used as its own statement, followed by a semicolon.
#define FTP_NUR_ALS_ROOT()                                                                         \
    if (!FtpServer::Verfuegbar())                                                                  \
    GTEST_SKIP() << "der FTP-Testserver braucht Root-Rechte"

// curl against the server as its virtual user; with TLS explicit TLS is required and verified
// against the server's CA.
Ergebnis Ftp(const FtpServer& server, std::vector<std::string> argumente) {
    // Logs in as the server's virtual user; with TLS, curl must use explicit TLS and verify the
    // server against the test CA.
    std::vector<std::string> a{"-u", server.Benutzer() + ":" + server.Passwort()};
    if (server.Tls())
        a.insert(a.end(),
                 {"--ssl-reqd", "--cacert", server.Zertifikate().Zertifizierungsstelle().string()});
    a.insert(a.end(), argumente.begin(), argumente.end());
    return Curl(a);
}

class FtpServerJeVerschluesselung : public ::testing::TestWithParam<bool> {
  protected:
    // Writes the given content to the same local file each time and returns its path, so each
    // upload sends the content of the latest call.
    fs::path Lokal(const std::string& inhalt) {
        const fs::path datei = ablage_.Pfad() / "lokal.html";
        test::DateiAnlegen(datei, inhalt);
        return datei;
    }
    test::TempOrdner ablage_;
};

TEST_P(FtpServerJeVerschluesselung, LaedtHochBenenntUmUndListet) {
    FTP_NUR_ALS_ROOT();
    FtpServer server({.Tls = GetParam()});
    // The server must listen only on loopback, at its own port.
    EXPECT_EQ(server.LauschendeAdressen(),
              std::vector<std::string>{"127.0.0.1:" + std::to_string(server.Port())});
    test::DateiAnlegen(server.Wurzel() / "seite.html", "alt");
    server.WurzelUebergeben();
    const std::string url = server.Url();
    // -v puts the control dialogue into the output, where the passive-mode reply with the data
    // port can be found.
    const auto hoch = Ftp(server, {"-v", "-T", Lokal("neu").string(), url + ".seite.tmp"});
    ASSERT_EQ(hoch.Code, 0) << hoch.Ausgabe;
    // The data connection used a port of the passive range.
    std::smatch treffer;
    // Matches the extended passive reply "(|||port|)"; the port must lie in the half-open range
    // starting at Passivbereich with PassivPorts ports.
    ASSERT_TRUE(std::regex_search(hoch.Ausgabe, treffer, std::regex(R"(\(\|\|\|(\d+)\|\))")))
        << hoch.Ausgabe;
    const int passiv = std::stoi(treffer[1]);
    EXPECT_GE(passiv, server.Passivbereich());
    EXPECT_LT(passiv, server.Passivbereich() + server.PassivPorts());
    // RNFR/RNTO replaces the existing file.
    const auto um = Ftp(server, {"-Q", "RNFR .seite.tmp", "-Q", "RNTO seite.html", url});
    ASSERT_EQ(um.Code, 0) << um.Ausgabe;
    EXPECT_EQ(test::Baum(server.Wurzel()),
              (std::map<std::string, std::string>{{"seite.html", "neu"}}));
    const auto mlsd = Ftp(server, {"-X", "MLSD", url});
    // The MLSD facts must show the renamed file with the three bytes of "neu".
    EXPECT_NE(mlsd.Ausgabe.find("type=file;size=3;"), std::string::npos) << mlsd.Ausgabe;
    // Names starting with a dot are listed (leftover uploads must be found).
    Ftp(server, {"-T", Lokal("x").string(), url + ".rest.tmp"});
    EXPECT_NE(Ftp(server, {"--list-only", url}).Ausgabe.find(".rest.tmp"), std::string::npos);
    if (!server.Tls()) {
        // Without TLS on the server, a client that insists on it is refused.
        EXPECT_EQ(Ftp(server, {"--ssl-reqd", url}).Code, 64);
    }
}

INSTANTIATE_TEST_SUITE_P(Arten, FtpServerJeVerschluesselung, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Tls" : "Unverschluesselt";
                         });

TEST(FtpServer, NurLesendVerweigertJedesSchreiben) {
    FTP_NUR_ALS_ROOT();
    FtpServer server({.NurLesen = true});
    test::DateiAnlegen(server.Wurzel() / "da.html", "da");
    const std::string url = server.Url();
    // Upload, make directory, delete and rename; each must give a non-zero curl code, and a[1] in
    // the message tells which one failed.
    const std::vector<std::vector<std::string>> schreiben{
        {"-T", "/etc/hostname", url + "neu.html"},
        {"-Q", "MKD 2026", url},
        {"-Q", "DELE da.html", url},
        {"-Q", "RNFR da.html", "-Q", "RNTO weg.html", url}};
    for (const auto& a : schreiben)
        EXPECT_NE(Ftp(server, a).Code, 0) << a[1];
    // The tree must be unchanged after the refused writes, and reading must still work.
    EXPECT_EQ(test::Baum(server.Wurzel()),
              (std::map<std::string, std::string>{{"da.html", "da"}}));
    EXPECT_EQ(Ftp(server, {url + "da.html"}).Ausgabe, "da");
}

// A control connection logged in with the plain protocol, held open.
class Sitzung {
  public:
    // The 5-second receive timeout makes Antwort return empty instead of blocking; if connect
    // fails, later sends fail too and return empty strings.
    explicit Sitzung(const FtpServer& server) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(server.Port());
        ::inet_pton(AF_INET, server.Adresse().c_str(), &a.sin_addr);
        timeval frist{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        // The greeting must be read before USER, or the reply read after USER would be the
        // greeting.
        Antwort();
        Senden("USER " + server.Benutzer());
        Senden("PASS " + server.Passwort());
    }
    ~Sitzung() { ::close(fd_); }
    std::string Senden(const std::string& zeile) {
        const std::string z = zeile + "\r\n";
        // MSG_NOSIGNAL keeps a send on a connection the server has closed from raising SIGPIPE;
        // the failure gives an empty string instead.
        if (::send(fd_, z.data(), z.size(), MSG_NOSIGNAL) < 0)
            return {};
        return Antwort();
    }

  private:
    std::string Antwort() {
        char puffer[1024];
        // A single recv of up to 1024 bytes, so a reply that arrives in pieces is only partly
        // returned.
        const ssize_t n = ::recv(fd_, puffer, sizeof puffer, 0);
        return n > 0 ? std::string(puffer, static_cast<std::size_t>(n)) : std::string();
    }
    int fd_;
};

TEST(FtpServer, AngehaltenHaengtUndStoppenBeendetAuchOffeneSitzungen) {
    FTP_NUR_ALS_ROOT();
    FtpServer server({.Tls = false});
    Sitzung sitzung(server);
    EXPECT_EQ(sitzung.Senden("NOOP").substr(0, 3), "200");
    server.Anhalten();
    // While the server is halted a new connection gets no answer, so curl gives up after one
    // second with exit code 28, its timeout code.
    const auto haengt = Ftp(server, {"--max-time", "1", server.Url()});
    EXPECT_EQ(haengt.Code, 28) << haengt.Ausgabe;
    server.Fortsetzen();
    EXPECT_EQ(Ftp(server, {server.Url()}).Code, 0);
    server.Anhalten();
    // Stopping must work even while halted, and must end both the server and the process serving
    // the open session.
    server.Stoppen();
    ASSERT_GE(server.BeendeteProzesse().size(), 2u); // the server and the open session
    for (const pid_t p : server.BeendeteProzesse())
        EXPECT_FALSE(ProzessLebt(p)) << p;
    // The held session's connection is gone, so the NOOP gets no reply at all.
    EXPECT_EQ(sitzung.Senden("NOOP"), "");
}

} // namespace
} // namespace tf::testserver

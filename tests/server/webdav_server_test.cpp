// Apache with WebDAV, spoken to with curl.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "tests/server/werkzeuge.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/webdavserver.h"

namespace tf::testserver {
namespace {

// curl against the server as its test user, trusting the server's CA; prints the status code.
Ergebnis Dav(const WebdavServer& server, std::vector<std::string> argumente) {
    // The body goes to /dev/null and -w prints only the status, so Ausgabe holds just the HTTP
    // code.
    std::vector<std::string> a{"-o", "/dev/null", "-w", "%{http_code}",
                               "-u", server.Benutzer() + ":" + server.Passwort()};
    // --cacert is added only for HTTPS, where curl must trust the server's CA.
    if (server.Https())
        a.insert(a.end(), {"--cacert", server.Zertifikate().Zertifizierungsstelle().string()});
    a.insert(a.end(), argumente.begin(), argumente.end());
    return Curl(a);
}

// The parameter is true for HTTPS and false for plain HTTP.
class WebdavServerJeVerschluesselung : public ::testing::TestWithParam<bool> {
  protected:
    fs::path Lokal(const std::string& inhalt) {
        const fs::path datei = ablage_.Pfad() / "lokal.html";
        test::DateiAnlegen(datei, inhalt);
        return datei;
    }
    test::TempOrdner ablage_;
};

TEST_P(WebdavServerJeVerschluesselung, LaedtHochUndVerschiebtUeberEineVorhandeneDatei) {
    WebdavServer server({.Https = GetParam()});
    EXPECT_EQ(server.LauschendeAdressen(),
              std::vector<std::string>{"127.0.0.1:" + std::to_string(server.Port())});
    test::DateiAnlegen(server.Wurzel() / "seite.html", "alt");
    server.WurzelUebergeben();
    const std::string url = server.Url();
    // 201 means the upload created a new resource under the temporary name.
    EXPECT_EQ(Dav(server, {"-T", Lokal("neu").string(), url + ".seite.tmp"}).Ausgabe, "201");
    // Overwrite: T lets MOVE replace the existing seite.html; 204 is the answer when the
    // destination already existed.
    EXPECT_EQ(Dav(server, {"-X", "MOVE", "-H", "Destination: " + url + "seite.html", "-H",
                           "Overwrite: T", url + ".seite.tmp"})
                  .Ausgabe,
              "204");
    // Only seite.html with the new content is left, so the temporary name is gone.
    EXPECT_EQ(test::Baum(server.Wurzel()),
              (std::map<std::string, std::string>{{"seite.html", "neu"}}));
    EXPECT_EQ(Dav(server, {"-X", "MKCOL", url + "2026/"}).Ausgabe, "201");
    // PROPFIND with Depth: 1 lists the root and its children and answers 207 Multi-Status.
    EXPECT_EQ(Dav(server, {"-X", "PROPFIND", "-H", "Depth: 1", url}).Ausgabe, "207");
    // A wrong password is refused.
    std::vector<std::string> falsch{"-o", "/dev/null", "-w", "%{http_code}", "-k", "-u",
                                    server.Benutzer() + ":falsch", url};
    EXPECT_EQ(Curl(falsch).Ausgabe, "401");
}

INSTANTIATE_TEST_SUITE_P(Arten, WebdavServerJeVerschluesselung, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Https" : "Http";
                         });

TEST(WebdavServer, NurLesendVerweigertJedesSchreiben) {
    WebdavServer server({.NurLesen = true});
    test::DateiAnlegen(server.Wurzel() / "da.html", "da");
    server.WurzelUebergeben();
    const std::string url = server.Url();
    // Upload, MKCOL, DELETE and MOVE each try a different kind of write; all of them must get 403.
    const std::vector<std::vector<std::string>> schreiben{
        {"-T", "/etc/hostname", url + "neu.html"},
        {"-X", "MKCOL", url + "2026/"},
        {"-X", "DELETE", url + "da.html"},
        {"-X", "MOVE", "-H", "Destination: " + url + "weg.html", url + "da.html"}};
    for (const auto& a : schreiben)
        EXPECT_EQ(Dav(server, a).Ausgabe, "403") << a[1];
    EXPECT_EQ(test::Baum(server.Wurzel()),
              (std::map<std::string, std::string>{{"da.html", "da"}}));
    EXPECT_EQ(Dav(server, {"-X", "PROPFIND", "-H", "Depth: 1", url}).Ausgabe, "207");
    // A plain GET of the existing file still answers 200.
    EXPECT_EQ(Dav(server, {url + "da.html"}).Ausgabe, "200");
}

TEST(WebdavServer, ZeigtDasGewaehlteZertifikat) {
    // Both servers share one certificate set, so the same CA file is used in every check.
    auto zertifikate = std::make_shared<const Testzertifikate>();
    const std::string ca = zertifikate->Zertifizierungsstelle().string();
    // curl's exit code 60: the certificate is not trusted for this name.
    auto code = [](std::vector<std::string> a) {
        a.insert(a.begin(), {"-o", "/dev/null", "-w", "%{http_code}"});
        const auto e = Curl(a);
        return e.Code == 0 ? e.Ausgabe : std::to_string(e.Code);
    };
    {
        WebdavServer server({.Zertifikat = Zertifikatsart::Selbstsigniert,
                             .Zertifikate = zertifikate});
        EXPECT_EQ(code({"--cacert", ca, server.Url()}), "60");
        // Trusting the self-signed certificate itself lets the request through; 401 shows it
        // reached the server without credentials.
        EXPECT_EQ(code({"--cacert", zertifikate->Selbstsigniert().Datei.string(), server.Url()}),
                  "401");
    }
    {
        WebdavServer server({.Zertifikat = Zertifikatsart::AndererName,
                             .Zertifikate = zertifikate});
        EXPECT_EQ(code({"--cacert", ca, server.Url()}), "60");
        const std::string port = std::to_string(server.Port());
        const std::string name = Testzertifikate::kAndererName;
        EXPECT_EQ(code({"--cacert", ca, "--connect-to", name + ":" + port + ":127.0.0.1:" + port,
                        "https://" + name + ":" + port + "/"}),
                  "401");
    }
}

TEST(WebdavServer, AngehaltenHaengtUndStoppenLaesstKeinenProzessZurueck) {
    WebdavServer server;
    test::DateiAnlegen(server.Wurzel() / "da.html", "da");
    const std::string url = server.Url() + "da.html";
    server.Anhalten();
    // --max-time 1 makes curl give up with exit code 28 instead of waiting on the halted server.
    const auto haengt = Dav(server, {"--max-time", "1", url});
    EXPECT_EQ(haengt.Code, 28) << haengt.Ausgabe; // curl's time-out
    server.Fortsetzen();
    EXPECT_EQ(Dav(server, {url}).Ausgabe, "200");
    server.Anhalten();
    server.Stoppen();
    ASSERT_GE(server.BeendeteProzesse().size(), 2u);
    for (const pid_t p : server.BeendeteProzesse())
        EXPECT_FALSE(ProzessLebt(p)) << p;
}

// A test process that dies without its destructors (a crash, a kill by the test runner) takes
// the server with it, the workers the server forked included.
TEST(WebdavServer, StirbtMitDemTestprozessSamtSeinenArbeitern) {
    // The pipe carries the server's process ids from the forked child to this process.
    int kanal[2];
    ASSERT_EQ(::pipe(kanal), 0);
    // The child plays the test process; the parent only watches what happens when it dies.
    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        ::close(kanal[0]);
        try {
            WebdavServer server;
            // The child waits until the workers are up, so the pids it writes include at least one
            // of them.
            Warten([&] { return server.Prozesse().size() >= 2; }, 10s); // its workers are up
            // The ids go through the pipe as raw pid_t bytes; the parent reads them back in the
            // same size.
            for (const pid_t p : server.Prozesse())
                [[maybe_unused]] auto n = ::write(kanal[1], &p, sizeof p);
            ::close(kanal[1]);
            ::kill(::getpid(), SIGKILL);
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(kanal[1]);
    std::vector<pid_t> prozesse;
    pid_t p = 0;
    // read returns 0 at end of file only once every write end is closed, which is why the parent
    // closed its own copy first.
    while (::read(kanal[0], &p, sizeof p) == static_cast<ssize_t>(sizeof p))
        prozesse.push_back(p);
    ::close(kanal[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(test, &status, 0), test);
    // A signal as the exit cause shows the child was killed before any destructor could run.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(prozesse.size(), 2u); // the server and at least one worker
    // The server processes may take a moment to exit after their parent dies, so the test polls
    // for up to 10 seconds.
    EXPECT_TRUE(Warten(
        [&] { return std::none_of(prozesse.begin(), prozesse.end(), ProzessLebt); }, 10s));
    for (const pid_t q : prozesse)
        EXPECT_FALSE(ProzessLebt(q)) << q;
}

} // namespace
} // namespace tf::testserver

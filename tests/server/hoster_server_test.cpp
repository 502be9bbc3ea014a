// The servers of web hosts at their stock settings (vsftpd, proftpd, nginx, lighttpd), spoken
// to with curl: an upload into the web folder, a rename or move over it, and what their
// listings show.
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/werkzeuge.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/hosterserver.h"

namespace tf::testserver {
namespace {

// curl as the server's user; TLS required and verified against the server's CA.
Ergebnis Aufruf(const Hosterserver& server, std::vector<std::string> argumente) {
    std::vector<std::string> a{"-u", server.Benutzer() + ":" + server.Passwort()};
    if (server.Tls()) {
        if (server.Url().starts_with("ftp"))
            a.push_back("--ssl-reqd");
        a.insert(a.end(), {"--cacert", server.Zertifikate().Zertifizierungsstelle().string()});
    }
    a.insert(a.end(), argumente.begin(), argumente.end());
    return Curl(a);
}

struct Serverfall {
    const char* name;
    std::function<std::unique_ptr<Hosterserver>()> starten;
    bool ftp;
};

class Hoster : public ::testing::TestWithParam<Serverfall> {
  protected:
    fs::path Lokal(const std::string& inhalt) {
        const fs::path datei = ablage_.Pfad() / "lokal.html";
        test::DateiAnlegen(datei, inhalt);
        return datei;
    }
    test::TempOrdner ablage_;
};

TEST_P(Hoster, NimmtDateienImWebordnerAnUndErsetztSieDurchUmbenennen) {
    if (!Hosterserver::Verfuegbar())
        GTEST_SKIP() << "die Server der Hoster brauchen Root-Rechte";
    const auto server = GetParam().starten();
    EXPECT_EQ(server->LauschendeAdressen(),
              std::vector<std::string>{"127.0.0.1:" + std::to_string(server->Port())});
    const std::string url = server->Url() + "htdocs/";
    test::DateiAnlegen(server->Webordner() / "seite.html", "alt");
    server->WurzelUebergeben();
    // Several uploads in a row: with TLS each data connection must resume the control
    // connection's session, which curl does for one file after another.
    for (const char* name : {"eins.tmp", "zwei.tmp", "drei.tmp"}) {
        const auto hoch = Aufruf(*server, {"-T", Lokal("neu").string(), url + name});
        ASSERT_EQ(hoch.Code, 0) << hoch.Ausgabe << server->Serverlog();
    }
    if (GetParam().ftp) {
        const auto um = Aufruf(*server, {"-Q", "RNFR htdocs/eins.tmp", "-Q",
                                         "RNTO htdocs/seite.html", server->Url()});
        ASSERT_EQ(um.Code, 0) << um.Ausgabe;
    } else {
        const auto um = Aufruf(*server, {"-o", "/dev/null", "-w", "%{http_code}", "-X", "MOVE",
                                         "-H", "Destination: " + url + "seite.html", "-H",
                                         "Overwrite: T", url + "eins.tmp"});
        EXPECT_EQ(um.Ausgabe, "204") << um.Ausgabe;
    }
    EXPECT_EQ(test::Baum(server->Webordner()),
              (std::map<std::string, std::string>{
                  {"seite.html", "neu"}, {"zwei.tmp", "neu"}, {"drei.tmp", "neu"}}));
    EXPECT_EQ(Aufruf(*server, {url + "seite.html"}).Ausgabe, "neu");
}

const Serverfall kServer[] = {
    {"VsftpdFtp", [] { return std::make_unique<VsftpdServer>(false); }, true},
    {"VsftpdFtps", [] { return std::make_unique<VsftpdServer>(true); }, true},
    {"ProftpdFtps", [] { return std::make_unique<ProftpdServer>(); }, true},
    {"NginxWebdav", [] { return std::make_unique<NginxServer>(); }, false},
    {"LighttpdWebdav", [] { return std::make_unique<LighttpdServer>(); }, false},
};

INSTANTIATE_TEST_SUITE_P(Server, Hoster, ::testing::ValuesIn(kServer),
                         [](const ::testing::TestParamInfo<Serverfall>& p) { return p.param.name; });

// What the listings of the stock servers leave out, which the program has to work around.
TEST(Hoster, VsftpdVerbirgtPunktdateienUndMeldetFehlendeOrdnerLeer) {
    if (!Hosterserver::Verfuegbar())
        GTEST_SKIP() << "die Server der Hoster brauchen Root-Rechte";
    VsftpdServer server(false);
    test::DateiAnlegen(server.Webordner() / ".versteckt", "x");
    server.WurzelUebergeben();
    const std::string url = server.Url() + "htdocs/";
    EXPECT_EQ(Aufruf(server, {url}).Ausgabe.find(".versteckt"), std::string::npos);
    EXPECT_NE(Aufruf(server, {"-X", "LIST -a", url}).Ausgabe.find(".versteckt"), std::string::npos);
    // Without CWD (as the program lists): only CWD would tell that the folder is missing.
    const auto fehlt = Aufruf(server, {"--ftp-method", "nocwd", server.Url() + "htdocs/fehlt/"});
    EXPECT_EQ(fehlt.Code, 0) << fehlt.Ausgabe;
    EXPECT_EQ(fehlt.Ausgabe, "");
}

TEST(Hoster, NginxListetPunktdateienNicht) {
    if (!Hosterserver::Verfuegbar())
        GTEST_SKIP() << "die Server der Hoster brauchen Root-Rechte";
    NginxServer server;
    test::DateiAnlegen(server.Webordner() / ".versteckt", "x");
    test::DateiAnlegen(server.Webordner() / "sichtbar", "x");
    server.WurzelUebergeben();
    const auto liste =
        Aufruf(server, {"-X", "PROPFIND", "-H", "Depth: 1", server.Url() + "htdocs/"});
    EXPECT_NE(liste.Ausgabe.find("sichtbar"), std::string::npos) << liste.Ausgabe;
    EXPECT_EQ(liste.Ausgabe.find(".versteckt"), std::string::npos) << liste.Ausgabe;
    EXPECT_EQ(Aufruf(server, {server.Url() + "htdocs/.versteckt"}).Ausgabe, "x");
}

} // namespace
} // namespace tf::testserver

// `tagesfunke publish` against the servers web hosts run, at their stock settings (vsftpd,
// proftpd with TLS 1.3 and the reuse of the TLS session required, nginx and lighttpd with
// WebDAV): the first run into a folder that does not exist yet, a second run, a style change,
// --delete; the connection test creating the missing folder, and a run killed in the middle
// followed by one that completes, leaving no temporary file of ours on the server's disk.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/publish/gegenstelle.h"
#include "core/publish/profil.h"
#include "tests/ausgabe/jahrgang.h"
#include "tests/publish/testheim.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/hosterserver.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using namespace tf::publish::test;
namespace ts = tf::testserver;
using Uhr = std::chrono::steady_clock;

struct Hosterfall {
    const char* Name;
    Protokoll Art;
    std::function<std::unique_ptr<ts::Hosterserver>()> Starten;
};

std::shared_ptr<const ts::Testzertifikate> Zertifikate() {
    static const auto z = std::make_shared<const ts::Testzertifikate>();
    return z;
}

// The server, a home folder with the profile and ~/.netrc, and the demo edition of 2026 with
// its modern edition. The profile's folder, /htdocs/losung, does not exist yet.
class BeimHoster : public ::testing::TestWithParam<Hosterfall> {
  protected:
    void SetUp() override {
        if (!ts::Hosterserver::Verfuegbar())
            GTEST_SKIP() << "die Server der Hoster brauchen Root-Rechte";
        server_ = GetParam().Starten();
        Profil p;
        p.Name = "test";
        p.Art = GetParam().Art;
        p.Https = server_->Url().starts_with("https:");
        p.Host = "127.0.0.1";
        p.Port = server_->Port();
        p.Benutzer = server_->Benutzer();
        p.Ordner = "/htdocs/losung";
        if (server_->Tls())
            p.Zertifizierungsstelle = server_->Zertifikate().Zertifizierungsstelle().string();
        p.Verbindungsfrist = 10;
        p.Stillstandsfrist = 10;
        home_ = temp_.Pfad() / "home";
        const Profilorte orte = ProfilorteUnter(home_ / ".config", home_);
        fs::create_directories(orte.Ordner);
        ASSERT_TRUE(ProfileSpeichern(orte.Profildatei, {p}));
        NetrcAnlegen(home_, p.Benutzer, server_->Passwort());
        ASSERT_EQ(jahrgang_.Erstellen(2026), "");
        ASSERT_EQ(Generieren(""), 0);
    }

    int Generieren(const std::string& optionen) {
        return TagesfunkeAufrufen(jahrgang_.Programm(), jahrgang_.Daten(),
                                  "generate 2026 --modern " + optionen)
            .Code;
    }

    Ausgabe Befehl(const std::string& argumente) {
        return BefehlImHeim(home_, jahrgang_, argumente);
    }

    Ausgabe Publish(const std::string& argumente = {}) { return Befehl("publish " + argumente); }

    fs::path Fern() const { return server_->Webordner() / "losung"; }
    std::map<std::string, std::string> Lokal() const { return Baum(jahrgang_.Daten()); }

    std::size_t FerneDateien() const {
        std::size_t n = 0;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Fern(), ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            n += it->is_regular_file(ec);
        return n;
    }

    // Every temporary file of ours below the server's root, names starting with a dot too.
    std::vector<std::string> Reste() const {
        std::vector<std::string> reste;
        for (const auto& [pfad, bytes] : Baum(server_->Wurzel()))
            if (IstHochladename(fs::path(pfad).filename().string()) ||
                pfad.find(".tfpub-") != std::string::npos)
                reste.push_back(pfad);
        return reste;
    }

    std::string Log() const { return server_->Serverlog(); }

    TempOrdner temp_;
    Demojahrgang jahrgang_;
    std::unique_ptr<ts::Hosterserver> server_;
    fs::path home_;
};

TEST_P(BeimHoster, LegtDenOrdnerAnLaedtAllesDannNurGeaendertesUndEntferntVeralteteSeiten) {
    if (IsSkipped())
        return;
    const std::size_t anzahl = Lokal().size();
    ASSERT_FALSE(fs::exists(Fern()));

    Ausgabe a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler << Log();
    EXPECT_EQ(Baum(Fern()), Lokal());
    EXPECT_NE(Zeile(a.Fehler, "Hochgeladen: " + std::to_string(anzahl) + " ("), "") << a.Fehler;
    EXPECT_EQ(Reste(), std::vector<std::string>{});

    a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_NE(Zeile(a.Fehler, "Nichts zu tun: alle " + std::to_string(anzahl) +
                                  " Dateien sind schon online"),
              "")
        << a.Fehler;

    // Another style: exactly the files whose bytes changed go up.
    const auto vorher = Lokal();
    ASSERT_EQ(Generieren("--preset \"z.B.: Blau\""), 0);
    const std::size_t geaendert = GeaenderteDateien(vorher, Lokal());
    ASSERT_GT(geaendert, 0u);
    a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler << Log();
    EXPECT_NE(Zeile(a.Fehler, "Hochgeladen: " + std::to_string(geaendert) + " ("), "") << a.Fehler;
    EXPECT_EQ(Baum(Fern()), Lokal());

    // --delete: a stale page of ours goes, a foreign file stays.
    DateiAnlegen(Fern() / "2026" / "0230.html", "alt");
    DateiAnlegen(Fern() / "2026" / "notizen.txt", "fremd");
    server_->WurzelUebergeben();
    a = Publish("--delete");
    ASSERT_EQ(a.Code, 0) << a.Fehler << Log();
    auto fern = Baum(Fern());
    EXPECT_EQ(fern.erase("2026/notizen.txt"), 1u);
    EXPECT_EQ(fern, Lokal());
    EXPECT_EQ(Reste(), std::vector<std::string>{});
}

TEST_P(BeimHoster, NachEinemGetoetetenLaufVervollstaendigtDerNaechsteOhneTemporaereDateien) {
    if (IsSkipped())
        return;
    // The connection test finds the folder missing and creates it, leaving nothing in it.
    const Ausgabe test = Befehl("profile test test");
    ASSERT_EQ(test.Code, 0) << test.Fehler << Log();
    EXPECT_NE(test.Fehler.find("der fehlende Ordner „/htdocs/losung“ wurde angelegt"),
              std::string::npos)
        << test.Fehler;
    EXPECT_TRUE(fs::is_directory(Fern()));
    EXPECT_EQ(Baum(Fern()), (std::map<std::string, std::string>{}));

    ts::Kindprozess lauf;
    std::vector<std::string> aufruf = AufrufImHeim(home_, jahrgang_);
    aufruf.push_back("publish");
    lauf.Starten({aufruf}, temp_.Pfad() / "lauf.log");
    // Killed once the first files are online (bounded wait), in the middle of the uploads.
    const auto ende = Uhr::now() + std::chrono::seconds(60);
    while (Uhr::now() < ende && lauf.Laeuft() && FerneDateien() < 40)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(lauf.Laeuft()) << "der Lauf endete, bevor er getötet werden konnte";
    lauf.Toeten();
    ASSERT_LT(FerneDateien(), Lokal().size());

    const Ausgabe a = Publish();
    ASSERT_EQ(a.Code, 0) << a.Fehler << Log();
    EXPECT_EQ(Baum(Fern()), Lokal());
    EXPECT_EQ(Reste(), std::vector<std::string>{});
}

const Hosterfall kHoster[] = {
    {"VsftpdFtp", Protokoll::Ftp, [] { return std::make_unique<ts::VsftpdServer>(false); }},
    {"VsftpdFtps", Protokoll::Ftps,
     [] { return std::make_unique<ts::VsftpdServer>(true, Zertifikate()); }},
    {"ProftpdFtps", Protokoll::Ftps,
     [] { return std::make_unique<ts::ProftpdServer>(Zertifikate()); }},
    {"ProftpdFtpsTls12", Protokoll::Ftps,
     [] { return std::make_unique<ts::ProftpdServer>(Zertifikate(), true); }},
    {"NginxWebdav", Protokoll::Webdav,
     [] { return std::make_unique<ts::NginxServer>(Zertifikate()); }},
    {"LighttpdWebdav", Protokoll::Webdav, [] { return std::make_unique<ts::LighttpdServer>(); }},
};

INSTANTIATE_TEST_SUITE_P(Server, BeimHoster, ::testing::ValuesIn(kHoster), NachName{});

} // namespace
} // namespace tf::publish

// Passwords in a real Secret Service (a private D-Bus session with its own keyring): stored by
// one program, found by the other, and never in a file or an output in the clear.
#include <gtest/gtest.h>

#include "core/publish/geheimnis.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/schluesselbund.h"

namespace tf::publish {
namespace {

using namespace tf::test;

constexpr std::string_view kGeheim = "Bund-Geheim-9z!";

Profil Beispiel() {
    Profil p;
    p.Name = "Gemeinde";
    p.Art = Protokoll::Ftps;
    p.Host = "ftp.example.org";
    p.Benutzer = "anna";
    p.Ordner = "/htdocs";
    return p;
}

// One private Secret Service for the tests of this process that talk to it themselves: the
// process's connection to a session bus is made once and kept, so a later bus would not be
// reached from here (the commands, as programs of their own, reach any).
class Schluesselbund : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dienst_ = new testserver::Schluesselbund(); }
    static void TearDownTestSuite() {
        delete dienst_;
        dienst_ = nullptr;
    }
    static testserver::Schluesselbund* dienst_;
};
testserver::Schluesselbund* Schluesselbund::dienst_ = nullptr;

// What a program started by a test prints, with a home folder of its own.
struct Befehl {
    TempOrdner T;
    fs::path Home = T.Pfad() / "home";
    Befehl() { fs::create_directories(Home); }
    Ausgabe operator()(std::string_view argumente, std::string_view ein = {}) const {
        const fs::path eingabe = T.Pfad() / "eingabe";
        DateiAnlegen(eingabe, ein);
        return ProzessAusfuehren("env -u XDG_CONFIG_HOME HOME=" + ShellWort(Home.string()) + " " +
                                 ShellWort(std::string(TF_BINARY_DIR) + "/tagesfunke") +
                                 " --program-dir " + ShellWort((T.Pfad() / "p").string()) +
                                 " --data-dir " + ShellWort((T.Pfad() / "d").string()) + " " +
                                 std::string(argumente) + " <" + ShellWort(eingabe.string()));
    }
};

TEST_F(Schluesselbund, SpeichertFindetUndEntferntDasPasswortEinesProfils) {
    const Profil p = Beispiel();
    EXPECT_FALSE(SchluesselbundSuchen(p).Passwort);
    ASSERT_TRUE(SchluesselbundSpeichern(p, kGeheim));
    const Schluesselbundsuche s = SchluesselbundSuchen(p);
    ASSERT_TRUE(s) << s.Beschreibung;
    EXPECT_EQ(s.Passwort, std::string(kGeheim));

    // Another host or user of the same profile name does not get it.
    Profil anders = p;
    anders.Host = "anderer.example.org";
    EXPECT_FALSE(SchluesselbundSuchen(anders).Passwort);
    anders = p;
    anders.Benutzer = "bernd";
    EXPECT_FALSE(SchluesselbundSuchen(anders).Passwort);

    // A new password replaces the old one.
    ASSERT_TRUE(SchluesselbundSpeichern(p, "neu"));
    EXPECT_EQ(SchluesselbundSuchen(p).Passwort, "neu");

    const Passwortfund f = PasswortSuchen(p, {});
    EXPECT_EQ(f.Quelle, Passwortquelle::Schluesselbund);
    EXPECT_TRUE(f.SchluesselbundErreichbar);

    ASSERT_TRUE(SchluesselbundEntfernen(p));
    EXPECT_FALSE(SchluesselbundSuchen(p).Passwort);
    EXPECT_TRUE(SchluesselbundEntfernen(p)); // nothing there: no failure
}

// The command stores the password it reads; the commands then find it, and it is in no file
// below the home folder, none of the keyring's files in the clear, and no output.
TEST_F(Schluesselbund, BefehlSpeichertDasPasswortUndEsErscheintNirgendsSonst) {
    Befehl aufruf;
    std::vector<Ausgabe> ausgaben;
    ausgaben.push_back(aufruf("profile add Gemeinde --protocol ftps --host ftp.example.org "
                              "--user anna --folder /htdocs"));
    ausgaben.push_back(aufruf("profile password Gemeinde", std::string(kGeheim) + "\n"));
    EXPECT_EQ(ausgaben.back().Code, 0) << ausgaben.back().Fehler;
    EXPECT_EQ(ausgaben.back().Fehler,
              "Das Passwort für das Profil „Gemeinde“ steht jetzt im Schlüsselbund.\n");
    ausgaben.push_back(aufruf("profile show"));
    EXPECT_NE(ausgaben.back().Aus.find("# Passwort: im Schlüsselbund\n"), std::string::npos);
    ausgaben.push_back(aufruf("publish --dry-run"));

    // What the command stored is what the library (and so the window) finds.
    EXPECT_EQ(SchluesselbundSuchen(Beispiel()).Passwort, std::string(kGeheim));

    for (const Ausgabe& a : ausgaben) {
        EXPECT_EQ(a.Aus.find(kGeheim), std::string::npos) << a.Aus;
        EXPECT_EQ(a.Fehler.find(kGeheim), std::string::npos) << a.Fehler;
    }
    for (const fs::path& wurzel : {aufruf.T.Pfad(), dienst_->Ordner()})
        for (const auto& [pfad, bytes] : Baum(wurzel))
            if (pfad != "eingabe") {
                EXPECT_EQ(bytes.find(kGeheim), std::string::npos) << wurzel / pfad;
            }

    ausgaben.push_back(aufruf("profile remove Gemeinde"));
    EXPECT_FALSE(SchluesselbundSuchen(Beispiel()).Passwort);
}

// A session bus without the Secret Service: storing says so and names the alternative, and a
// lookup is no failure. (Last: the bus of this test is one this process never talks to.)
TEST(SchluesselbundOhneDienst, SpeichernSagtDassKeinSchluesselbundErreichbarIstUndShowGehtWeiter) {
    testserver::Schluesselbund bus;
    bus.DienstBeenden();
    Befehl aufruf;
    ASSERT_EQ(aufruf("profile add Gemeinde --protocol ftps --host ftp.example.org --user anna "
                     "--folder /htdocs")
                  .Code,
              0);
    Ausgabe a = aufruf("profile password Gemeinde", std::string(kGeheim) + "\n");
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Fehler, "Es ist kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem "
                        "Dienst für Passwörter, wie ihn der Desktop mitbringt).\n"
                        "Ohne Schlüsselbund kann das Passwort in ~/.netrc stehen (nur für Sie "
                        "lesbar, chmod 600):\n"
                        "  machine ftp.example.org login anna password ...\n");
    DateiAnlegen(aufruf.Home / ".netrc", "machine ftp.example.org login anna password x\n");
    fs::permissions(aufruf.Home / ".netrc", fs::perms::owner_read | fs::perms::owner_write);
    a = aufruf("profile show");
    EXPECT_EQ(a.Code, 0);
    EXPECT_NE(a.Aus.find("# Passwort: in ~/.netrc\n"), std::string::npos) << a.Aus;
}

} // namespace
} // namespace tf::publish

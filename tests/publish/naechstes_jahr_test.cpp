// `tagesfunke next-year` and `publish --retire` through the command line, in a home of the
// test's own with TAGESFUNKE_HEUTE as the clock: --check by date, the whole turn of the year
// against the real sshd of the tests (one profile with this year online, one without, behind a
// killed first attempt), and the removal of years outside the publisher's terms.
#include <gtest/gtest.h>

#include <memory>

#include "core/publish/profil.h"
#include "core/publish/stand.h"
#include "core/style/einstellungsdatei.h"
#include "tests/ausgabe/jahrgang.h"
#include "tests/publish/stand_hilfen.h"
#include "tests/publish/testheim.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/sftpserver.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using namespace tf::publish::test;
namespace ts = tf::testserver;

// The paths whose bytes differ or that only one tree has.
std::vector<std::string> Abweichungen(const std::map<std::string, std::string>& a,
                                      const std::map<std::string, std::string>& b) {
    std::vector<std::string> pfade;
    for (const auto& [pfad, bytes] : a)
        if (const auto it = b.find(pfad); it == b.end() || it->second != bytes)
            pfade.push_back(pfad);
    for (const auto& [pfad, bytes] : b)
        if (!a.count(pfad))
            pfade.push_back(pfad);
    return pfade;
}

class NaechstesJahr : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = temp_.Pfad() / "home";
        orte_ = ProfilorteUnter(home_ / ".config", home_);
        fs::create_directories(orte_.Ordner);
    }

    // A command with the clock at `heute` ("JJJJ-MM-TT"); `vorne` goes before it.
    Ausgabe Befehl(const std::string& heute, const std::string& argumente,
                   const std::string& vorne = {}) {
        return BefehlImHeim(home_, jahrgang_, argumente, "TAGESFUNKE_HEUTE=" + heute + " " + vorne);
    }

    // Profiles reaching the sshd, each with a folder of its own.
    void ServerProfile(const std::vector<std::string>& namen) {
        server_ = std::make_unique<ts::SftpServer>();
        std::vector<Profil> profile;
        for (const std::string& name : namen) {
            Profil p;
            p.Name = name;
            p.Art = Protokoll::Sftp;
            p.Host = "127.0.0.1";
            p.Port = server_->Port();
            p.Benutzer = server_->Benutzer();
            p.Schluesseldatei = server_->Clientschluessel().string();
            p.Ordner = (server_->Wurzel() / name).string();
            p.Verbindungsfrist = 10;
            p.Stillstandsfrist = 10;
            profile.push_back(p);
        }
        ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, profile));
        DateiAnlegen(orte_.BekannteHosts, server_->BekannterHost() + "\n");
    }

    fs::path Fern(const std::string& profil) const { return server_->Wurzel() / profil; }

    TempOrdner temp_;
    Demojahrgang jahrgang_;
    fs::path home_;
    Profilorte orte_;
    std::unique_ptr<ts::SftpServer> server_;
};

// --check changes nothing; its exit code says whether something is due.
TEST_F(NaechstesJahr, PruefenNenntJeProfilWasFaelligIstUndEndetMitEinsWennEtwasFaelligIst) {
    std::vector<Profil> profile(2);
    ASSERT_FALSE(VeroeffentlichtesProfil(profile[0], "gemeinde", orte_, {"2026/0101.html"}).empty());
    ASSERT_FALSE(VeroeffentlichtesProfil(profile[1], "privat", orte_, {"2024/0101.html"}).empty());
    ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, profile));
    struct Fall {
        const char* heute;
        int code;
        const char* zeile;
    };
    const Fall faelle[] = {
        {"2026-12-14", 1,
         "Profil „gemeinde“: 2027 fehlt noch: Ab 1. Januar 2027 führt heute.html auf "
         "2027/0101.html."},
        {"2027-01-10", 1,
         "Profil „gemeinde“: 2027 fehlt: Seit 1. Januar führt heute.html auf 2027/0101.html, und "
         "die Besucher der Website sehen eine Fehlerseite."},
        {"2025-06-01", 0, "Profil „gemeinde“: 2026 ist online."},
    };
    const auto vorher = Baum(home_);
    for (const Fall& f : faelle) {
        const Ausgabe a = Befehl(f.heute, "next-year --check");
        EXPECT_EQ(a.Code, f.code) << f.heute << a.Fehler;
        EXPECT_EQ(Zeile(a.Aus, "Profil „gemeinde“"), f.zeile) << f.heute;
        EXPECT_NE(Zeile(a.Aus, "Profil „privat“: "), "") << a.Aus;
    }
    EXPECT_EQ(Baum(home_), vorher);
    EXPECT_EQ(Befehl("2026-12-14", "next-year --later").Code, 2);
}

// December: the profile with this year online gets next year, generated in the style of this
// year's last run with the editions it was published with, even when the first attempt is
// killed; the profile without this year is left alone.
TEST_F(NaechstesJahr, BringtDasNaechsteJahrAufJedeWebsiteAuchNachEinemGetoetetenVersuch) {
    ASSERT_NO_FATAL_FAILURE(ServerProfile({"gemeinde", "privat"}));
    ASSERT_EQ(jahrgang_.Erstellen(2026), "");
    ASSERT_EQ(TagesfunkeAufrufen(jahrgang_.Programm(), jahrgang_.Daten(),
                                 "generate 2026 --modern --preset \"z.B.: Blau\"")
                  .Code,
              0);
    ASSERT_EQ(jahrgang_.DatendateiAnlegen(2027), "");
    Ausgabe a = Befehl("2026-12-14", "publish --profile gemeinde");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(Zeile(a.Fehler, "Ab 1. Januar 2027"),
              "Ab 1. Januar 2027 führt heute.html auf 2027/0101.html, das noch nicht online ist. "
              "„tagesfunke next-year“ lädt 2027 herunter, erstellt und veröffentlicht es in "
              "einem Schritt.");
    // The current style is no longer the one of the run.
    {
        EinstellungsStand stand = StilLaden(jahrgang_.System());
        stand.StandardZuruecksetzen();
        ASSERT_TRUE(StilSpeichern(jahrgang_.System(), stand));
    }

    a = Befehl("2026-12-14", "next-year", "timeout -s KILL 1");
    a = Befehl("2026-12-14", "next-year");
    ASSERT_EQ(a.Code, 0) << a.Aus << a.Fehler;
    EXPECT_TRUE(Zeile(a.Aus, "Profil „gemeinde“") == "Profil „gemeinde“: 2027 ist online." ||
                Zeile(a.Aus, "Profil „gemeinde“").starts_with(
                    "Profil „gemeinde“: 2027 ist jetzt online (hochgeladen: "))
        << a.Aus;
    EXPECT_EQ(Zeile(a.Aus, "Profil „privat“"),
              "Profil „privat“: 2026 ist nicht online; nichts zu tun.");

    // Online: both editions of 2027 and heute.html as they are in the Datenordner, and no
    // temporary file of ours.
    const auto fern = Baum(Fern("gemeinde"));
    auto lokal = Baum(jahrgang_.Daten());
    // A generation killed while writing may leave its temporary file (never published).
    std::erase_if(lokal, [](const auto& e) {
        return fs::path(e.first).filename().string().starts_with(".");
    });
    EXPECT_EQ(Abweichungen(fern, lokal), std::vector<std::string>{});
    EXPECT_TRUE(fern.count("2027/0101.html"));
    EXPECT_TRUE(fern.count("modern/2027/index.html"));
    EXPECT_FALSE(fs::exists(Fern("privat") / "2027"));

    // Generated in the style of the last run of 2026.
    const EinstellungsStand stand = StilLaden(jahrgang_.System());
    const int lauf2026 = stand.LetzterLauf(2026);
    const int lauf2027 = stand.LetzterLauf(2027);
    ASSERT_GE(lauf2026, 0);
    ASSERT_GE(lauf2027, 0);
    const auto vorgabe = [&](int position) {
        const std::string& name = stand.List1()[static_cast<std::size_t>(position)];
        for (const Einstellung& e : stand.Vorgaben())
            if (e.Name == name)
                return e;
        return Einstellung{};
    };
    Einstellung neu = vorgabe(lauf2027);
    neu.Name = vorgabe(lauf2026).Name;
    EXPECT_TRUE(AbweichendeFelder(neu, vorgabe(lauf2026)).empty());

    a = Befehl("2026-12-14", "next-year --check");
    EXPECT_EQ(a.Code, 0) << a.Aus;
}

// --retire takes exactly the program's files of the years before last year off the server; a
// hand-made file, a year the program did not publish and the allowed years stay.
TEST_F(NaechstesJahr, AusmusternEntferntNurDieEigenenDateienDerAltenJahrgaenge) {
    ASSERT_NO_FATAL_FAILURE(ServerProfile({"gemeinde"}));
    ASSERT_EQ(jahrgang_.Erstellen(2023), "");
    ASSERT_EQ(jahrgang_.Erstellen(2026), "");
    Ausgabe a = Befehl("2026-12-14", "publish 2023 2026");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    const std::string satz =
        "Auf dem Server liegt noch der Jahrgang 2023. Die Nutzungsbedingungen des Herausgebers "
        "erlauben nur das Vorjahr, das laufende und das nächste Jahr; „tagesfunke publish "
        "--retire“ entfernt ihn.";
    EXPECT_EQ(Zeile(a.Fehler, "Auf dem Server liegt"), satz);
    EXPECT_EQ(Zeile(Befehl("2026-12-14", "profile show").Aus, "# Auf dem Server"), "# " + satz);
    DateiAnlegen(Fern("gemeinde") / "2023" / "notizen.txt", "von Hand");
    DateiAnlegen(Fern("gemeinde") / "2021" / "0101.html", "nicht mit dem Programm");

    const auto vorher = Baum(Fern("gemeinde"));
    a = Befehl("2026-12-14", "publish --retire --dry-run");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(Baum(Fern("gemeinde")), vorher);
    std::size_t zeilen = 0;
    for (const auto& [pfad, bytes] : Baum(jahrgang_.Jahrgang(2023))) {
        EXPECT_NE(a.Aus.find("löschen   2023/" + pfad + "\n"), std::string::npos) << pfad;
        ++zeilen;
    }
    EXPECT_EQ(std::count(a.Aus.begin(), a.Aus.end(), '\n'), static_cast<long>(zeilen)) << a.Aus;

    a = Befehl("2026-12-14", "publish --retire");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    auto erwartet = vorher;
    std::erase_if(erwartet, [](const auto& e) { return e.first.starts_with("2023/"); });
    erwartet["2023/notizen.txt"] = "von Hand";
    EXPECT_EQ(Baum(Fern("gemeinde")), erwartet);
    EXPECT_EQ(Zeile(a.Fehler, "Auf dem Server liegt"), "");
    const Ausgabe zeigen = Befehl("2026-12-14", "profile show");
    EXPECT_EQ(Zeile(zeigen.Aus, "# Online:"), "# Online: 2026");
    EXPECT_EQ(Zeile(zeigen.Aus, "# Auf dem Server"), "");

    // A later publish of the whole Datenordner leaves the retired year off the server.
    a = Befehl("2026-12-14", "publish");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(Baum(Fern("gemeinde")), erwartet);
}

} // namespace
} // namespace tf::publish

// What the program writes under the user's configuration names servers and users: each file
// is the user's alone (0600) in a folder of the user's alone (0700), also when the folder was
// there before and readable by all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "core/publish/curl/zertifikatsnadeln.h"
#include "core/publish/profil.h"
#include "core/publish/sftp/sftp_gegenstelle.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/sftpserver.h"

namespace tf::publish {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

mode_t RechteVon(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

struct Rechtefall {
    std::string_view Name;
    bool OrdnerVorher; // the configuration folder exists before, 0755
    // Writes through the real code; returns the file written.
    std::function<fs::path(const Profilorte&)> Schreiben;
};

fs::path ProfilSchreiben(const Profilorte& o) {
    Profil p;
    p.Name = "Gemeinde";
    p.Host = "web.example.org";
    p.Benutzer = "gemeinde";
    p.Ordner = "/var/www/losung";
    const Profilergebnis e = ProfileSpeichern(o.Profildatei, {p});
    EXPECT_TRUE(e) << e.Beschreibung;
    return o.Profildatei;
}

fs::path NadelSchreiben(const Profilorte& o) {
    const auto e = NadelSpeichern(
        o.Zertifikatsnadeln,
        {"127.0.0.1", 990, "SHA256:" + std::string(43, 'A')});
    EXPECT_TRUE(e) << e.Beschreibung;
    return o.Zertifikatsnadeln;
}

// A server confirmed by its fingerprint is recorded in our own list of known hosts.
fs::path HostSchreiben(const Profilorte& o) {
    testserver::SftpServer server;
    Verbindungsangaben a;
    a.Host = server.Adresse();
    a.Port = server.Port();
    a.Benutzer = server.Benutzer();
    a.Ordner = server.Wurzel().string();
    a.Schluesseldatei = server.Clientschluessel();
    a.EigeneBekannteHosts = o.BekannteHosts;
    a.VertrauterFingerabdruck = server.Fingerabdruck();
    a.Verbindungsfrist = 10s;
    const Verbindungsergebnis v = SftpGegenstelleErzeugen(a)->Verbinden();
    EXPECT_TRUE(v) << v.Beschreibung;
    return o.BekannteHosts;
}

class Privatdateien : public ::testing::TestWithParam<Rechtefall> {};

TEST_P(Privatdateien, NurDerBenutzerDarfLesen) {
    const Rechtefall& fall = GetParam();
    test::TempOrdner tmp;
    const Profilorte orte = ProfilorteUnter(tmp.Pfad() / "konfiguration", tmp.Pfad() / "heim");
    fs::create_directories(orte.Ordner.parent_path());
    ASSERT_EQ(::chmod(orte.Ordner.parent_path().c_str(), 0755), 0);
    if (fall.OrdnerVorher) {
        fs::create_directories(orte.Ordner);
        ASSERT_EQ(::chmod(orte.Ordner.c_str(), 0755), 0);
    }
    const mode_t alt = ::umask(022);
    const fs::path datei = fall.Schreiben(orte);
    ::umask(alt);
    ASSERT_TRUE(fs::exists(datei));
    EXPECT_EQ(RechteVon(datei), 0600u) << std::oct << RechteVon(datei);
    EXPECT_EQ(RechteVon(orte.Ordner), 0700u) << std::oct << RechteVon(orte.Ordner);
    // The folder above is the user's configuration folder, not ours: it stays.
    EXPECT_EQ(RechteVon(orte.Ordner.parent_path()), 0755u);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Privatdateien,
    ::testing::Values(Rechtefall{"ProfilNeuerOrdner", false, ProfilSchreiben},
                      Rechtefall{"ProfilLesbarerOrdner", true, ProfilSchreiben},
                      Rechtefall{"ZertifikatsnadelNeuerOrdner", false, NadelSchreiben},
                      Rechtefall{"ZertifikatsnadelLesbarerOrdner", true, NadelSchreiben},
                      Rechtefall{"BekannterHostNeuerOrdner", false, HostSchreiben},
                      Rechtefall{"BekannterHostLesbarerOrdner", true, HostSchreiben}),
    tf::test::NachName());

} // namespace
} // namespace tf::publish

// The modification times that real FTP and WebDAV servers show in their listings reach the
// entries to the second, whatever the listing's shape.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>

#include "tests/curl/gegenstellen.h"

namespace tf::publish::test {
namespace {

class Fernzeiten : public ::testing::TestWithParam<Art> {
  protected:
    tf::test::TempOrdner ablage_;
};

TEST_P(Fernzeiten, ListeNenntDieAenderungszeitDerDateien) {
    const Aufbau a = Aufbauen(GetParam(), ablage_.Pfad());
    // An old file, one changed a few minutes ago, and a folder.
    const std::map<std::string, std::int64_t> zeiten = {
        {"2026/alt.html", 1589710272 /* 2020-05-17 10:11:12 UTC */},
        {"2026/neu.html", static_cast<std::int64_t>(::time(nullptr)) - 300}};
    for (const auto& [pfad, zeit] : zeiten) {
        FernDateiAnlegen(a, pfad, "inhalt");
        const timespec t[2] = {{zeit, 0}, {zeit, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (a.Wurzel / pfad).c_str(), t, 0), 0) << pfad;
    }
    const auto g = Erzeugen(a);
    ASSERT_TRUE(g->Verbinden());
    const Auflistung l = g->Auflisten("2026");
    ASSERT_TRUE(l) << l.Beschreibung;
    std::map<std::string, std::optional<std::int64_t>> gesehen;
    for (const Ferneintrag& e : l.Eintraege)
        gesehen[e.Name] = e.Zeit;
    EXPECT_EQ(gesehen, (std::map<std::string, std::optional<std::int64_t>>{
                           {"alt.html", zeiten.at("2026/alt.html")},
                           {"neu.html", zeiten.at("2026/neu.html")}}));
}

INSTANTIATE_TEST_SUITE_P(Arten, Fernzeiten,
                         ::testing::Values(Art::Ftps, Art::Ftp, Art::WebdavHttps, Art::WebdavHttp),
                         [](const auto& fall) { return std::string(Artname(fall.param)); });

} // namespace
} // namespace tf::publish::test

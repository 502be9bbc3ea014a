// The Debian package as `cpack -G DEB` makes it from the build folder, checked by lintian.
#include <gtest/gtest.h>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using test::ShellWort;

TEST(Paket, LintianOhneFehlerUndWarnungen) {
    if (test::ProzessAusfuehren("command -v lintian").Code != 0)
        GTEST_SKIP() << "lintian ist nicht installiert (Debian-Paket lintian)";
    const test::TempOrdner tmp;
    const fs::path cpack = fs::path(TF_CMAKE_COMMAND).parent_path() / "cpack";
    const test::Ausgabe paket = test::ProzessAusfuehren("cd " + ShellWort(TF_BINARY_DIR) + " && " +
                                                        ShellWort(cpack.string()) + " -G DEB -B " +
                                                        ShellWort(tmp.Pfad().string()));
    ASSERT_EQ(paket.Code, 0) << paket.Aus << paket.Fehler;
    std::vector<fs::path> debs;
    for (const auto& e : fs::directory_iterator(tmp.Pfad()))
        if (e.path().extension() == ".deb")
            debs.push_back(e.path());
    ASSERT_EQ(debs.size(), 1u) << paket.Aus;

    const test::Ausgabe lintian =
        test::ProzessAusfuehren("lintian --fail-on error,warning " + ShellWort(debs[0].string()));
    EXPECT_EQ(lintian.Code, 0) << lintian.Aus << lintian.Fehler;
    EXPECT_EQ(lintian.Aus, "");
}

// The maintainer scripts enable the reminder's user timer for every user (through
// deb-systemd-helper, into a root folder of the test's own), keep an administrator's
// `systemctl --global disable` across an upgrade, mask it on removal and forget it on purge.
TEST(Paket, SchaltetDieErinnerungFuerJedenBenutzerEinUndWiederAus) {
    if (test::ProzessAusfuehren("command -v deb-systemd-helper").Code != 0)
        GTEST_SKIP() << "deb-systemd-helper fehlt (Debian-Paket init-system-helpers)";
    const test::TempOrdner tmp;
    const fs::path wurzel = tmp.Pfad() / "wurzel";
    fs::create_directories(wurzel / "usr/lib/systemd/user");
    for (const char* einheit : {"tagesfunke-erinnerung.timer", "tagesfunke-erinnerung.service"})
        fs::copy_file(fs::path(TF_SOURCE_DIR) / "resources/systemd" / einheit,
                      wurzel / "usr/lib/systemd/user" / einheit);
    const auto skript = [&](const std::string& name, const std::string& argument) {
        const test::Ausgabe a = test::ProzessAusfuehren(
            "DPKG_ROOT=" + ShellWort(wurzel.string()) +
            " DPKG_MAINTSCRIPT_PACKAGE=tagesfunke DPKG_MAINTSCRIPT_NAME=" + name + " sh " +
            ShellWort(std::string(TF_SOURCE_DIR) + "/resources/debian/" + name) + " " + argument);
        EXPECT_EQ(a.Code, 0) << name << " " << argument << a.Aus << a.Fehler;
    };
    const fs::path gewollt =
        wurzel / "etc/systemd/user/timers.target.wants/tagesfunke-erinnerung.timer";
    const fs::path maske = wurzel / "etc/systemd/user/tagesfunke-erinnerung.timer";
    const auto ziel = [](const fs::path& p) {
        std::error_code ec;
        return fs::read_symlink(p, ec).string();
    };

    skript("postinst", "configure");
    EXPECT_EQ(ziel(gewollt), "/usr/lib/systemd/user/tagesfunke-erinnerung.timer");

    // The administrator switched it off for everybody; an upgrade leaves it off.
    fs::remove(gewollt);
    skript("postinst", "configure 2.5.0");
    EXPECT_FALSE(fs::exists(fs::symlink_status(gewollt)));

    skript("postrm", "remove");
    EXPECT_EQ(ziel(maske), "/dev/null");
    skript("postrm", "purge");
    EXPECT_FALSE(fs::exists(fs::symlink_status(maske)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(gewollt)));
}

} // namespace
} // namespace tf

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
    const test::Ausgabe paket =
        test::ProzessAusfuehren("cd " + ShellWort(TF_BINARY_DIR) + " && " +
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

} // namespace
} // namespace tf

// The installed program: `cmake --install` into a temporary prefix, then the installed
// executable with a per-user folder of its own.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <map>

#include "core/version.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using test::Baum;
using test::ShellWort;

// Paths below XDG_DATA_HOME where the program keeps its per-user copy of the installation files
// and its generated output. The tests inspect both.
const std::string kBenutzerSystem = "Kolvander/Editor für Tagesfunke/System";
const std::string kBenutzerDaten = "Kolvander/Editor für Tagesfunke/Internet/losung";

// Names of the files that differ between two trees (missing on either side included).
std::string Unterschiede(const std::map<std::string, std::string>& a,
                         const std::map<std::string, std::string>& b) {
    // The first pass names files that are changed or missing in b, the second names files missing
    // in a, so each name appears once and is followed by a space. An empty result means equal
    // trees. Example: a = {x: 1, y: 2} and b = {x: 1, z: 3} give "y z ".
    std::string u;
    for (const auto& [name, inhalt] : a)
        if (const auto it = b.find(name); it == b.end() || it->second != inhalt)
            u += name + " ";
    for (const auto& [name, inhalt] : b)
        if (!a.count(name))
            u += name + " ";
    return u;
}

void SchreibrechtSetzen(const fs::path& wurzel, bool schreibbar) {
    const auto art = schreibbar ? fs::perm_options::add : fs::perm_options::remove;
    const fs::perms schreiben =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // The error_code overloads keep failures from throwing, so an unreachable entry is passed over
    // without stopping the test.
    std::error_code ec;
    fs::permissions(wurzel, schreiben, art, ec);
    // Symlinks are skipped because std::filesystem::permissions follows them by default and would
    // change their targets.
    for (const auto& e : fs::recursive_directory_iterator(wurzel, ec))
        if (!e.is_symlink())
            fs::permissions(e.path(), schreiben, art, ec);
}

// Each test gets a fresh installation in a temporary prefix, kept read-only while the test runs,
// so any attempt by the program to write into the installation fails.
class Installation : public ::testing::Test {
  protected:
    void SetUp() override {
        wurzel_ = tmp_.Pfad();
        // Another user (below) must reach the prefix.
        fs::permissions(wurzel_, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        prefix_ = wurzel_ / "prefix";
        const test::Ausgabe l = test::ProzessAusfuehren(ShellWort(TF_CMAKE_COMMAND) +
                                                        " --install " + ShellWort(TF_BINARY_DIR) +
                                                        " --prefix " + ShellWort(prefix_.string()));
        // An ASSERT in SetUp ends the test before its body runs, with the install command's output
        // in the message.
        ASSERT_EQ(l.Code, 0) << l.Aus << l.Fehler;
        share_ = prefix_ / "share" / "tagesfunke";
        // Write access is taken away only after a successful install. TearDown gives it back,
        // because removing a directory's entries needs write permission on that directory.
        SchreibrechtSetzen(prefix_, false);
    }

    void TearDown() override { SchreibrechtSetzen(prefix_, true); }

    // The installed tagesfunke with $XDG_DATA_HOME = `benutzer` (HOME beside it).
    test::Ausgabe Installiert(const fs::path& benutzer, const std::string& argumente,
                              const std::string& vorsatz = "") const {
        // vorsatz comes before env, so a wrapper such as setpriv runs the whole env command.
        // argumente is appended as it stands and may hold several words.
        return test::ProzessAusfuehren(vorsatz + "env HOME=" + ShellWort(benutzer.string()) +
                                       " XDG_DATA_HOME=" + ShellWort(benutzer.string()) + " " +
                                       ShellWort((prefix_ / "bin/tagesfunke").string()) + " " +
                                       argumente);
    }

    test::TempOrdner tmp_;
    fs::path wurzel_;
    fs::path prefix_;
    fs::path share_;
};

TEST_F(Installation, BestuecktDenBenutzerordnerUndListetDieDemojahre) {
    // The snapshot is taken before the program runs, to show afterwards that nothing in the prefix
    // changed.
    const auto vorher = Baum(prefix_);
    // The per-user System copy is later compared with this share/tagesfunke/System folder, file by
    // file.
    ASSERT_TRUE(fs::exists(share_ / "System" / "Tägliche Losungen 2026 00.wwo"));
    ASSERT_TRUE(fs::exists(share_ / "System" / "unten.html"));
    ASSERT_TRUE(fs::is_directory(share_ / "Hilfe"));

    const fs::path benutzer = wurzel_ / "benutzer";
    const test::Ausgabe l = Installiert(benutzer, "years");
    EXPECT_EQ(l.Code, 0) << l.Fehler;
    // Exactly the two demo years, one per line, with nothing on stderr.
    EXPECT_EQ(l.Aus, "2026\n2027\n");
    EXPECT_EQ(l.Fehler, "");

    // Every installation and data file, byte for byte; the prefix stays as installed.
    EXPECT_EQ(Unterschiede(Baum(benutzer / kBenutzerSystem), Baum(share_ / "System")), "");
    EXPECT_EQ(Unterschiede(Baum(prefix_), vorher), "");
}

TEST_F(Installation, ErstelltDieselbenBytesWieAmOrt) {
    const fs::path benutzer = wurzel_ / "benutzer";
    const test::Ausgabe installiert = Installiert(benutzer, "generate 2026");
    ASSERT_EQ(installiert.Code, 0) << installiert.Fehler;
    // On success the program prints the year folder it wrote, below the per-user data path.
    EXPECT_EQ(installiert.Aus, (benutzer / kBenutzerDaten / "2026").string() + "\n");

    // The same executable in place: System/ beside it, as in the build folder.
    const fs::path amOrt = wurzel_ / "am-ort";
    fs::create_directories(amOrt / "System");
    // The 2026 data file is taken from the build folder; the rest of System/ comes from the source
    // resources.
    fs::copy_file(fs::path(TF_BINARY_DIR) / "tagesfunke", amOrt / "tagesfunke");
    fs::copy(fs::path(TF_SOURCE_DIR) / "resources" / "System", amOrt / "System");
    fs::copy_file(fs::path(TF_BINARY_DIR) / "System" / "Tägliche Losungen 2026 00.wwo",
                  amOrt / "System" / "Tägliche Losungen 2026 00.wwo");
    const fs::path benutzerAmOrt = wurzel_ / "benutzer-am-ort";
    // Only XDG_DATA_HOME is set here, so HOME is inherited from the test's environment.
    const test::Ausgabe vorOrt =
        test::ProzessAusfuehren("env XDG_DATA_HOME=" + ShellWort(benutzerAmOrt.string()) + " " +
                                ShellWort((amOrt / "tagesfunke").string()) + " generate 2026");
    ASSERT_EQ(vorOrt.Code, 0) << vorOrt.Fehler;
    // The same messages on stderr both ways, so the installed run and the run in place report
    // alike.
    EXPECT_EQ(installiert.Fehler, vorOrt.Fehler);
    EXPECT_FALSE(fs::exists(benutzerAmOrt / kBenutzerSystem)); // in place: System/ beside it

    const auto erwartet = Baum(benutzerAmOrt / kBenutzerDaten);
    // More than 365 files, so an almost empty tree on both sides cannot pass as equal.
    EXPECT_GT(erwartet.size(), 365u);
    EXPECT_EQ(Unterschiede(Baum(benutzer / kBenutzerDaten), erwartet), "");
}

TEST_F(Installation, ZweiterStartUeberschreibtNichtsVomBenutzer) {
    const fs::path benutzer = wurzel_ / "benutzer";
    const fs::path system = benutzer / kBenutzerSystem;
    // settings reset writes ilOptions3.dat into the per-user System folder, and the next lines
    // change it.
    ASSERT_EQ(Installiert(benutzer, "settings reset").Code, 0);
    ASSERT_TRUE(fs::exists(system / "ilOptions3.dat"));

    // The user's own settings and data file, and a required file gone missing.
    const std::string einstellung = test::DateiInhalt(system / "ilOptions3.dat") + "geändert";
    const std::string daten = test::DateiInhalt(system / "Tägliche Losungen 2027 00.wwo");
    // Half of the 2027 data file differs in size and bytes from the installed copy, so any
    // overwrite on the next start would show.
    const std::string eigeneDaten = daten.substr(0, daten.size() / 2);
    ASSERT_TRUE(test::DateiAnlegen(system / "ilOptions3.dat", einstellung));
    ASSERT_TRUE(test::DateiAnlegen(system / "Tägliche Losungen 2027 00.wwo", eigeneDaten));
    // unten.html is removed to check that the second start restores a missing file from share/
    // while leaving changed ones alone.
    fs::remove(system / "unten.html");

    const test::Ausgabe l = Installiert(benutzer, "years");
    EXPECT_EQ(l.Code, 0) << l.Fehler;
    // The changed settings and the shortened data file must survive byte for byte; only unten.html
    // comes back, equal to the installed one.
    EXPECT_EQ(test::DateiInhalt(system / "ilOptions3.dat"), einstellung);
    EXPECT_EQ(test::DateiInhalt(system / "Tägliche Losungen 2027 00.wwo"), eigeneDaten);
    EXPECT_EQ(test::DateiInhalt(system / "unten.html"),
              test::DateiInhalt(share_ / "System" / "unten.html"));
}

TEST_F(Installation, FremderBenutzerOhneSchreibrechtImPrefix) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start the program as another user; the prefix is "
                        "read-only for this user already";
    const passwd* nobody = ::getpwnam("nobody");
    // A nobody mapped to uid 0 would still be root, so that case is skipped as well.
    if (nobody == nullptr || nobody->pw_uid == 0)
        GTEST_SKIP() << "no user nobody";
    if (test::ProzessAusfuehren("command -v setpriv").Code != 0)
        GTEST_SKIP() << "setpriv is missing";
    // setpriv sets the real and effective uid and gid and drops supplementary groups, so the run
    // keeps none of root's rights.
    const std::string alsNobody = "setpriv --reuid=" + std::to_string(nobody->pw_uid) +
                                  " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups ";
    const fs::path benutzer = wurzel_ / "nobody";
    fs::create_directories(benutzer);
    // The per-user folder must belong to nobody, or the program could not write its files there.
    ASSERT_EQ(::chown(benutzer.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // As that user the installation cannot be written, and the program still runs.
    ASSERT_NE(
        test::ProzessAusfuehren(alsNobody + "touch " + ShellWort((share_ / "x").string())).Code, 0);

    // The setpriv wrapper runs env, so HOME and XDG_DATA_HOME still point at nobody's folder.
    const test::Ausgabe l = Installiert(benutzer, "generate 2026", alsNobody);
    EXPECT_EQ(l.Code, 0) << l.Fehler;
    // Both the generated calendar and the settings file land in nobody's folder, while the touch
    // check above showed that the prefix cannot be written.
    EXPECT_TRUE(fs::exists(benutzer / kBenutzerDaten / "2026" / "kalender.html"));
    EXPECT_TRUE(fs::exists(benutzer / kBenutzerSystem / "ilOptions3.dat"));
}

#if TF_GUI_GEBAUT
TEST_F(Installation, DesktopeintragUndSymbol) {
    const fs::path eintrag = prefix_ / "share/applications/tagesfunke-editor.desktop";
    ASSERT_TRUE(fs::exists(eintrag));
    const std::string text = test::DateiInhalt(eintrag);
    // Exec and Icon name the editor and its icon by bare name, so the checks that follow look for
    // those files under the prefix.
    EXPECT_NE(text.find("\nExec=tagesfunke-editor\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefix_ / "bin/tagesfunke-editor"));
    EXPECT_NE(text.find("\nIcon=tagesfunke\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefix_ / "share/icons/hicolor/scalable/apps/tagesfunke.svg"));
    // Each raster size must hold its own PNG; the failing size is printed with the check.
    for (const char* groesse : {"16x16", "32x32", "48x48", "256x256"})
        EXPECT_TRUE(fs::exists(prefix_ / "share/icons/hicolor" / groesse / "apps/tagesfunke.png"))
            << groesse;
    // The validator is optional; the file checks above still count when it is missing, since the
    // skip comes after them.
    if (test::ProzessAusfuehren("command -v desktop-file-validate").Code != 0)
        GTEST_SKIP() << "desktop-file-validate is missing";
    const test::Ausgabe l =
        test::ProzessAusfuehren("desktop-file-validate " + ShellWort(eintrag.string()));
    EXPECT_EQ(l.Code, 0);
    // Any output on either stream fails the test, not only a nonzero exit code.
    EXPECT_EQ(l.Aus + l.Fehler, "");
}

// Software centres find the editor by its metainfo file, named after its id, which launches
// the desktop entry.
TEST_F(Installation, MetainfoFuerSoftwarezentren) {
    std::vector<fs::path> dateien;
    for (const auto& e : fs::directory_iterator(prefix_ / "share/metainfo"))
        dateien.push_back(e.path());
    // Exactly one metainfo file is allowed, so front() is that file.
    ASSERT_EQ(dateien.size(), 1u);
    const std::string text = test::DateiInhalt(dateien.front());
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">tagesfunke-editor.desktop</launchable>"),
              std::string::npos);
    const auto anfang = text.find("<id>");
    const auto ende = text.find("</id>");
    ASSERT_NE(ende, std::string::npos);
    // The id is cut between the first <id> and the first </id>; the file name must be that id plus
    // .metainfo.xml.
    EXPECT_EQ(dateien.front().filename().string(),
              text.substr(anfang + 4, ende - anfang - 4) + ".metainfo.xml");
    if (test::ProzessAusfuehren("command -v appstreamcli").Code != 0)
        GTEST_SKIP() << "appstreamcli is missing";
    // --no-net keeps appstreamcli from checking URLs over the network.
    const test::Ausgabe l = test::ProzessAusfuehren("appstreamcli validate --no-net " +
                                                    ShellWort(dateien.front().string()));
    EXPECT_EQ(l.Code, 0) << l.Aus << l.Fehler;
}
#endif

TEST_F(Installation, BashVervollstaendigung) {
    const fs::path datei = prefix_ / "share/bash-completion/completions/tagesfunke";
    ASSERT_TRUE(fs::exists(datei));
    // The completion script must bind its function _tagesfunke to the tagesfunke command.
    EXPECT_NE(test::DateiInhalt(datei).find("complete -F _tagesfunke tagesfunke"),
              std::string::npos);
}

// The winter reminder: a systemd user timer that catches up on missed days, and a service that
// leaves every choice to the program; systemd reads both without a complaint.
TEST_F(Installation, ErinnerungAlsSystemdBenutzertimer) {
    const fs::path ordner = prefix_ / "lib/systemd/user";
    const fs::path timer = ordner / "tagesfunke-erinnerung.timer";
    EXPECT_NE(test::DateiInhalt(timer).find("\nPersistent=true\n"), std::string::npos);
    EXPECT_NE(test::DateiInhalt(ordner / "tagesfunke-erinnerung.service")
                  .find("\nExecStart=tagesfunke next-year --timer\n"),
              std::string::npos);
    if (test::ProzessAusfuehren("command -v systemd-analyze").Code != 0)
        GTEST_SKIP() << "systemd-analyze is missing";
    const test::Ausgabe l =
        test::ProzessAusfuehren("systemd-analyze verify --man=no " + ShellWort(timer.string()));
    EXPECT_EQ(l.Code, 0);
    // Any warning on either stream fails the test, not only a nonzero exit code.
    EXPECT_EQ(l.Aus + l.Fehler, "");
}

TEST_F(Installation, HandbuchseitenOhneWarnungen) {
    // Compressed with gzip -9n: no name and no time inside, the same bytes every build.
    std::vector<fs::path> seiten = {prefix_ / "share/man/man1/tagesfunke.1.gz"};
#if TF_GUI_GEBAUT
    // The editor's man page is installed only when the GUI is built.
    seiten.push_back(prefix_ / "share/man/man1/tagesfunke-editor.1.gz");
#endif
    for (const fs::path& seite : seiten) {
        ASSERT_TRUE(fs::exists(seite)) << seite;
        const std::string kopf = test::DateiInhalt(seite).substr(0, 10);
        // 1f 8b is the gzip magic number and 08 the deflate method; bytes 3 to 7 are the flag byte
        // and the four-byte modification time.
        EXPECT_EQ(kopf.substr(0, 3), "\x1f\x8b\x08") << seite;
        EXPECT_EQ(kopf.substr(3, 5), std::string(5, '\0')) << seite; // no name, no time
    }
    if (test::ProzessAusfuehren("command -v groff").Code != 0)
        GTEST_SKIP() << "groff is missing";
    for (const fs::path& seite : seiten) {
        // -ww turns on all groff warnings and -z discards the formatted output, so anything on
        // stderr is a warning or an error.
        const test::Ausgabe l = test::ProzessAusfuehren("gzip -dc " + ShellWort(seite.string()) +
                                                        " | groff -man -Tutf8 -ww -z");
        EXPECT_EQ(l.Code, 0) << seite;
        EXPECT_EQ(l.Fehler, "") << seite;
    }
}

TEST_F(Installation, PaketdokumentationMitCopyrightUndChangelog) {
    const fs::path doc = prefix_ / "share/doc/tagesfunke";
    const std::string copyright = test::DateiInhalt(doc / "copyright");
    // rfind from position 0 can only match at the start, so comparing its result with 0 checks
    // that the file begins with the Format line.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u);
    // Checks the stanza that carries the program's own license name and the start of its text.
    EXPECT_NE(copyright.find("\nLicense: Nutzungsbedingungen\n Der Editor"), std::string::npos);
    const test::Ausgabe changelog =
        test::ProzessAusfuehren("gzip -dc " + ShellWort((doc / "changelog.gz").string()));
    EXPECT_EQ(changelog.Code, 0);
    // The changelog's first line must name the version built into the program, kVersion.
    EXPECT_EQ(changelog.Aus.rfind("tagesfunke (" + std::string(kVersion) +
                                      ") unstable; urgency=medium\n",
                                  0),
              0u)
        << changelog.Aus;
}

} // namespace
} // namespace tf

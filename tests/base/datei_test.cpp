/*
 * Tests the file helpers of core/base/datei: replacing a whole file through a temporary file and a
 * rename, updating a file only when its bytes differ, file and folder rights, reading, copying,
 * removing, and cleaning up temporary files that ended runs left behind. An Ordnerstand is a
 * folder listing read once with Ordnerstand::Lesen and handed by pointer to DateiAktualisieren,
 * DateiEntfernen or VerwaisteZwischendateienEntfernen, which keep it up to date as they change the
 * folder. The tests check that results are the same with a stand, without one, and with one that
 * is stale or unknown. Most tests end by listing the folder, to check that no temporary file stays
 * behind.
 */
#include "core/base/datei.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own empty temporary folder, plus a sorted listing of that folder
// for checking leftovers.
class Datei : public ::testing::Test {
  protected:
    // Lists only the top level, because directory_iterator does not recurse, so entries inside
    // "belegt" or "voll" never appear. The names are sorted because the iteration order is
    // unspecified.
    std::vector<std::string> Namen() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(ordner_))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    // Must be declared before ordner_: members are built in declaration order, and ordner_ takes
    // its value from tmp_.
    test::TempOrdner tmp_;
    const fs::path ordner_ = tmp_.Pfad();
};

using test::DateiInhalt;

TEST_F(Datei, ErsetzenLaesstNurDasZielZurueck) {
    const fs::path ziel = ordner_ / "x.wwo";
    // The second write is shorter than the first, 3 bytes after 5000. A tail left from the old
    // content would therefore show up in the content check.
    ASSERT_TRUE(DateiErsetzen(ziel, std::string(5000, 'a')));
    ASSERT_TRUE(DateiErsetzen(ziel, "neu"));
    EXPECT_EQ(DateiInhalt(ziel), "neu");
    EXPECT_EQ(Namen(), std::vector<std::string>{"x.wwo"});
}

TEST_F(Datei, ErsetzenScheitertOhneReste) {
    // With the parent folder missing, the temporary file cannot be created. The description names
    // that temporary file: a dot, the target's name, ".tf-", the process id and a dash. The random
    // rest after that is not checked.
    const Dateiergebnis ohneOrdner = DateiErsetzen(ordner_ / "fehlt" / "x.wwo", "neu");
    EXPECT_EQ(ohneOrdner.Fehler, Dateifehler::NichtAngelegt);
    const std::string anfang = "Die Datei " + (ordner_ / "fehlt" / ".x.wwo.tf-").string() +
                               std::to_string(::getpid()) + "-";
    // rfind with position 0 only matches at the start, so a result of 0 means the description
    // begins with anfang.
    EXPECT_EQ(ohneOrdner.Beschreibung.rfind(anfang, 0), 0u) << ohneOrdner.Beschreibung;
    EXPECT_TRUE(
        ohneOrdner.Beschreibung.ends_with(" kann nicht angelegt werden: Ordner nicht vorhanden"))
        << ohneOrdner.Beschreibung;

    // A folder in the way of the target: the rename fails and the temporary file goes again.
    fs::create_directories(ordner_ / "belegt" / "inhalt");
    // The target is a non-empty folder, so the rename onto it fails after the temporary file has
    // been written.
    const Dateiergebnis belegt = DateiErsetzen(ordner_ / "belegt", "neu");
    EXPECT_EQ(belegt.Fehler, Dateifehler::NichtErsetzt);
    EXPECT_EQ(belegt.Beschreibung.rfind(
                  "Die Datei " + (ordner_ / "belegt").string() + " kann nicht ersetzt werden: ", 0),
              0u)
        << belegt.Beschreibung;
    EXPECT_TRUE(belegt.Beschreibung.ends_with(": ein Ordner steht an dieser Stelle"))
        << belegt.Beschreibung;
    // Only the folder is left, so the temporary file from the failed rename has been removed
    // again.
    EXPECT_EQ(Namen(), std::vector<std::string>{"belegt"});
}

// Two writers of one target at once: each renames its own complete file, so the target always
// holds one of the two contents whole.
TEST_F(Datei, ZweiSchreiberDesselbenZielsStoerenSichNicht) {
    const fs::path ziel = ordner_ / "0101.html";
    // The two contents have different sizes, 200000 and 100000 bytes. The size printed on failure
    // shows whether the result is one of them whole or a mix.
    const std::string a(200000, 'a');
    const std::string b(100000, 'b');
    bool fehlschlag = false;
    const auto schreiben = [&](const std::string& inhalt) {
        for (int i = 0; i < 50; ++i)
            if (!DateiErsetzen(ziel, inhalt))
                fehlschlag = true;
    };
    // std::cref hands the strings to the threads by reference instead of copying them into each
    // thread.
    std::thread erster(schreiben, std::cref(a));
    std::thread zweiter(schreiben, std::cref(b));
    erster.join();
    zweiter.join();
    EXPECT_FALSE(fehlschlag);
    const std::string ende = DateiInhalt(ziel);
    EXPECT_TRUE(ende == a || ende == b) << ende.size();
    // Both threads share one process id, yet no temporary file stays. This needs the two writers'
    // temporary names to differ and each to be removed.
    EXPECT_EQ(Namen(), std::vector<std::string>{"0101.html"});
}

// What stands at the target before DateiAktualisieren writes `Neu`, and whether it stays.
struct Aktualisierungsfall {
    // Identifies the case among the instances.
    const char* Name;
    std::function<void(const fs::path& ziel)> Vorher; // lays out the target (nothing: missing)
    std::string Neu;
    bool Bleibt; // untouched: same inode and modification time
};

// Two blocks of the comparison and a bit; the last byte differs from kGross.
const std::string kGross(40000, 'g');
// Same length as kGross, 40000 bytes, with only the very last byte changed. Comparing sizes alone
// cannot tell the two apart.
const std::string kGrossAnders = std::string(39999, 'g') + "h";

// Wraps the helper so cases can use it in void lambdas. A failed ASSERT ends only this function;
// the test records the failure and goes on.
void Anlegen(const fs::path& ziel, std::string_view inhalt) {
    ASSERT_TRUE(test::DateiAnlegen(ziel, inhalt));
}

class Aktualisieren : public ::testing::TestWithParam<Aktualisierungsfall> {};

// Without and with the folder read once before the write (Ordnerstand): the same outcome.
TEST_P(Aktualisieren, SchreibtNurGeaenderteBytes) {
    const Aktualisierungsfall& fall = GetParam();
    for (const bool mitStand : {false, true}) {
        SCOPED_TRACE(mitStand ? "mit Ordnerstand" : "ohne Ordnerstand");
        test::TempOrdner tmp;
        const fs::path ziel = tmp.Pfad() / "0101.html";
        if (fall.Vorher)
            fall.Vorher(ziel);
        // lstat looks at a symlink itself rather than its target. war records whether anything
        // stood at the target at all.
        struct stat vorher {};
        const bool war = ::lstat(ziel.c_str(), &vorher) == 0;
        if (war) {
            // An old time, so that a rewrite would show even within the same clock tick.
            const timespec alt[2] = {{1000000000, 0}, {1000000000, 0}};
            // AT_SYMLINK_NOFOLLOW sets the times of a link itself, so the later inode and time
            // checks compare the same object lstat sees.
            ASSERT_EQ(::utimensat(AT_FDCWD, ziel.c_str(), alt, AT_SYMLINK_NOFOLLOW), 0);
            // Read again so that vorher holds the times just set.
            ASSERT_EQ(::lstat(ziel.c_str(), &vorher), 0);
        }
        // The folder is read in both passes, before the write. The only difference between the
        // passes is whether the stand is handed over.
        Ordnerstand stand = Ordnerstand::Lesen(tmp.Pfad());
        ASSERT_TRUE(stand.Bekannt());

        ASSERT_TRUE(DateiAktualisieren(ziel, fall.Neu, mitStand ? &stand : nullptr));

        struct stat nachher {};
        ASSERT_EQ(::lstat(ziel.c_str(), &nachher), 0);
        // Whatever stood there before, a link or a pipe, a regular file stands there afterwards.
        EXPECT_TRUE(S_ISREG(nachher.st_mode));
        EXPECT_EQ(test::DateiInhalt(ziel), fall.Neu);
        // Same inode and the old time mean the file was neither rewritten in place nor replaced.
        if (fall.Bleibt) {
            EXPECT_EQ(nachher.st_ino, vorher.st_ino);
            EXPECT_EQ(nachher.st_mtim.tv_sec, vorher.st_mtim.tv_sec);
            EXPECT_EQ(nachher.st_mtim.tv_nsec, vorher.st_mtim.tv_nsec);
        } else if (war) {
            EXPECT_NE(nachher.st_ino, vorher.st_ino);
        }
        // This holds also for "Fehlt", where the name was not listed before. The write adds it to
        // the stand as a file.
        if (mitStand) {
            // The write keeps the stand up to date.
            const Ordnerstand::Eintrag* e = stand.Finden("0101.html");
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->Datei);
        }
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(tmp.Pfad()))
            namen.push_back(e.path().filename().string());
        std::sort(namen.begin(), namen.end());
        // "echt" exists only in the link case, as the file the link pointed to, and it must
        // survive.
        const std::vector<std::string> erwartet =
            fs::exists(tmp.Pfad() / "echt") ? std::vector<std::string>{"0101.html", "echt"}
                                            : std::vector<std::string>{"0101.html"};
        EXPECT_EQ(namen, erwartet); // no temporary file stays
    }
}

// Cases where the bytes are the same keep the file. All other cases, including a missing target, a
// different size, a change only in the last byte, a link or a pipe, give a newly written regular
// file.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Aktualisieren,
    ::testing::Values(
        Aktualisierungsfall{"Gleich", [](const fs::path& z) { Anlegen(z, "<html>\r\n"); },
                            "<html>\r\n", true},
        Aktualisierungsfall{"LeerUndLeer", [](const fs::path& z) { Anlegen(z, ""); }, "", true},
        Aktualisierungsfall{"GrossUndGleich", [](const fs::path& z) { Anlegen(z, kGross); }, kGross,
                            true},
        Aktualisierungsfall{"Fehlt", {}, "neu", false},
        Aktualisierungsfall{"GleicheGroesseAndereBytes",
                            [](const fs::path& z) { Anlegen(z, "alt"); }, "neu", false},
        Aktualisierungsfall{"NeuerKuerzer", [](const fs::path& z) { Anlegen(z, "neu und mehr"); },
                            "neu", false},
        Aktualisierungsfall{"NeuerLaenger", [](const fs::path& z) { Anlegen(z, "neu"); },
                            "neu und mehr", false},
        Aktualisierungsfall{"LeerWirdGefuellt", [](const fs::path& z) { Anlegen(z, ""); }, "neu",
                            false},
        Aktualisierungsfall{"UnterschiedImLetztenBlock",
                            [](const fs::path& z) { Anlegen(z, kGross); }, kGrossAnders, false},
        // A link to a file with the same bytes becomes a file of its own; its target stays.
        Aktualisierungsfall{"VerweisAufGleicheBytes",
                            [](const fs::path& z) {
                                // The link "echt" is relative, so it resolves to the file next to
                                // it in the same folder.
                                Anlegen(z.parent_path() / "echt", "neu");
                                fs::create_symlink("echt", z);
                            },
                            "neu", false},
        // A pipe is neither read (that would wait for a writer) nor kept.
        Aktualisierungsfall{"Pipe",
                            [](const fs::path& z) { ASSERT_EQ(::mkfifo(z.c_str(), 0600), 0); },
                            "neu", false}),
    tf::test::NachName());

// Without a stand, the update fails with the same error codes as DateiErsetzen and leaves no
// temporary file.
TEST_F(Datei, AktualisierenScheitertWieErsetzen) {
    fs::create_directories(ordner_ / "belegt" / "inhalt");
    EXPECT_EQ(DateiAktualisieren(ordner_ / "belegt", "neu").Fehler, Dateifehler::NichtErsetzt);
    EXPECT_EQ(DateiAktualisieren(ordner_ / "fehlt" / "x.html", "neu").Fehler,
              Dateifehler::NichtAngelegt);
    EXPECT_EQ(Namen(), std::vector<std::string>{"belegt"});
}

// The folder changes between its reading and the write: the stand is a hint only, the target
// ends up holding the new bytes all the same (or fails as without a stand).
struct Nachtragsfall {
    const char* Name;
    // A C string so that nullptr can mean "no file". Otherwise it is the content written before
    // the folder is read.
    const char* Vorher; // the target when the folder is read (nullptr: missing)
    std::function<void(const fs::path& ziel)> Danach;
    std::string Neu;
    // Defaults to success. Only the case that puts a folder at the target expects an error.
    Dateifehler Erwartet = Dateifehler::Keiner;
};

class VeralteterOrdnerstand : public ::testing::TestWithParam<Nachtragsfall> {};

TEST_P(VeralteterOrdnerstand, AendertNichtsAmErgebnis) {
    const Nachtragsfall& fall = GetParam();
    test::TempOrdner tmp;
    const fs::path ziel = tmp.Pfad() / "0101.html";
    if (fall.Vorher)
        Anlegen(ziel, fall.Vorher);
    Ordnerstand stand = Ordnerstand::Lesen(tmp.Pfad());
    // Runs after Lesen, so the stand no longer matches the folder when the write happens.
    fall.Danach(ziel);

    EXPECT_EQ(DateiAktualisieren(ziel, fall.Neu, &stand).Fehler, fall.Erwartet);
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(tmp.Pfad()))
        namen.push_back(e.path().filename().string());
    // Not sorted, because exactly one entry is expected. In the folder case that entry is the
    // folder itself.
    EXPECT_EQ(namen, std::vector<std::string>{"0101.html"}); // no temporary file stays
    // Content is checked only on success; after NichtErsetzt the target is still a folder.
    if (fall.Erwartet == Dateifehler::Keiner) {
        EXPECT_EQ(test::DateiInhalt(ziel), fall.Neu);
    }
}

// "GleicheGroesseSpaeterGeaendert": the stand saw 3 bytes and the file now has 3 other bytes.
// Matching sizes in the stand must not count as equal content.
INSTANTIATE_TEST_SUITE_P(
    Faelle, VeralteterOrdnerstand,
    ::testing::Values(
        Nachtragsfall{"SpaeterAngelegtGleich", nullptr,
                      [](const fs::path& z) { Anlegen(z, "neu"); }, "neu"},
        Nachtragsfall{"SpaeterAngelegtAnders", nullptr,
                      [](const fs::path& z) { Anlegen(z, "alt und mehr"); }, "neu"},
        Nachtragsfall{"SpaeterEntfernt", "alt", [](const fs::path& z) { fs::remove(z); }, "neu"},
        // Listed with the new bytes, other bytes of the same size by now: still compared.
        Nachtragsfall{"GleicheGroesseSpaeterGeaendert", "neu",
                      [](const fs::path& z) { Anlegen(z, "zwo"); }, "neu"},
        Nachtragsfall{"SpaeterEinOrdner", nullptr,
                      [](const fs::path& z) { fs::create_directories(z / "inhalt"); }, "neu",
                      Dateifehler::NichtErsetzt}),
    tf::test::NachName());

// What Lesen makes of a folder: each entry with its kind; a link to a folder is followed; what
// cannot be listed is unknown, and the writes then go as without it.
TEST_F(Datei, OrdnerstandLesen) {
    // Folder "a" holds a subfolder, an empty file, a file, a link to that file and a pipe. Beside
    // it are a link to "a" and a dangling link.
    fs::create_directories(ordner_ / "a" / "unter");
    Anlegen(ordner_ / "a" / "seite.html", "12345");
    Anlegen(ordner_ / "a" / "leer.html", "");
    fs::create_symlink("seite.html", ordner_ / "a" / "verweis.html");
    ASSERT_EQ(::mkfifo((ordner_ / "a" / "rohr").c_str(), 0600), 0);
    fs::create_directory_symlink("a", ordner_ / "zu_a");
    fs::create_symlink("fehlt", ordner_ / "ins_leere");

    // Reading through the folder link "zu_a" must give the same listing as reading "a" itself.
    for (const char* name : {"a", "zu_a"}) {
        SCOPED_TRACE(name);
        const Ordnerstand stand = Ordnerstand::Lesen(ordner_ / name);
        ASSERT_TRUE(stand.Bekannt());
        std::vector<std::string> liste;
        for (const auto& [n, e] : stand.Eintraege())
            liste.push_back(n + (e.Datei ? " (Datei)" : ""));
        // Only regular files are marked Datei. The link to a file, the pipe and the subfolder are
        // listed but not marked. The expected list is in name order, so Eintraege must yield that
        // order.
        EXPECT_EQ(liste, (std::vector<std::string>{"leer.html (Datei)", "rohr",
                                                   "seite.html (Datei)", "unter", "verweis.html"}));
        EXPECT_EQ(stand.Finden("fehlt.html"), nullptr);
    }

    // None of these paths is a listable folder: a missing one, a regular file and a dangling link.
    // Each gives an unknown stand.
    for (const char* name : {"fehlt", "a/seite.html", "ins_leere"}) {
        SCOPED_TRACE(name);
        Ordnerstand stand = Ordnerstand::Lesen(ordner_ / name);
        EXPECT_FALSE(stand.Bekannt());
        EXPECT_EQ(stand.Finden("x.html"), nullptr);
        // Writing below such a path fails with NichtAngelegt, with or without the unknown stand.
        const Dateiergebnis ohne = DateiAktualisieren(ordner_ / name / "x.html", "neu");
        const Dateiergebnis mit = DateiAktualisieren(ordner_ / name / "x.html", "neu", &stand);
        EXPECT_EQ(mit.Fehler, Dateifehler::NichtAngelegt);
        EXPECT_EQ(mit.Fehler, ohne.Fehler);
        // An unknown stand removes as without one: tried, and the failure said.
        EXPECT_EQ(DateiEntfernen(ordner_ / name / "x.html", &stand).Fehler,
                  DateiEntfernen(ordner_ / name / "x.html").Fehler);
    }
}

// A folder the user may write into and enter, but not list: no stand, and the writes compare
// each file as without one, so an unchanged file still stays.
TEST_F(Datei, OrdnerstandEinesNichtLesbarenOrdners) {
    // root is not bound by the missing read right, so Lesen would succeed and the check would not
    // hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may list every folder";
    const fs::path ordner = ordner_ / "verdeckt";
    fs::create_directories(ordner);
    Anlegen(ordner / "0101.html", "gleich");
    struct stat vorher {};
    ASSERT_EQ(::stat((ordner / "0101.html").c_str(), &vorher), 0);
    // Owner rights 0300: files can be created and opened by name, but the folder cannot be listed.
    fs::permissions(ordner, fs::perms::owner_write | fs::perms::owner_exec);
    Ordnerstand stand = Ordnerstand::Lesen(ordner);
    const bool bekannt = stand.Bekannt();
    const Dateiergebnis gleich = DateiAktualisieren(ordner / "0101.html", "gleich", &stand);
    const Dateiergebnis neu = DateiAktualisieren(ordner / "0102.html", "neu", &stand);
    // Full rights come back before any ASSERT can end the test early, so the temporary folder can
    // still be removed.
    fs::permissions(ordner, fs::perms::owner_all);
    EXPECT_FALSE(bekannt);
    EXPECT_TRUE(gleich);
    EXPECT_TRUE(neu);
    struct stat nachher {};
    ASSERT_EQ(::stat((ordner / "0101.html").c_str(), &nachher), 0);
    // Even without a stand the unchanged file keeps its inode, so its bytes were compared
    // directly.
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(test::DateiInhalt(ordner / "0102.html"), "neu");
}

// DateiSicherErsetzen keeps the same contract as DateiErsetzen here: the content replaced, no
// temporary file left, and the same error codes for a folder in the way and a missing parent.
TEST_F(Datei, SicherErsetzen) {
    const fs::path ziel = ordner_ / "ilOptions3.dat";
    ASSERT_TRUE(DateiSicherErsetzen(ziel, std::string(5000, 'a')));
    ASSERT_TRUE(DateiSicherErsetzen(ziel, "neu"));
    EXPECT_EQ(DateiInhalt(ziel), "neu");
    EXPECT_EQ(Namen(), std::vector<std::string>{"ilOptions3.dat"});
    fs::create_directories(ordner_ / "belegt" / "inhalt");
    EXPECT_EQ(DateiSicherErsetzen(ordner_ / "belegt", "neu").Fehler, Dateifehler::NichtErsetzt);
    EXPECT_EQ(DateiSicherErsetzen(ordner_ / "fehlt" / "x", "neu").Fehler,
              Dateifehler::NichtAngelegt);
    EXPECT_EQ(Namen(), (std::vector<std::string>{"belegt", "ilOptions3.dat"}));
}

// The rights of a file as written, whatever the umask: private files are the user's alone
// (also when they replace a file others could read), ordinary ones follow the umask.
struct Rechtefall {
    std::string_view Name;
    Dateirechte Rechte;
    bool Sicher; // DateiSicherErsetzen instead of DateiErsetzen
    mode_t Umask;
    // Also given through chmod before the write. This shows whether old rights carry over to the
    // new file.
    mode_t Vorher; // rights of a file there before; 0 = none
    mode_t Erwartet;
};

class Rechte : public ::testing::TestWithParam<Rechtefall> {};

// Keeps the permission and special bits (07777). If stat fails it returns 07777, a value no case
// expects, so a missing file fails the comparison.
mode_t RechteVon(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Sets the umask for the lifetime of the object.
class Umask {
  public:
    // umask returns the previous mask, which the destructor puts back. Copying is deleted so the
    // mask is restored exactly once.
    explicit Umask(mode_t m) : alt_(::umask(m)) {}
    ~Umask() { ::umask(alt_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t alt_;
};

TEST_P(Rechte, DerDateiNachDemSchreiben) {
    const Rechtefall& fall = GetParam();
    test::TempOrdner tmp;
    const fs::path ziel = tmp.Pfad() / "Profile.conf";
    if (fall.Vorher) {
        ASSERT_TRUE(test::DateiAnlegen(ziel, "alt"));
        ASSERT_EQ(::chmod(ziel.c_str(), fall.Vorher), 0);
    }
    {
        // The scope ends before the checks, so the process umask is back to its old value for the
        // rest of the test.
        const Umask u(fall.Umask);
        const Dateiergebnis e = fall.Sicher ? DateiSicherErsetzen(ziel, "neu", fall.Rechte)
                                            : DateiErsetzen(ziel, "neu", fall.Rechte);
        ASSERT_TRUE(e) << e.Beschreibung;
    }
    EXPECT_EQ(test::DateiInhalt(ziel), "neu");
    EXPECT_EQ(RechteVon(ziel), fall.Erwartet) << std::oct << RechteVon(ziel);
}

// Ueblich follows the umask: 0666 with umask 022 gives 0644, and with umask 0 gives 0666. Privat
// gives 0600 even under umask 0277, which would leave only 0400. So private rights are set
// explicitly, and the old file's 0644 or 0666 is not kept.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Rechte,
    ::testing::Values(
        Rechtefall{"UeblichFolgtDerUmask", Dateirechte::Ueblich, false, 022, 0, 0644},
        Rechtefall{"UeblichOhneUmask", Dateirechte::Ueblich, false, 0, 0, 0666},
        Rechtefall{"PrivatNeu", Dateirechte::Privat, false, 022, 0, 0600},
        Rechtefall{"PrivatOhneUmask", Dateirechte::Privat, false, 0, 0, 0600},
        Rechtefall{"PrivatTrotzEngerUmask", Dateirechte::Privat, false, 0277, 0, 0600},
        Rechtefall{"PrivatErsetztLesbareDatei", Dateirechte::Privat, false, 022, 0644, 0600},
        Rechtefall{"SicherPrivatNeu", Dateirechte::Privat, true, 022, 0, 0600},
        Rechtefall{"SicherPrivatErsetztLesbareDatei", Dateirechte::Privat, true, 0, 0666, 0600}),
    tf::test::NachName());

struct Ordnerfall {
    std::string_view Name;
    std::string_view Ziel; // below basis
    std::function<void(const fs::path& basis)> Vorher;
    // Pairs of a path below basis and the exact rights expected there after the call.
    std::vector<std::pair<std::string_view, mode_t>> Erwartet; // below basis
};

class PrivaterOrdner : public ::testing::TestWithParam<Ordnerfall> {};

TEST_P(PrivaterOrdner, IstDemBenutzerAllein) {
    const Ordnerfall& fall = GetParam();
    test::TempOrdner tmp;
    const fs::path basis = tmp.Pfad() / "basis";
    fs::create_directories(basis);
    // Fixed rights for the folder above, checked afterwards to show the call leaves it alone.
    ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
    if (fall.Vorher)
        fall.Vorher(basis);
    // Under umask 022 a plain new folder would get 0755. The expected 0700 shows the rights are
    // set explicitly.
    const Umask u(022);
    const Dateiergebnis e = PrivatenOrdnerAnlegen(basis / fall.Ziel);
    ASSERT_TRUE(e) << e.Beschreibung;
    // A second call on a folder that is already private must also succeed.
    EXPECT_TRUE(PrivatenOrdnerAnlegen(basis / fall.Ziel)); // again: nothing to do
    EXPECT_EQ(RechteVon(basis), 0755u) << "the folder above stays";
    for (const auto& [pfad, rechte] : fall.Erwartet)
        EXPECT_EQ(RechteVon(basis / pfad), rechte)
            << pfad << ": " << std::oct << RechteVon(basis / pfad);
}

// Existing upper folders keep their rights, such as "a" at 0755. Only the last folder is made
// 0700, even when it already existed as 0775 or with the setgid bit (02750). A trailing slash
// names the same folder.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PrivaterOrdner,
    ::testing::Values(Ordnerfall{"FehltGanz", "a/b", {}, {{"a", 0700}, {"a/b", 0700}}},
                      Ordnerfall{"ObererDaLesbar",
                                 "a/b",
                                 [](const fs::path& b) {
                                     fs::create_directory(b / "a");
                                     ::chmod((b / "a").c_str(), 0755);
                                 },
                                 {{"a", 0755}, {"a/b", 0700}}},
                      Ordnerfall{"DaUndLesbar",
                                 "a/b",
                                 [](const fs::path& b) {
                                     fs::create_directories(b / "a" / "b");
                                     ::chmod((b / "a").c_str(), 0755);
                                     ::chmod((b / "a" / "b").c_str(), 0775);
                                 },
                                 {{"a", 0755}, {"a/b", 0700}}},
                      Ordnerfall{"DaMitSonderbits",
                                 "a/b",
                                 [](const fs::path& b) {
                                     fs::create_directories(b / "a" / "b");
                                     ::chmod((b / "a" / "b").c_str(), 02750);
                                 },
                                 {{"a/b", 0700}}},
                      Ordnerfall{
                          "MitSchraegstrichAmEnde", "a/b/", {}, {{"a", 0700}, {"a/b", 0700}}}),
    tf::test::NachName());

TEST_F(Datei, PrivaterOrdnerScheitertAnEinerDatei) {
    ASSERT_TRUE(test::DateiAnlegen(ordner_ / "datei", "x"));
    const Dateiergebnis e = PrivatenOrdnerAnlegen(ordner_ / "datei");
    EXPECT_EQ(e.Fehler, Dateifehler::NichtAngelegt);
    // A regular file at the path itself is reported as not a folder.
    EXPECT_EQ(e.Beschreibung, (ordner_ / "datei").string() + " ist kein Ordner.");
    // A path below a regular file fails when the folder is created, with a different message.
    const Dateiergebnis darunter = PrivatenOrdnerAnlegen(ordner_ / "datei" / "x");
    EXPECT_EQ(darunter.Fehler, Dateifehler::NichtAngelegt);
    EXPECT_EQ(darunter.Beschreibung, "Der Ordner " + (ordner_ / "datei" / "x").string() +
                                         " kann nicht angelegt werden: ein Teil des Pfades ist "
                                         "kein Ordner");
    // The owner bits are still read and write without execute, so the file was not given the
    // folder rights 0700.
    EXPECT_EQ(RechteVon(ordner_ / "datei") & 0700, 0600u);
}

TEST_F(Datei, LesenNenntDenGrund) {
    const fs::path datei = ordner_ / "d.bin";
    // The two-argument constructor keeps the NUL byte. Constructing from the plain literal would
    // stop at it.
    ASSERT_TRUE(DateiErsetzen(datei, std::string("ab\0c", 4)));
    // Starts non-empty, to show that the result replaces the old value instead of being appended
    // to it.
    std::string inhalt = "alt";
    // A limit equal to the size, 4 bytes, is still allowed.
    EXPECT_TRUE(DateiLesen(datei, inhalt, 4));
    EXPECT_EQ(inhalt, std::string("ab\0c", 4));

    const Dateiergebnis zuGross = DateiLesen(datei, inhalt, 3);
    EXPECT_EQ(zuGross.Fehler, Dateifehler::ZuGross);
    EXPECT_EQ(zuGross.Beschreibung, "Die Datei " + datei.string() + " ist größer als 3 Bytes.");
    // When the file is too large, the output is left empty, not holding part of the file.
    EXPECT_EQ(inhalt, "");

    const Dateiergebnis fehlt = DateiLesen(ordner_ / "fehlt", inhalt);
    EXPECT_EQ(fehlt.Fehler, Dateifehler::Fehlt);
    EXPECT_EQ(fehlt.Beschreibung,
              "Die Datei " + (ordner_ / "fehlt").string() + " ist nicht vorhanden.");
    const Dateiergebnis ordner = DateiLesen(ordner_, inhalt);
    EXPECT_EQ(ordner.Fehler, Dateifehler::KeineDatei);
    EXPECT_EQ(ordner.Beschreibung, ordner_.string() + " ist keine Datei.");

    // Reads at most 2 bytes but reports the whole size, 4. A limit above the size, 10, gives all 4
    // bytes.
    const Dateianfang anfang = DateianfangLesen(datei, 2);
    EXPECT_TRUE(anfang);
    EXPECT_EQ(anfang.Bytes, "ab");
    EXPECT_EQ(anfang.Groesse, 4u);
    EXPECT_EQ(DateianfangLesen(datei, 10).Bytes, std::string("ab\0c", 4));
    EXPECT_EQ(DateianfangLesen(ordner_ / "fehlt", 10).Fehler, Dateifehler::Fehlt);
    EXPECT_EQ(DateianfangLesen(ordner_, 10).Fehler, Dateifehler::KeineDatei);
}

TEST_F(Datei, KopierenUndEntfernen) {
    ASSERT_TRUE(DateiErsetzen(ordner_ / "quelle", "inhalt"));
    ASSERT_TRUE(DateiErsetzen(ordner_ / "ziel", "alt"));
    // Copying over an existing file replaces its content.
    EXPECT_TRUE(DateiKopieren(ordner_ / "quelle", ordner_ / "ziel"));
    EXPECT_EQ(DateiInhalt(ordner_ / "ziel"), "inhalt");
    // A copy that is already there stays untouched.
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const ino_t vorher = inode(ordner_ / "ziel");
    // A copy whose content already matches keeps the target's inode.
    EXPECT_TRUE(DateiKopieren(ordner_ / "quelle", ordner_ / "ziel"));
    EXPECT_EQ(inode(ordner_ / "ziel"), vorher);
    // A missing source fails with Fehlt and leaves the old copy as it was.
    EXPECT_EQ(DateiKopieren(ordner_ / "fehlt", ordner_ / "ziel").Fehler, Dateifehler::Fehlt);
    EXPECT_EQ(DateiInhalt(ordner_ / "ziel"), "inhalt");

    EXPECT_TRUE(DateiEntfernen(ordner_ / "ziel"));
    // Removing a name that is already gone counts as success.
    EXPECT_TRUE(DateiEntfernen(ordner_ / "ziel")); // already gone
    fs::create_directories(ordner_ / "voll" / "inhalt");
    // A non-empty folder cannot be removed as a file and is reported as NichtEntfernt.
    EXPECT_EQ(DateiEntfernen(ordner_ / "voll").Fehler, Dateifehler::NichtEntfernt);
    EXPECT_EQ(Namen(), (std::vector<std::string>{"quelle", "voll"}));

    // With the folder read once: a listed file goes and leaves the stand, a listed entry that
    // cannot be removed fails as without it, an unlisted name is not tried.
    ASSERT_TRUE(DateiErsetzen(ordner_ / "alt.html", "alt"));
    Ordnerstand stand = Ordnerstand::Lesen(ordner_);
    EXPECT_TRUE(DateiEntfernen(ordner_ / "alt.html", &stand));
    EXPECT_EQ(stand.Finden("alt.html"), nullptr);
    EXPECT_EQ(DateiEntfernen(ordner_ / "voll", &stand).Fehler, Dateifehler::NichtEntfernt);
    EXPECT_NE(stand.Finden("voll"), nullptr);
    // The name was never listed in the stand, so nothing is tried and the result is success.
    EXPECT_TRUE(DateiEntfernen(ordner_ / "fehlt.html", &stand));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"quelle", "voll"}));
}

TEST_F(Datei, AufraeumenEntferntNurResteBeendeterLaeufe) {
    // tot is the id of a process that has ended, lebt the parent, which is alive while the test
    // runs, and selbst this process. Only rest combines an ended process with the full name
    // pattern.
    const std::string tot = std::to_string(test::BeendeterProzess());
    const std::string lebt = std::to_string(::getppid());
    const std::string selbst = std::to_string(::getpid());
    const std::string rest = ".0101.html.tf-" + tot + "-a8Zq0B";
    const std::vector<std::string> bleiben = {
        ".0101.html.tf-" + lebt + "-a8Zq0B",   // another run still writing
        ".0101.html.tf-" + selbst + "-a8Zq0B", // this process writing
        "0101.html.tf-" + tot + "-a8Zq0B",     // not hidden
        ".0101.html.tf-" + tot + "-a8Zq0",     // suffix too short
        ".0101.html.tf-" + tot + "-a8Z_0B",    // not a letter or digit
        ".0101.html.tf-0" + tot + "-a8Zq0B",   // no process id
        ".0101.html.tf-neu",                   // another program's scheme
        ".tf-" + tot + "-a8Zq0B",              // no target name
        ".0101.html.tmp-" + tot + "-a8Zq0B",   // another marker
        "0101.html",
    };
    // Each near miss is created with content. Each differs from rest in one respect, as its
    // comment says.
    for (const std::string& name : bleiben)
        ASSERT_TRUE(DateiErsetzen(ordner_ / name, "x")) << name;
    // Entries that are no plain files stay, whatever their name.
    fs::create_directories(ordner_ / (".0102.html.tf-" + tot + "-a8Zq0B"));
    // A folder and a symlink with otherwise matching names test the rule that only regular files
    // are removed.
    fs::create_symlink(ordner_ / "0101.html", ordner_ / (".0103.html.tf-" + tot + "-a8Zq0B"));

    // By the folder's path, and from a folder read once, which forgets what it removed.
    for (const bool mitStand : {false, true}) {
        SCOPED_TRACE(mitStand ? "mit Ordnerstand" : "ohne Ordnerstand");
        // Created again in each pass, because the first pass removes it.
        ASSERT_TRUE(DateiErsetzen(ordner_ / rest, "halb"));
        Ordnerstand stand = Ordnerstand::Lesen(ordner_);
        // The return value counts the removed files: here only rest, so 1.
        EXPECT_EQ(mitStand ? VerwaisteZwischendateienEntfernen(stand)
                           : VerwaisteZwischendateienEntfernen(ordner_),
                  1);
        EXPECT_FALSE(fs::exists(ordner_ / rest));
        if (mitStand) {
            EXPECT_EQ(stand.Finden(rest), nullptr);
            // The stand still lists the 10 names in bleiben plus the folder and the link, 12
            // entries. Only rest has left it.
            EXPECT_EQ(stand.Eintraege().size(), bleiben.size() + 2);
        }
        for (const std::string& name : bleiben)
            EXPECT_TRUE(fs::exists(ordner_ / name)) << name;
        EXPECT_TRUE(fs::is_directory(ordner_ / (".0102.html.tf-" + tot + "-a8Zq0B")));
        EXPECT_TRUE(fs::is_symlink(ordner_ / (".0103.html.tf-" + tot + "-a8Zq0B")));
    }
    // A missing folder, given by path or as an unknown stand, removes nothing and returns 0.
    EXPECT_EQ(VerwaisteZwischendateienEntfernen(ordner_ / "fehlt"), 0);
    Ordnerstand unbekannt = Ordnerstand::Lesen(ordner_ / "fehlt");
    EXPECT_EQ(VerwaisteZwischendateienEntfernen(unbekannt), 0);
}

} // namespace
} // namespace tf

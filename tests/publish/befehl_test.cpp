// The commands profile and publish as a user runs them: texts, exit codes, and that a password
// reaches no file and no output.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/publish/stand.h"

#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;

// The password text planted in ~/.netrc, in a hand-written profile file or on stdin; later checks
// search outputs and files for it, so it must not turn up in any text by chance.
constexpr std::string_view kGeheim = "Geheim-7Qx!42";

// A home of its own with no keyring: no session bus, an empty runtime folder.
struct Heim {
    // Every other path is built from Temp, so the whole test world lives in one temporary folder;
    // members are initialised in declaration order, which is why Temp must stay first.
    TempOrdner Temp;
    fs::path Home = Temp.Pfad() / "home";
    // Aufruf unsets XDG_CONFIG_HOME, and the tests expect the profile file and the records under
    // this folder inside the private home.
    fs::path Konfiguration = Home / ".config";
    fs::path Daten = Temp.Pfad() / "daten";
    fs::path Programm = Temp.Pfad() / "programm";

    // Creates the home, a data folder with one year folder 2026 plus a page outside any year, and
    // the empty runtime folder; the Programm folder is named on the command line but never
    // created.
    Heim() {
        fs::create_directories(Home);
        fs::create_directories(Daten / "2026");
        fs::create_directories(Temp.Pfad() / "lauf");
        DateiAnlegen(Daten / "2026" / "0101.html", "Neujahr");
        DateiAnlegen(Daten / "heute.html", "heute");
    }
    // The exact path the program names in its messages; its folder name contains a space and a
    // non-ASCII letter, so the comparisons also check that this path comes through unchanged.
    fs::path Profildatei() const { return Konfiguration / "Editor für Tagesfunke/Profile.conf"; }
    // Writes eingabe to a file first and redirects stdin from it, so the program never sees a
    // terminal; an empty eingabe gives immediate end of input. Every call reuses the same input
    // file, which is fine only because calls run one after another.
    Ausgabe Aufruf(std::string_view argumente, std::string_view eingabe = {}) const {
        const fs::path ein = Temp.Pfad() / "eingabe";
        DateiAnlegen(ein, eingabe);
        // env -u drops the session bus address and XDG_CONFIG_HOME, so no keyring and no
        // configuration of the machine running the tests is reached; every path goes through
        // ShellWort because a shell runs the line, but argumente is pasted raw, so callers quote
        // names such as 'Gemeinde Süd' themselves.
        return ProzessAusfuehren(
            "env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CONFIG_HOME HOME=" + ShellWort(Home.string()) +
            " XDG_RUNTIME_DIR=" + ShellWort((Temp.Pfad() / "lauf").string()) + " " +
            ShellWort(std::string(TF_BINARY_DIR) + "/tagesfunke") + " --program-dir " +
            ShellWort(Programm.string()) + " --data-dir " + ShellWort(Daten.string()) + " " +
            std::string(argumente) + " <" + ShellWort(ein.string()));
    }
};

// One Heim carries the whole sequence of add, show, re-add, rename and remove, so each step works
// on the profile file the previous step left behind.
TEST(BefehlProfile, LegtEinProfilInDerGemeinsamenDateiAnZeigtUndEntferntEs) {
    Heim h;
    const fs::path schluessel = h.Home / ".ssh" / "id_ed25519";
    fs::create_directories(schluessel.parent_path());
    DateiAnlegen(schluessel, "privat");
    // The key file has to exist: the AddSchluesselFehlt case shows that a missing key path is
    // refused with code 1.
    Ausgabe a = h.Aufruf("profile add 'Gemeinde Süd' --protocol sftp --host web.example.org "
                         "--user gemeinde --folder /var/www/losung --key " +
                         ShellWort(schluessel.string()) +
                         " --url https://www.example.org/losung/");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    // Confirmations go to stderr; in these tests only show writes to stdout.
    EXPECT_EQ(a.Fehler, "Profil „Gemeinde Süd“ angelegt: " + h.Profildatei().string() + "\n");
    a = h.Aufruf("profile add dav --protocol webdav --host http://127.0.0.1/ --port 8080 "
                 "--user u --folder dav");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(a.Fehler, "Profil „dav“ angelegt: " + h.Profildatei().string() +
                            "\nAchtung: webdav über http ist unverschlüsselt; Passwort und Seiten "
                            "gehen lesbar über das Netz.\n");

    a = h.Aufruf("profile show");
    EXPECT_EQ(a.Code, 0);
    // The comparison is exact, so the order of profiles and of keys matters: profiles appear in
    // the order they were added, adresse and schluessel come after ordner whatever the option
    // order was, and "Online: nichts" shows that no record exists yet.
    EXPECT_EQ(a.Aus, "[Gemeinde Süd]\n"
                     "protokoll = sftp\n"
                     "host = web.example.org\n"
                     "benutzer = gemeinde\n"
                     "ordner = /var/www/losung\n"
                     "adresse = https://www.example.org/losung/\n"
                     "schluessel = " +
                         schluessel.string() +
                         "\n"
                         "# Passwort: nicht gespeichert\n"
                         "# Online: nichts\n"
                         "\n"
                         "[dav]\n"
                         "protokoll = webdav\n"
                         "https = nein\n"
                         "host = 127.0.0.1\n"
                         "port = 8080\n"
                         "benutzer = u\n"
                         "ordner = dav\n"
                         "# Passwort: nicht gespeichert\n"
                         "# Online: nichts\n");

    // Adding a profile of the same name changes it.
    a = h.Aufruf("profile add dav --protocol webdav --host dav.example.org --user u --folder d2");
    // Adding under an existing name succeeds and replaces the fields: the bare host now gives
    // https = ja and no port line, and the folder becomes d2.
    EXPECT_EQ(a.Code, 0);
    EXPECT_EQ(h.Aufruf("profile show dav").Aus, "[dav]\nprotokoll = webdav\nhttps = ja\nhost = "
                                                "dav.example.org\nbenutzer = u\nordner = d2\n"
                                                "# Passwort: nicht gespeichert\n"
                                                "# Online: nichts\n");

    // A record of the destination moves with a new name; an existing name is refused.
    const Profilorte orte = ProfilorteUnter(h.Konfiguration, h.Home);
    // Built to match the profile as just changed (user u, host dav.example.org, port 443 for
    // https, folder d2), so the record belongs to this exact target.
    const std::string ziel = "webdav://u@dav.example.org:443/d2";
    Stand s;
    s.Ziel = ziel;
    // Two files in different year folders make the record list two years online, which show later
    // prints as "2026, 2027"; each entry pairs the number 7 with a 64-character string.
    s.Dateien["2026/0101.html"] = {7, std::string(64, 'a')};
    s.Dateien["2027/0101.html"] = {7, std::string(64, 'a')};
    ASSERT_TRUE(StandSchreiben(Standdatei(orte, "dav", ziel), s));
    // Renaming onto an existing name fails with code 1 and leaves dav in place, so the next rename
    // still finds it.
    a = h.Aufruf("profile rename dav 'Gemeinde Süd'");
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Fehler, "Es gibt schon ein Profil „Gemeinde Süd“.\n");
    a = h.Aufruf("profile rename dav gemeinde");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(a.Fehler, "Profil „dav“ heißt jetzt „gemeinde“.\n");
    // The record moved with the profile: it loads unchanged under the new name and the same
    // target, and the record folder of the old name is gone.
    EXPECT_EQ(StandLaden(orte, "gemeinde", ziel), s);
    EXPECT_FALSE(fs::exists(Profilstandordner(orte, "dav")));
    EXPECT_NE(h.Aufruf("profile show gemeinde").Aus.find("# Online: 2026, 2027\n"),
              std::string::npos);
    // The old name no longer exists, so show ends with code 1.
    EXPECT_EQ(h.Aufruf("profile show dav").Code, 1);

    // Removes the other profile; the error afterwards lists what remains after "Vorhanden:", here
    // only gemeinde.
    a = h.Aufruf("profile remove 'Gemeinde Süd'");
    EXPECT_EQ(a.Code, 0);
    EXPECT_EQ(a.Fehler, "Profil „Gemeinde Süd“ entfernt.\n");
    a = h.Aufruf("profile show 'Gemeinde Süd'");
    EXPECT_EQ(a.Code, 1);
    // "Gemeinde Süd" and "gemeinde" count as different names, because the remove did not touch the
    // renamed profile.
    EXPECT_EQ(a.Fehler, "Es gibt kein Profil „Gemeinde Süd“. Vorhanden: gemeinde.\n");
}

// One row per wrong call: the instance name, the raw arguments, the expected exit code and the
// text stderr must begin with.
struct Aufruffehler {
    const char* name;
    const char* argumente;
    int code;
    const char* fehlerAnfang;
};

// Code 2 marks a malformed command line (missing or doubled option, option without value, unknown
// protocol, bracketed name, an argument that is not a year such as 26); code 1 marks a well-formed
// call the current state refuses (missing key file, no profile, unknown profile).
const Aufruffehler kAufruffehler[] = {
    {"ProfileOhneUnterbefehl", "profile", 2, "Aufruf: tagesfunke profile add NAME"},
    {"ProfileUnbekannt", "profile list", 2, "Aufruf: tagesfunke profile add NAME"},
    {"AddOhneOrdner", "profile add p --protocol ftp --host h --user u", 2,
     "Aufruf: tagesfunke profile add NAME"},
    {"AddOptionOhneWert", "profile add p --protocol ftp --host h --user u --folder", 2,
     "Aufruf: tagesfunke profile add NAME"},
    {"AddOptionDoppelt", "profile add p --protocol ftp --host h --host i --user u --folder f", 2,
     "Aufruf: tagesfunke profile add NAME"},
    {"AddUnbekanntesProtokoll", "profile add p --protocol scp --host h --user u --folder f", 2,
     "Das Protokoll „scp“ ist unbekannt (erlaubt: sftp, ftps, ftp, webdav).\n"},
    {"AddNameMitKlammer", "profile add '[p]' --protocol ftp --host h --user u --folder f", 2,
     "Der Profilname darf keine eckigen Klammern"},
    {"AddSchluesselFehlt",
     "profile add p --protocol sftp --host h --user u --folder f --key /gibt/es/nicht", 1,
     "Die Schlüsseldatei gibt es nicht: /gibt/es/nicht\n"},
    {"PublishUnbekannteOption", "publish --force", 2, "Aufruf: tagesfunke publish [JAHR ...]"},
    {"PublishKeinJahr", "publish 26", 2, "Aufruf: tagesfunke publish [JAHR ...]"},
    {"PublishOhneProfil", "publish", 1,
     "Es ist noch kein Profil angelegt. Zuerst z. B.:\n  tagesfunke profile add NAME "
     "--protocol sftp --host HOST --user BENUTZER --folder ORDNER\n"},
    {"PublishUnbekanntesProfil", "publish --profile x", 1,
     "Es gibt kein Profil „x“. Es ist noch keines angelegt (tagesfunke profile add).\n"},
    {"PasswortOhneProfil", "profile password x", 1, "Es gibt kein Profil „x“."},
};

class BefehlAufruffehler : public ::testing::TestWithParam<Aufruffehler> {};

// Each case also requires empty stdout and no profile file, so a refused call leaves nothing on
// disk.
TEST_P(BefehlAufruffehler, EndetMitSeinemStatusUndSagtWarum) {
    Heim h;
    const Ausgabe a = h.Aufruf(GetParam().argumente);
    EXPECT_EQ(a.Code, GetParam().code) << a.Fehler;
    // rfind with start position 0 only matches at the very beginning, making this a starts-with
    // check.
    EXPECT_EQ(a.Fehler.rfind(GetParam().fehlerAnfang, 0), 0u) << a.Fehler;
    EXPECT_EQ(a.Aus, "");
    EXPECT_FALSE(fs::exists(h.Profildatei()));
}

INSTANTIATE_TEST_SUITE_P(Faelle, BefehlAufruffehler, ::testing::ValuesIn(kAufruffehler),
                         tf::test::NachName());

TEST(BefehlVeroeffentlichen, FragtBeiMehrerenProfilenNachEinemUndNenntEineKaputteProfildatei) {
    Heim h;
    ASSERT_EQ(h.Aufruf("profile add a --protocol ftps --host h --user u --folder f").Code, 0);
    ASSERT_EQ(h.Aufruf("profile add b --protocol ftps --host h --user u --folder g").Code, 0);
    // With two profiles and no --profile, publish refuses with code 2, lists the names separated
    // by spaces and then prints the usage line.
    Ausgabe a = h.Aufruf("publish");
    EXPECT_EQ(a.Code, 2);
    EXPECT_EQ(a.Fehler.rfind("Es gibt mehrere Profile; wählen Sie eines mit --profile NAME: a "
                             "b\nAufruf: tagesfunke publish",
                             0),
              0u)
        << a.Fehler;

    DateiAnlegen(h.Profildatei(), "[a]\nprotokoll = ftps\nhost = h\npasswort = " +
                                      std::string(kGeheim) + "\n");
    a = h.Aufruf("publish");
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Fehler, "Die Profildatei ist fehlerhaft: " + h.Profildatei().string() +
                            "\nZeile 4: Ein Passwort gehört nicht in die Profildatei; es wird im "
                            "Schlüsselbund gespeichert (tagesfunke profile password NAME) oder "
                            "steht in ~/.netrc.\n");
}

// With no bus, no ~/.netrc and stdin not a terminal, publish cannot get a password at all and ends
// with code 1.
TEST(BefehlVeroeffentlichen, SagtOhnePasswortUndOhneTerminalWieManEinsHinterlegt) {
    Heim h;
    ASSERT_EQ(h.Aufruf("profile add gem --protocol ftp --host ftp.example.org --user anna "
                       "--folder /www")
                  .Code,
              0);
    const Ausgabe a = h.Aufruf("publish");
    EXPECT_EQ(a.Code, 1);
    // The FTP warning comes first; the netrc example line is filled in with the profile's host and
    // user.
    EXPECT_EQ(a.Fehler,
              "Achtung: Die Verbindung ist unverschlüsselt (FTP); Passwort und Seiten gehen "
              "lesbar über das Netz.\n"
              "Kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem Dienst für "
              "Passwörter, wie ihn der Desktop mitbringt), darum kann das Passwort für das "
              "Profil „gem“ nicht von dort kommen.\n"
              "Ohne Schlüsselbund, etwa für den Betrieb ohne Anmeldung am Desktop (cron), gehört "
              "es in ~/.netrc, die nur Sie lesen dürfen (chmod 600 ~/.netrc):\n"
              "  machine ftp.example.org login anna password ...\n");
}

// Without a keyring, storing a password is refused with code 1, and the message offers a netrc
// line built from the profile's host and user.
TEST(BefehlProfile, PasswortOhneSchluesselbundWirdMitDerAlternativeAbgelehnt) {
    Heim h;
    ASSERT_EQ(h.Aufruf("profile add gem --protocol ftps --host h --user anna --folder /").Code,
              0);
    Ausgabe a = h.Aufruf("profile password gem", std::string(kGeheim) + "\n");
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Fehler, "Es ist kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem "
                        "Dienst für Passwörter, wie ihn der Desktop mitbringt).\n"
                        "Ohne Schlüsselbund kann das Passwort in ~/.netrc stehen (nur für Sie "
                        "lesbar, chmod 600):\n"
                        "  machine h login anna password ...\n");
    // With empty input the "no password entered" message is printed instead of the keyring
    // message.
    a = h.Aufruf("profile password gem", "");
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Fehler, "Es wurde kein Passwort eingegeben; nichts gespeichert.\n");
}

// The password comes from ~/.netrc; whatever the commands do, it shows up nowhere else.
TEST(BefehlVeroeffentlichen, PasswortGelangtInKeineDateiUndKeineAusgabe) {
    // The netrc gets mode 0600, which the program's own messages require of this file.
    Heim h;
    DateiAnlegen(h.Home / ".netrc",
                 "machine 127.0.0.1 login anna password " + std::string(kGeheim) + "\n");
    fs::permissions(h.Home / ".netrc", fs::perms::owner_read | fs::perms::owner_write);
    std::vector<Ausgabe> ausgaben;
    // Port 9 on the local host is where the tests expect no server, so the real publish fails at
    // connecting after having read the password.
    ausgaben.push_back(h.Aufruf("profile add gem --protocol ftps --host 127.0.0.1 --port 9 "
                                "--user anna --folder /www"));
    ausgaben.push_back(h.Aufruf("profile show"));
    ausgaben.push_back(h.Aufruf("publish --dry-run"));
    ausgaben.push_back(h.Aufruf("publish 2026"));
    ausgaben.push_back(h.Aufruf("profile password gem", std::string(kGeheim) + "\n"));
    // Show reporting the password as coming from ~/.netrc proves the file was actually read, so
    // the absence checks below are not empty.
    EXPECT_NE(ausgaben[1].Aus.find("# Passwort: in ~/.netrc"), std::string::npos);
    for (const Ausgabe& a : ausgaben) {
        EXPECT_EQ(a.Aus.find(kGeheim), std::string::npos) << a.Aus;
        EXPECT_EQ(a.Fehler.find(kGeheim), std::string::npos) << a.Fehler;
    }
    // Baum yields every file below the temporary folder with relative paths; only the netrc and
    // the input file written by Aufruf may hold the secret.
    for (const auto& [pfad, bytes] : Baum(h.Temp.Pfad()))
        if (pfad != "home/.netrc" && pfad != "eingabe") {
            EXPECT_EQ(bytes.find(kGeheim), std::string::npos) << pfad;
        }
}

// Reads what the terminal shows until `text` appears or `frist` passes; true when it did.
bool Lesen(int terminal, std::string& gelesen, std::string_view text, std::chrono::seconds frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    // gelesen accumulates across reads and calls, so text split over several reads still matches.
    while (gelesen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= ende)
            return false;
        pollfd p{terminal, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char puffer[512];
        const ssize_t n = ::read(terminal, puffer, sizeof puffer);
        // A read of zero or an error means the other side closed the terminal; the result is then
        // whatever has already arrived.
        if (n <= 0)
            return gelesen.find(text) != std::string::npos;
        gelesen.append(puffer, static_cast<std::size_t>(n));
    }
    return true;
}

// At the password prompt on a terminal the first Ctrl-C ends the question, and the terminal
// echoes again afterwards.
TEST(BefehlVeroeffentlichen, StrgCAmPasswortEndetDieFrageUndStelltDasTerminalWiederHer) {
    Heim h;
    ASSERT_EQ(h.Aufruf("profile add gem --protocol ftps --host 127.0.0.1 --port 9 --user anna "
                       "--folder /www")
                  .Code,
              0);
    const std::string programm = std::string(TF_BINARY_DIR) + "/tagesfunke";
    int terminal = -1;
    // forkpty gives the child a new pseudo-terminal as its controlling terminal and standard
    // streams, so the program sees a terminal and asks for the password; the parent talks to it
    // through terminal.
    const pid_t kind = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(kind, 0);
    // The child sets up the same environment as Aufruf and replaces itself with the program;
    // _exit(127) runs only if execl fails, and avoids running the test framework's exit handlers
    // in the copy.
    if (kind == 0) {
        ::setenv("HOME", h.Home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (h.Temp.Pfad() / "lauf").c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_CONFIG_HOME");
        ::execl(programm.c_str(), "tagesfunke", "--program-dir", h.Programm.c_str(), "--data-dir",
                h.Daten.c_str(), "publish", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string gezeigt;
    // Waits up to 20 seconds for the prompt naming user and host of the profile.
    const bool gefragt = Lesen(terminal, gezeigt, "Passwort für anna@127.0.0.1", std::chrono::seconds(20));
    EXPECT_TRUE(gefragt) << gezeigt;
    // The prompt is shown before the echo goes off.
    termios waehrend{};
    // Polls the terminal settings up to 100 times at 50 ms, about 5 seconds, because echo may go
    // off a little after the prompt text arrives.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(::tcgetattr(terminal, &waehrend), 0);
        if (!(waehrend.c_lflag & ECHO))
            break;
        ::poll(nullptr, 0, 50);
    }
    EXPECT_FALSE(waehrend.c_lflag & ECHO);
    // A 0x03 byte written to the master side reaches the program as Ctrl-C, through the terminal's
    // signal handling or as an input byte.
    ASSERT_EQ(::write(terminal, "\x03", 1), 1);

    int status = 0;
    bool beendet = false;
    // Up to 200 rounds of 50 ms, about 10 seconds, draining output so the child never blocks on a
    // full terminal while the test waits for it to end.
    for (int i = 0; i < 200 && !beendet; ++i) {
        pollfd p{terminal, POLLIN, 0};
        char puffer[512];
        if (::poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(terminal, puffer, sizeof puffer);
            if (n > 0)
                gezeigt.append(puffer, static_cast<std::size_t>(n));
            else // the child closed the terminal (it ends): wait for it, do not spin
                ::poll(nullptr, 0, 50);
        }
        beendet = ::waitpid(kind, &status, WNOHANG) == kind;
    }
    termios danach{};
    // The settings are read before closing the master, while the terminal still exists, so the
    // echo flag shows what the program left behind.
    const bool gelesen = ::tcgetattr(terminal, &danach) == 0;
    // Only a child that has not ended is killed and reaped, so no process outlives a failed test.
    if (!beendet) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, &status, 0);
    }
    ::close(terminal);
    EXPECT_TRUE(beendet) << "one Ctrl-C must end the prompt: " << gezeigt;
    ASSERT_TRUE(gelesen);
    EXPECT_TRUE(danach.c_lflag & ECHO);
}

// A run that ends early (here: no connection) keeps the record that an earlier version kept;
// only a record written in its new place may replace it.
TEST(BefehlVeroeffentlichen, EinFruehesEndeBehaeltDenStandDerFrueherenVersion) {
    // A record left in the location an earlier version used must survive a publish that ends
    // early.
    Heim h;
    DateiAnlegen(h.Home / ".netrc", "machine 127.0.0.1 login anna password x\n");
    fs::permissions(h.Home / ".netrc", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(h.Aufruf("profile add gem --protocol ftps --host 127.0.0.1 --port 9 --user anna "
                       "--folder /www")
                  .Code,
              0);
    const Profilorte orte = ProfilorteUnter(h.Konfiguration, h.Home);
    // Confirms the test's own idea of the locations matches the profile file the program wrote, so
    // AlteStanddatei points where the program looks.
    ASSERT_EQ(orte.Profildatei, h.Profildatei());
    Stand alt;
    alt.Ziel = "ftps://anna@127.0.0.1:9/www";
    alt.Dateien["2026/0101.html"] = {7, std::string(64, 'c')};
    ASSERT_TRUE(StandSchreiben(AlteStanddatei(orte, "gem"), alt));

    const Ausgabe a = h.Aufruf("publish");
    EXPECT_EQ(a.Code, 1) << a.Fehler;
    // The old record is read back unchanged under its target, showing the failed run neither
    // removed nor rewrote it.
    EXPECT_EQ(StandLesen(AlteStanddatei(orte, "gem"), alt.Ziel), alt);
}

} // namespace
} // namespace tf::publish

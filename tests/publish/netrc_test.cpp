// ~/.netrc: which password a host and user get, broken files, and the round trip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/publish/geheimnis.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;

// Sample file covering one case per line: a comment, a one-line entry, the same host in other case
// spread over lines with a quoted password holding an escaped quote and backslash, a macdef whose
// body runs to the blank line, an entry with account but no login, a value on the line after its
// keyword with a trailing comment, and default. Tests expect five entries, so the "machine
// ignoriert" line inside the macro body is not read as an entry.
constexpr const char* kNetrc =
    "# für cron\n"
    "machine ftp.example.org login anna password erstes\n"
    "machine FTP.example.org\n"
    "  login bernd\n"
    "  password \"mit Leer\\\"zeichen\\\\\"\n"
    "macdef init\n"
    "cd /pub\n"
    "machine ignoriert password im-makro\n"
    "\n"
    "machine web.example.org password ohne-login account konto\n"
    "machine\n"
    "  zeilen.example.org login c password\n"
    "  getrennt  # Kommentar nach einem Wert\n"
    "default login anonymous password gast\n";

// One lookup against kNetrc: the host and user asked for, and the password expected back.
struct Suche {
    const char* name;
    const char* host;
    const char* benutzer;
    const char* passwort; // nullptr: none
};

// The cases show the rules. The first matching entry wins. Hosts compare without case, so
// "Ftp.Example.Org" reaches bernd's "FTP.example.org" entry. Logins compare with case. An entry
// without login matches no user, not even an empty one. Default answers only its own login.
const Suche kSuchen[] = {
    {"ErsterPassenderEintrag", "ftp.example.org", "anna", "erstes"},
    {"HostOhneGrossKlein", "Ftp.Example.Org", "bernd", "mit Leer\"zeichen\\"},
    // Without login the entry would give its password to any user a profile names.
    {"EintragOhneLoginGibtKeinPasswort", "web.example.org", "wer", nullptr},
    {"EintragOhneLoginAuchNichtDemEigentuemer", "web.example.org", "", nullptr},
    {"LoginMitAnderemGrossKlein", "ftp.example.org", "Anna", nullptr},
    {"WertAufDerNaechstenZeile", "zeilen.example.org", "c", "getrennt"},
    {"MakroWirdUebersprungen", "ignoriert", "anonymous", "gast"},
    {"DefaultFuerUnbekanntenHost", "sonst.example.org", "anonymous", "gast"},
    {"DefaultMitAnderemLogin", "sonst.example.org", "anna", nullptr},
    {"FremderBenutzerAmBekanntenHost", "ftp.example.org", "carl", nullptr},
};

class NetrcSuche : public ::testing::TestWithParam<Suche> {};

// The parse must succeed, with its description printed if it fails; then the lookup's result must
// be empty exactly where the case names no password.
TEST_P(NetrcSuche, FindetDasPasswortDesErstenEintragsFuerHostUndBenutzer) {
    const Netrc n = NetrcAuswerten(kNetrc);
    ASSERT_TRUE(n) << n.Beschreibung;
    const auto pw = NetrcPasswort(n.Eintraege, GetParam().host, GetParam().benutzer);
    if (GetParam().passwort) {
        ASSERT_TRUE(pw);
        EXPECT_EQ(*pw, GetParam().passwort);
    } else {
        EXPECT_FALSE(pw);
    }
}

// tf::test::NachName() is given to gtest as the name generator for the instantiated cases.
INSTANTIATE_TEST_SUITE_P(Faelle, NetrcSuche, ::testing::ValuesIn(kSuchen),
                         tf::test::NachName());

// Writing the parsed entries and parsing the text again must give equal entries. The writer
// therefore has to quote the password with the escaped quote and backslash so that it survives.
// Index 2 is the web.example.org entry carrying the account, and index 4 is default.
TEST(Netrc, LiestJedenEintragUndSchreibtIhnZuDemselbenEintragZurueck) {
    const Netrc n = NetrcAuswerten(kNetrc);
    ASSERT_TRUE(n);
    // Five entries: anna, bernd, web, zeilen and default; the macro body adds none.
    ASSERT_EQ(n.Eintraege.size(), 5u);
    EXPECT_EQ(n.Eintraege[2].Konto, "konto");
    EXPECT_TRUE(n.Eintraege[4].Standard);
    const std::string text = NetrcText(n.Eintraege);
    const Netrc wieder = NetrcAuswerten(text);
    ASSERT_TRUE(wieder) << wieder.Beschreibung << "\n" << text;
    EXPECT_EQ(wieder.Eintraege, n.Eintraege);
}

// A missing ~/.netrc is not an error: the result is true and has no entries.
TEST(Netrc, FehlendeDateiHatKeineEintraege) {
    TempOrdner t;
    const Netrc n = NetrcLesen(t.Pfad() / ".netrc");
    EXPECT_TRUE(n);
    EXPECT_TRUE(n.Eintraege.empty());
}

// Who may read the file decides whether it is used at all: a password that others can read
// is no secret, and a file of another user decides for us which server gets ours.
struct NetrcRechte {
    const char* name;
    // Mode bits given to chmod after the file is written, so the umask does not change them.
    mode_t rechte;
    bool fremd; // owned by another user
    const char* meldung; // nullptr: used
};

// One message for every mode that lets group or others in.
const char* const kAndereLesen =
    "Andere Benutzer dürfen die Datei lesen oder ändern, deshalb wird sie nicht verwendet. "
    "Schützen Sie sie mit „chmod 600 ~/.netrc“.";

// Only 0600 and 0400 pass. Any group or other bit fails, even group execute (0610) or other write
// (0602). A file owned by another user fails even at 0600.
const NetrcRechte kRechte[] = {
    {"NurFuerDenBenutzer", 0600, false, nullptr},
    {"NurLesbarFuerDenBenutzer", 0400, false, nullptr},
    {"FuerAlleLesbar", 0644, false, kAndereLesen},
    {"FuerDieGruppeLesbar", 0640, false, kAndereLesen},
    {"FuerAndereSchreibbar", 0602, false, kAndereLesen},
    {"FuerDieGruppeAusfuehrbar", 0610, false, kAndereLesen},
    {"EinemAnderenBenutzer", 0600, true,
     "Die Datei gehört einem anderen Benutzer und wird deshalb nicht verwendet. Legen Sie eine "
     "eigene an und schützen Sie sie mit „chmod 600 ~/.netrc“."},
};

class NetrcDateirechte : public ::testing::TestWithParam<NetrcRechte> {};

TEST_P(NetrcDateirechte, EntscheidenObDieDateiGilt) {
    const NetrcRechte& fall = GetParam();
    TempOrdner t;
    const fs::path netrc = t.Pfad() / ".netrc";
    // One entry, so that an accepted file can be checked by a real lookup.
    ASSERT_TRUE(DateiAnlegen(netrc, "machine h login anna password geheim123\n"));
    ASSERT_EQ(::chmod(netrc.c_str(), fall.rechte), 0);
    // Changing a file's owner needs root, so without it this case is skipped rather than failed.
    if (fall.fremd) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a file of another user needs root to be made";
        // Hands the file to another uid and gid so that NetrcLesen sees a foreign owner.
        ASSERT_EQ(::chown(netrc.c_str(), 65534, 65534), 0);
    }
    const Netrc n = NetrcLesen(netrc);
    if (!fall.meldung) {
        ASSERT_TRUE(n) << n.Beschreibung;
        // An accepted file must give the stored password for host h and user anna.
        EXPECT_EQ(NetrcPasswort(n.Eintraege, "h", "anna"), "geheim123");
        return;
    }
    // A refused file gives Unsicher with the exact message and no entries, so nothing from it can
    // reach a lookup.
    EXPECT_EQ(n.Fehler, Netrcfehler::Unsicher);
    EXPECT_EQ(n.Beschreibung, fall.meldung);
    EXPECT_TRUE(n.Eintraege.empty());
}

INSTANTIATE_TEST_SUITE_P(Faelle, NetrcDateirechte, ::testing::ValuesIn(kRechte),
                         tf::test::NachName());

struct KaputteNetrc {
    const char* name;
    const char* bytes;
    Netrcfehler fehler;
    // Byte offset into the text where the error is placed.
    std::size_t offset;
    const char* meldung;
};

const KaputteNetrc kKaputt[] = {
    {"AnfuehrungOffen", "machine h login a\npassword \"geheim123\n", Netrcfehler::AnfuehrungOffen,
     27, "Zeile 2: Ein Wert in Anführungszeichen wird nicht geschlossen."},
    {"PasswortOhneWert", "machine h login a password", Netrcfehler::WertFehlt, 18,
     "Zeile 1: Nach „password“ fehlt der Wert."},
    {"MaschineOhneWertNachKommentar", "\n\nmachine # geheim123\n", Netrcfehler::WertFehlt, 2,
     "Zeile 3: Nach „machine“ fehlt der Wert."},
    {"LoginVorMaschine", "login a password geheim123\nmachine h\n", Netrcfehler::OhneEintrag, 0,
     "Zeile 1: „login“ steht vor dem ersten „machine“ oder „default“."},
    {"PasswortVorMaschine", "# x\n  PASSWORD geheim123\n", Netrcfehler::OhneEintrag, 6,
     "Zeile 2: „PASSWORD“ steht vor dem ersten „machine“ oder „default“."},
};

class KaputteNetrcDatei : public ::testing::TestWithParam<KaputteNetrc> {};

// Each case uses "geheim123" as the value so that the check below can prove the message never
// repeats it.
TEST_P(KaputteNetrcDatei, WirdMitDerZeileAberNieMitDemPasswortAbgelehnt) {
    const Netrc n = NetrcAuswerten(GetParam().bytes);
    EXPECT_EQ(n.Fehler, GetParam().fehler);
    EXPECT_EQ(n.Offset, GetParam().offset);
    EXPECT_EQ(n.Beschreibung, GetParam().meldung);
    EXPECT_EQ(n.Beschreibung.find("geheim123"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faelle, KaputteNetrcDatei, ::testing::ValuesIn(kKaputt),
                         tf::test::NachName());

TEST(Netrc, DateiUeberEinemMegabyteWirdAbgelehnt) {
    // 2^20 + 1 = 1048577 spaces, one byte over the limit; their content would otherwise parse as
    // an empty file.
    const Netrc n = NetrcAuswerten(std::string((1u << 20) + 1, ' '));
    EXPECT_EQ(n.Fehler, Netrcfehler::ZuGross);
    EXPECT_EQ(n.Beschreibung, "Die Datei ist zu groß (mehr als 1 MB).");
}

// What the user is told when no password was found: the keyring's absence said as such, and
// always how to put the password into ~/.netrc safely.
struct Fehltfall {
    const char* name;
    bool schluesselbund;   // reachable
    const char* netrc;     // NetrcMeldung
    // The exact text expected from PasswortFehltText.
    const char* text;
};

// Reachability of the keyring chooses the middle of the text. A non-empty NetrcMeldung adds a
// leading line "~/.netrc wird nicht verwendet: " with that message. Every text ends with a sample
// entry built from the profile's host and user, with "..." in place of the password.
const Fehltfall kFehlt[] = {
    {"NichtGespeichert", true, "",
     "Für das Profil „Gemeinde“ ist kein Passwort gespeichert.\n"
     "Speichern Sie es mit „tagesfunke profile password Gemeinde“ im Schlüsselbund oder, für den "
     "Betrieb ohne Anmeldung am Desktop (cron), in ~/.netrc, die nur Sie lesen dürfen (chmod 600 "
     "~/.netrc):\n"
     "  machine ftp.example.org login anna password ..."},
    {"KeinSchluesselbund", false, "",
     "Kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem Dienst für Passwörter, wie "
     "ihn der Desktop mitbringt), darum kann das Passwort für das Profil „Gemeinde“ nicht von "
     "dort kommen.\n"
     "Ohne Schlüsselbund, etwa für den Betrieb ohne Anmeldung am Desktop (cron), gehört es in "
     "~/.netrc, die nur Sie lesen dürfen (chmod 600 ~/.netrc):\n"
     "  machine ftp.example.org login anna password ..."},
    {"KeinSchluesselbundUndNetrcLesbar", false,
     "/home/anna/.netrc: Andere Benutzer dürfen die Datei lesen oder ändern, deshalb wird sie "
     "nicht verwendet. Schützen Sie sie mit „chmod 600 ~/.netrc“.",
     "~/.netrc wird nicht verwendet: /home/anna/.netrc: Andere Benutzer dürfen die Datei lesen "
     "oder ändern, deshalb wird sie nicht verwendet. Schützen Sie sie mit „chmod 600 ~/.netrc“.\n"
     "Kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit einem Dienst für Passwörter, wie "
     "ihn der Desktop mitbringt), darum kann das Passwort für das Profil „Gemeinde“ nicht von "
     "dort kommen.\n"
     "Ohne Schlüsselbund, etwa für den Betrieb ohne Anmeldung am Desktop (cron), gehört es in "
     "~/.netrc, die nur Sie lesen dürfen (chmod 600 ~/.netrc):\n"
     "  machine ftp.example.org login anna password ..."},
};

class PasswortFehlt : public ::testing::TestWithParam<Fehltfall> {};

// Name, host and user are the profile fields that appear in the expected texts.
TEST_P(PasswortFehlt, SagtWarumUndWieEsInDieNetrcKommt) {
    Profil p;
    p.Name = "Gemeinde";
    p.Art = Protokoll::Ftps;
    p.Host = "ftp.example.org";
    p.Benutzer = "anna";
    p.Ordner = "/";
    Passwortfund f;
    f.SchluesselbundErreichbar = GetParam().schluesselbund;
    f.NetrcMeldung = GetParam().netrc;
    EXPECT_EQ(PasswortFehltText(p, f), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Faelle, PasswortFehlt, ::testing::ValuesIn(kFehlt), tf::test::NachName());

TEST(Passwortsuche, NimmtOhneSchluesselbundDieNetrcUndSagtWennSieKaputtIst) {
    TempOrdner t;
    // No session bus: the keyring is not reachable, which is no failure for the lookup.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Both variables are saved as strings before they are changed, because the pointers from
    // getenv may not stay valid after setenv or unsetenv.
    const std::string gemerkt = bus ? bus : "";
    const char* lauf = std::getenv("XDG_RUNTIME_DIR");
    const std::string laufGemerkt = lauf ? lauf : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Points the runtime folder at the empty temporary folder, so the lookup runs without a
    // session bus, as the comment above says.
    setenv("XDG_RUNTIME_DIR", t.Pfad().c_str(), 1);

    Profil p;
    p.Name = "p";
    p.Art = Protokoll::Ftp;
    p.Host = "ftp.example.org";
    p.Benutzer = "anna";
    p.Ordner = "/";
    const fs::path netrc = t.Pfad() / ".netrc";
    DateiAnlegen(netrc, kNetrc);
    ::chmod(netrc.c_str(), 0600);
    // Without a keyring the password comes from ~/.netrc: anna's first entry for ftp.example.org.
    Passwortfund f = PasswortSuchen(p, netrc);
    EXPECT_FALSE(f.SchluesselbundErreichbar);
    EXPECT_EQ(f.Quelle, Passwortquelle::Netrc);
    EXPECT_EQ(f.Passwort, "erstes");

    // A quote that is not closed makes the file unusable. The message is the file path followed by
    // the parser's line-numbered description.
    DateiAnlegen(netrc, "machine ftp.example.org password \"geheim123\n");
    f = PasswortSuchen(p, netrc);
    EXPECT_FALSE(f.Passwort);
    EXPECT_EQ(f.NetrcMeldung,
              netrc.string() + ": Zeile 1: Ein Wert in Anführungszeichen wird nicht geschlossen.");

    // Readable by others: not used, and the message says how to mend it.
    DateiAnlegen(netrc, kNetrc);
    ::chmod(netrc.c_str(), 0644);
    // At mode 0644 the file is not used, and the message is the path followed by the mode message.
    f = PasswortSuchen(p, netrc);
    EXPECT_FALSE(f.Passwort);
    EXPECT_EQ(f.NetrcMeldung, netrc.string() + ": " + kAndereLesen);

    // Saving fails with NichtErreichbar instead of trying another store.
    const Schluesselbundergebnis s = SchluesselbundSpeichern(p, "geheim123");
    EXPECT_EQ(s.Fehler, Schluesselbundfehler::NichtErreichbar);
    EXPECT_EQ(s.Beschreibung, "Es ist kein Schlüsselbund erreichbar (keine D-Bus-Sitzung mit "
                              "einem Dienst für Passwörter, wie ihn der Desktop mitbringt).");

    // The variables are put back as they were before the test, so later tests see the original
    // environment; XDG_RUNTIME_DIR is removed again if it was unset.
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", gemerkt.c_str(), 1);
    if (lauf)
        setenv("XDG_RUNTIME_DIR", laufGemerkt.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace tf::publish

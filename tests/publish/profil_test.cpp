// The profile file: round trip, what the reader tolerates, broken files with their messages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/publish/profil.h"
#include "core/publish/stand.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;

// Three profiles that together use each optional field: a key file, http with a port, a user with
// "@", a folder with spaces and one with "=", both timeouts and a CA file.
std::vector<Profil> Beispielprofile() {
    Profil sftp;
    sftp.Name = "Gemeinde Süd";
    sftp.Art = Protokoll::Sftp;
    sftp.Host = "web.example.org";
    sftp.Benutzer = "gemeinde";
    sftp.Ordner = "/var/www/losung";
    sftp.Adresse = "https://www.example.org/losung/";
    sftp.Schluesseldatei = "/home/anna/.ssh/id_ed25519";
    Profil dav;
    dav.Name = "dav";
    dav.Art = Protokoll::Webdav;
    dav.Https = false;
    dav.Host = "127.0.0.1";
    dav.Port = 8080;
    dav.Benutzer = "anna@example.org";
    dav.Ordner = "dav/losung mit Leerzeichen";
    dav.Verbindungsfrist = 5;
    dav.Stillstandsfrist = 2;
    Profil ftps;
    ftps.Name = "ftps";
    ftps.Art = Protokoll::Ftps;
    ftps.Host = "ftp.example.org";
    ftps.Benutzer = "u";
    ftps.Ordner = "htdocs=losung";
    ftps.Zertifizierungsstelle = "/etc/ssl/eigene-ca.pem";
    return {sftp, dav, ftps};
}

TEST(Profildatei, SchreibtJedesProfilAlsEinenAbschnittUndLiestEsUnveraendertZurueck) {
    const std::vector<Profil> profile = Beispielprofile();
    const std::string text = ProfileText(profile);
    // The match is one contiguous block, so it fixes the order of the lines. The ftps block shows
    // that defaults are left out: no https, port or timeout lines.
    EXPECT_NE(text.find("\n[dav]\n"
                        "protokoll = webdav\n"
                        "https = nein\n"
                        "host = 127.0.0.1\n"
                        "port = 8080\n"
                        "benutzer = anna@example.org\n"
                        "ordner = dav/losung mit Leerzeichen\n"
                        "verbindungsfrist = 5\n"
                        "stillstandsfrist = 2\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n[ftps]\nprotokoll = ftps\nhost = ftp.example.org\nbenutzer = u\n"
                        "ordner = htdocs=losung\nzertifizierungsstelle = /etc/ssl/eigene-ca.pem\n"),
              std::string::npos)
        << text;
    // The folder "htdocs=losung" must come back whole, so the reader splits a line at its first
    // "=" only.
    const Profilliste gelesen = ProfileAuswerten(text);
    ASSERT_TRUE(gelesen) << gelesen.Beschreibung;
    EXPECT_EQ(gelesen.Profile, profile);
}

TEST(Profildatei, SpeichertInEinenNeuenOrdnerUndLiestDieDateiZurueck) {
    TempOrdner t;
    // Two folder levels do not exist yet, so saving must create them.
    const fs::path datei = t.Pfad() / "konfiguration" / "Editor für Tagesfunke" / "Profile.conf";
    EXPECT_TRUE(ProfileLesen(datei)); // missing: an empty list
    EXPECT_TRUE(ProfileLesen(datei).Profile.empty());
    ASSERT_TRUE(ProfileSpeichern(datei, Beispielprofile()));
    EXPECT_EQ(ProfileLesen(datei).Profile, Beispielprofile());
}

TEST(Profildatei, DuldetKommentareCrLfByteReihenfolgeMarkeUndLeerzeichenUmsGleichheitszeichen) {
    // The reader accepts a byte order mark, CRLF endings, "#" and ";" comments, blank lines, a tab
    // before a key and spaces around "=". Spaces around and inside the brackets are trimmed from
    // the name.
    const Profilliste l = ProfileAuswerten("\xEF\xBB\xBF# Kommentar\r\n"
                                           "; auch ein Kommentar\r\n"
                                           "\r\n"
                                           "  [ test ]  \r\n"
                                           "\tprotokoll=ftp\r\n"
                                           "host   =   h\r\n"
                                           "benutzer = b\r\n"
                                           "ordner = /\r\n"
                                           "https = nein\r\n"
                                           "port =\r\n");
    ASSERT_TRUE(l) << l.Beschreibung;
    ASSERT_EQ(l.Profile.size(), 1u);
    const Profil& p = l.Profile[0];
    EXPECT_EQ(p.Name, "test");
    EXPECT_EQ(p.Art, Protokoll::Ftp);
    EXPECT_EQ(p.Host, "h");
    EXPECT_EQ(p.Ordner, "/");
    // An empty "port =" means no port and reads as 0, while an empty host is refused below.
    EXPECT_EQ(p.Port, 0);
    EXPECT_TRUE(p.Https); // only WebDAV knows http
    // Plain FTP sends without encryption whatever Https says.
    EXPECT_TRUE(Unverschluesselt(p));
}

struct KaputteDatei {
    const char* name;
    const char* bytes;
    Profilfehler fehler;
    std::size_t offset;
    const char* meldung;
};

// The smallest accepted profile, with the four fields the readers here need.
constexpr const char* kGut = "[a]\nprotokoll = sftp\nhost = h\nbenutzer = b\nordner = o\n";

const KaputteDatei kKaputt[] = {
    {"AbschnittOhneKlammer", "[a\nhost = h\n", Profilfehler::AbschnittKaputt, 0,
     "Zeile 1: Eine Abschnittszeile hat die Form „[Name]“."},
    {"LeererName", "[  ]\n", Profilfehler::NameUngueltig, 0, "Zeile 1: Der Profilname fehlt."},
    {"KlammerImNamen", "[a]b]\n", Profilfehler::NameUngueltig, 0,
     "Zeile 1: Der Profilname darf keine eckigen Klammern, keine Steuerzeichen und keine "
     "Leerzeichen am Anfang oder Ende enthalten."},
    {"NameDoppelt",
     "[a]\nprotokoll = sftp\nhost = h\nbenutzer = b\nordner = o\n\n[a]\n",
     Profilfehler::NameDoppelt, 55, "Zeile 7: Das Profil „a“ steht schon in Zeile 1."},
    {"AngabeVorAbschnitt", "# Profile\nhost = h\n", Profilfehler::OhneAbschnitt, 10,
     "Zeile 2: Vor der ersten Zeile „[Name]“ steht eine Angabe."},
    {"OhneGleichheitszeichen", "[a]\nhost h\n", Profilfehler::OhneGleichheitszeichen, 4,
     "Zeile 2: Erwartet wird „Angabe = Wert“ oder „[Name]“."},
    {"UnbekannteAngabe", "[a]\nrechner = h\n", Profilfehler::SchluesselUnbekannt, 4,
     "Zeile 2: Die Angabe „rechner“ ist unbekannt."},
    {"AngabeDoppelt", "[a]\nhost = h\nhost = i\n", Profilfehler::SchluesselDoppelt, 13,
     "Zeile 3: Die Angabe „host“ steht im Profil „a“ doppelt."},
    {"UnbekanntesProtokoll", "[a]\nprotokoll = gopher\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Das Protokoll „gopher“ ist unbekannt (erlaubt: sftp, ftps, ftp, webdav)."},
    {"PortZuGross", "[a]\nport = 65536\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Der Port „65536“ ist keine Zahl von 1 bis 65535."},
    {"PortNull", "[a]\nport = 0\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Der Port „0“ ist keine Zahl von 1 bis 65535."},
    {"PortMitVorzeichen", "[a]\nport = -21\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Der Port „-21“ ist keine Zahl von 1 bis 65535."},
    {"FristZuLang", "[a]\nstillstandsfrist = 3601\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Die Frist „3601“ ist keine Zahl von 1 bis 3600 (Sekunden)."},
    {"HttpsWeder", "[a]\nhttps = vielleicht\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Die Angabe „https“ ist „ja“ oder „nein“, nicht „vielleicht“."},
    {"HostMitSchraegstrich", "[a]\nhost = https://h/\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Der Host darf keine Leer- oder Steuerzeichen und kein „/“ oder „@“ enthalten."},
    {"LeererHost", "[a]\nhost =\n", Profilfehler::PflichtangabeFehlt, 4,
     "Zeile 2: Die Angabe „host“ ist leer."},
    {"HostFehlt", "[a]\nprotokoll = sftp\nbenutzer = b\nordner = o\n[b]\n",
     Profilfehler::PflichtangabeFehlt, 0, "Zeile 1: Im Profil „a“ fehlt die Angabe „host“."},
    {"OrdnerFehltAmEnde", "x = 1\n", Profilfehler::OhneAbschnitt, 0,
     "Zeile 1: Vor der ersten Zeile „[Name]“ steht eine Angabe."},
    {"ProtokollFehlt", "\n[z]\nhost = h\nbenutzer = b\nordner = o\n",
     Profilfehler::PflichtangabeFehlt, 1, "Zeile 2: Im Profil „z“ fehlt die Angabe „protokoll“."},
    {"Passwort", "[a]\nPassword = geheim123\n", Profilfehler::Passwort, 4,
     "Zeile 2: Ein Passwort gehört nicht in die Profildatei; es wird im Schlüsselbund "
     "gespeichert (tagesfunke profile password NAME) oder steht in ~/.netrc."},
    {"KeinUtf8", "[a]\nordner = /M\xFCnchen\n", Profilfehler::KeinUtf8, 4,
     "Zeile 2: Die Zeile ist kein gültiges UTF-8."},
    {"Steuerzeichen", "[a]\nordner = /a\x1b[2Jb\n", Profilfehler::WertUngueltig, 4,
     "Zeile 2: Die Zeile enthält Steuerzeichen."},
};

class KaputteProfildatei : public ::testing::TestWithParam<KaputteDatei> {};

TEST_P(KaputteProfildatei, WirdMitDerZeileUndDemFehlerAbgelehnt) {
    const KaputteDatei& f = GetParam();
    const Profilliste l = ProfileAuswerten(f.bytes);
    EXPECT_EQ(l.Fehler, f.fehler);
    EXPECT_EQ(l.Offset, f.offset);
    EXPECT_EQ(l.Beschreibung, f.meldung);
    // A refused file yields no profiles, unless the result itself reports failure.
    EXPECT_TRUE(l.Profile.empty() || !l);
    // No message repeats a password.
    EXPECT_EQ(l.Beschreibung.find("geheim123"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faelle, KaputteProfildatei, ::testing::ValuesIn(kKaputt),
                         tf::test::NachName());

// Single fields as the command line and the window set them: the remote folder takes no
// detours ("." and ".." parts, backslashes), and a public key is not taken for the private one.
struct Feldwert {
    const char* name;
    const char* schluessel;
    const char* wert;
    const char* meldung; // nullptr: accepted as given
};

// Only whole "." or ".." parts are refused: a folder of just "." and names such as "..losung" or
// "..." pass. A backslash is reported before dot parts, and control characters before both. A
// ".pub" key is refused when set as a field.
const Feldwert kFeldwerte[] = {
    {"OrdnerAbsolut", "ordner", "/var/www/losung", nullptr},
    {"OrdnerRelativ", "ordner", "htdocs", nullptr},
    {"OrdnerWurzel", "ordner", "/", nullptr},
    {"OrdnerAnmeldeordner", "ordner", ".", nullptr},
    {"OrdnerMitSchraegstrichAmEnde", "ordner", "htdocs/losung/", nullptr},
    {"OrdnerMitPunktenImNamen", "ordner", "/www/..losung/a.b/...", nullptr},
    {"OrdnerMitZweiPunkten", "ordner", "/a/../b", "Der Ordner „/a/../b“ enthält den Teil „..“; "
                                                  "geben Sie ihn ohne Umweg an, etwa „/var/www/losung“."},
    {"OrdnerEndetMitZweiPunkten", "ordner", "htdocs/..", "Der Ordner „htdocs/..“ enthält den Teil "
                                                         "„..“; geben Sie ihn ohne Umweg an, etwa "
                                                         "„/var/www/losung“."},
    {"OrdnerBeginntMitPunkt", "ordner", "./x", "Der Ordner „./x“ enthält den Teil „.“; geben Sie "
                                               "ihn ohne Umweg an, etwa „/var/www/losung“."},
    {"OrdnerMitPunktDazwischen", "ordner", "/a/./b", "Der Ordner „/a/./b“ enthält den Teil „.“; "
                                                     "geben Sie ihn ohne Umweg an, etwa "
                                                     "„/var/www/losung“."},
    {"OrdnerNurZweiPunkte", "ordner", "..", "Der Ordner „..“ enthält den Teil „..“; geben Sie "
                                            "ihn ohne Umweg an, etwa „/var/www/losung“."},
    {"OrdnerMitRueckstrich", "ordner", "a\\b",
     "Der Ordner „a\\b“ enthält einen „\\“; Ordner werden mit „/“ getrennt."},
    {"OrdnerMitRueckstrichUndPunkten", "ordner", "..\\..\\etc",
     "Der Ordner „..\\..\\etc“ enthält einen „\\“; Ordner werden mit „/“ getrennt."},
    {"OrdnerMitSteuerzeichenUndPunkten", "ordner", "../\x1b[2J",
     "Die Angabe „ordner“ enthält Steuerzeichen oder ungültiges UTF-8."},
    {"SchluesselPrivat", "schluessel", "/home/anna/.ssh/id_ed25519", nullptr},
    {"SchluesselOeffentlich", "schluessel", "/home/anna/.ssh/id_ed25519.pub",
     "„/home/anna/.ssh/id_ed25519.pub“ ist der öffentliche Schlüssel; wählen Sie die Datei ohne "
     ".pub."},
};

class Feldwerte : public ::testing::TestWithParam<Feldwert> {};

TEST_P(Feldwerte, WerdenAngenommenOderMitIhremGrundAbgelehnt) {
    const Feldwert& f = GetParam();
    // The sftp profile, a copy that each case changes in place.
    Profil p = Beispielprofile().front();
    const Profil vorher = p;
    const Profilergebnis e = ProfilfeldSetzen(p, f.schluessel, f.wert);
    if (!f.meldung) {
        ASSERT_TRUE(e) << e.Beschreibung;
        // An accepted value reads back exactly as given, a trailing slash included.
        EXPECT_EQ(ProfilfeldLesen(p, f.schluessel), f.wert);
        return;
    }
    EXPECT_EQ(e.Fehler, Profilfehler::WertUngueltig);
    EXPECT_EQ(e.Beschreibung, f.meldung);
    // A refused value leaves the whole profile as it was.
    EXPECT_EQ(p, vorher);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Feldwerte, ::testing::ValuesIn(kFeldwerte),
                         tf::test::NachName());

// A folder with detours is refused in the file as well (with its line); a key file ending in
// ".pub" that stands in the file is read, so that the profile can be opened and mended.
TEST(Profildatei, OrdnerMitUmwegWirdAbgelehntOeffentlicherSchluesselGelesen) {
    const Profilliste umweg =
        ProfileAuswerten("[a]\nprotokoll = ftp\nhost = h\nbenutzer = b\nordner = /a/../b\n");
    EXPECT_EQ(umweg.Fehler, Profilfehler::WertUngueltig);
    EXPECT_EQ(umweg.Beschreibung, "Zeile 5: Der Ordner „/a/../b“ enthält den Teil „..“; geben "
                                  "Sie ihn ohne Umweg an, etwa „/var/www/losung“.");
    // The same ".pub" path refused as a field is read from the file.
    const Profilliste pub = ProfileAuswerten(std::string(kGut) + "schluessel = /k/id.pub\n");
    ASSERT_TRUE(pub) << pub.Beschreibung;
    EXPECT_EQ(pub.Profile.at(0).Schluesseldatei, "/k/id.pub");
}

TEST(Profildatei, GuteDateiWirdGelesenUndEineUeberEinemMegabyteAbgelehnt) {
    EXPECT_TRUE(ProfileAuswerten(kGut));
    // The added blank lines alone would parse, so only the size of over 1 MiB can cause the
    // refusal.
    const Profilliste gross = ProfileAuswerten(std::string(kGut) + std::string(1u << 20, '\n'));
    EXPECT_EQ(gross.Fehler, Profilfehler::ZuGross);
    EXPECT_EQ(gross.Beschreibung, "Die Profildatei ist zu groß (mehr als 1 MB).");
}

struct UngueltigesProfil {
    const char* name;
    // A plain function pointer, so the captureless lambdas below can fill it.
    void (*aendern)(Profil&);
    const char* meldung;
};

// Each case breaks one field of the first sample profile; a missing user is named together with
// the profile.
const UngueltigesProfil kUngueltig[] = {
    {"NameMitLeerzeichenAmEnde", [](Profil& p) { p.Name = "a "; },
     "Der Profilname darf keine eckigen Klammern, keine Steuerzeichen und keine Leerzeichen am "
     "Anfang oder Ende enthalten."},
    {"NameMitZeilenumbruch", [](Profil& p) { p.Name = "a\nb"; },
     "Der Profilname darf keine eckigen Klammern, keine Steuerzeichen und keine Leerzeichen am "
     "Anfang oder Ende enthalten."},
    {"OrdnerMitLeerzeichenAmAnfang", [](Profil& p) { p.Ordner = " /www"; },
     "Die Angabe „ordner“ beginnt oder endet mit einem Leerzeichen."},
    {"BenutzerMitZeilenumbruch", [](Profil& p) { p.Benutzer = "a\n[b]"; },
     "Die Angabe „benutzer“ enthält Steuerzeichen oder ungültiges UTF-8."},
    {"OhneBenutzer", [](Profil& p) { p.Benutzer.clear(); },
     "Im Profil „Gemeinde Süd“ fehlt die Angabe „benutzer“."},
};

class UngueltigesProfilSpeichern : public ::testing::TestWithParam<UngueltigesProfil> {};

// What cannot be read back the same is not written.
TEST_P(UngueltigesProfilSpeichern, WirdAbgelehntUndDieDateiBleibtWieSieWar) {
    TempOrdner t;
    const fs::path datei = t.Pfad() / "Profile.conf";
    // A valid file is written first so the test can show that a refused save leaves its bytes
    // unchanged.
    ASSERT_TRUE(ProfileSpeichern(datei, Beispielprofile()));
    const std::string vorher = DateiInhalt(datei);
    std::vector<Profil> profile = Beispielprofile();
    GetParam().aendern(profile[0]);
    const Profilergebnis e = ProfileSpeichern(datei, profile);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.Beschreibung, GetParam().meldung);
    EXPECT_EQ(DateiInhalt(datei), vorher);
}

INSTANTIATE_TEST_SUITE_P(Faelle, UngueltigesProfilSpeichern, ::testing::ValuesIn(kUngueltig),
                         tf::test::NachName());

TEST(Profildatei, ZweiProfileGleichenNamensWerdenNichtGespeichert) {
    TempOrdner t;
    std::vector<Profil> profile = Beispielprofile();
    profile[1].Name = profile[0].Name;
    // Two profiles named "Gemeinde Süd" are refused with NameDoppelt, and no file is created.
    const Profilergebnis e = ProfileSpeichern(t.Pfad() / "Profile.conf", profile);
    EXPECT_EQ(e.Fehler, Profilfehler::NameDoppelt);
    EXPECT_FALSE(fs::exists(t.Pfad() / "Profile.conf"));
}

TEST(Profilorte, LiegenImKonfigurationsordnerDesFenstersUndDieStanddateiHatEinenSicherenNamen) {
    // Profile data lies under the given config folder, in "Editor für Tagesfunke"; known_hosts and
    // .netrc lie under the given home.
    const Profilorte o = ProfilorteUnter("/home/anna/.config", "/home/anna");
    EXPECT_EQ(o.Profildatei, "/home/anna/.config/Editor für Tagesfunke/Profile.conf");
    EXPECT_EQ(o.BekannteHosts, "/home/anna/.config/Editor für Tagesfunke/bekannte_hosts");
    EXPECT_EQ(o.Zertifikatsnadeln, "/home/anna/.config/Editor für Tagesfunke/zertifikate");
    EXPECT_EQ(o.SystemBekannteHosts, "/home/anna/.ssh/known_hosts");
    EXPECT_EQ(o.Netrc, "/home/anna/.netrc");
    // Profile names are percent-encoded for file names: "/" becomes %2F and "ü" its two UTF-8
    // bytes. ".." becomes "%2E." so the name cannot mean the parent folder, while ".", "-" and "_"
    // elsewhere stay.
    EXPECT_EQ(AlteStanddatei(o, "Gemeinde/Süd").filename(), "Gemeinde%2FS%C3%BCd.stand");
    EXPECT_EQ(Profilstandordner(o, "Gemeinde/Süd").filename(), "Gemeinde%2FS%C3%BCd");
    EXPECT_EQ(Profilstandordner(o, "..").filename(), "%2E.");
    EXPECT_EQ(AlteStanddatei(o, "a.b-c_d").filename(), "a.b-c_d.stand");
}

TEST(Profilorte, FolgenXdgConfigHomeWennEsGesetztIst) {
    const char* alt = std::getenv("XDG_CONFIG_HOME");
    const std::string gemerkt = alt ? alt : "";
    setenv("XDG_CONFIG_HOME", "/tmp/konf", 1);
    EXPECT_EQ(ProfilorteErmitteln().Profildatei, "/tmp/konf/Editor für Tagesfunke/Profile.conf");
    setenv("XDG_CONFIG_HOME", "relativ", 1); // not absolute: ignored as the convention says
    // With a relative value the config folder must not start with "relativ".
    EXPECT_NE(ProfilorteErmitteln().Ordner.string().rfind("relativ", 0), 0u);
    // Puts XDG_CONFIG_HOME back, or removes it if it was unset, so later tests are not affected.
    if (alt)
        setenv("XDG_CONFIG_HOME", gemerkt.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(Verbindungsangaben, UebernehmenProfilVertrauensdateienUndFristen) {
    // The WebDAV profile: http on port 8080 with timeouts of 5 and 2 seconds.
    Profil p = Beispielprofile()[1];
    const Profilorte o = ProfilorteUnter("/k", "/h");
    const Verbindungsangaben a = VerbindungsangabenErstellen(p, o);
    EXPECT_EQ(a.Art, Protokoll::Webdav);
    EXPECT_FALSE(a.Https);
    EXPECT_EQ(a.Port, 8080);
    EXPECT_EQ(a.Ordner, "dav/losung mit Leerzeichen");
    // Trust files come from the locations, not from the profile.
    EXPECT_EQ(a.EigeneBekannteHosts, o.BekannteHosts);
    EXPECT_EQ(a.Zertifikatsnadeln, o.Zertifikatsnadeln);
    EXPECT_EQ(a.Verbindungsfrist, std::chrono::seconds(5));
    EXPECT_EQ(a.Stillstandsfrist, std::chrono::seconds(2));
    // No password is filled in at this step.
    EXPECT_FALSE(a.Passwort);
    // A profile without a stall timeout gets 30 seconds.
    EXPECT_EQ(VerbindungsangabenErstellen(Beispielprofile()[0], o).Stillstandsfrist,
              std::chrono::seconds(30));
    EXPECT_EQ(VerbindungsangabenErstellen(Beispielprofile()[2], o).Zertifizierungsstellen,
              "/etc/ssl/eigene-ca.pem");
}

} // namespace
} // namespace tf::publish

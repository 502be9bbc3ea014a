// The record of what was published: its text, the target it belongs to, and its journal.
#include <gtest/gtest.h>

#include <chrono>

#include "core/publish/stand.h"
#include "tests/publish/stand_hilfen.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using test::VeroeffentlichtesProfil;

// Sixty-four hex characters, the length every digest field in a record must have; below, a digest
// of 63 characters ending in 'g' makes the record unreadable.
const std::string kSha(64, 'c');

// A target with spaces and an '@', a path with spaces, a size of 0 and a size beyond 32 bits must
// all survive StandText followed by StandAuswerten unchanged.
TEST(Stand, WirdAlsTextGeschriebenUndGleichZurueckgelesen) {
    Stand s;
    s.Ziel = "webdav+http://anna@127.0.0.1:8080/dav/losung mit Leerzeichen";
    s.Dateien["heute.html"] = {12, kSha};
    s.Dateien["modern/2026/losungen-2026.json"] = {123456789012, std::string(64, '0')};
    s.Dateien["ordner mit leerzeichen/a b.html"] = {0, kSha};
    const std::string text = StandText(s);
    // Cuts the text after its second newline: the version line and the "ziel" line, which keeps
    // the target's spaces as they are up to the line's end.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "tagesfunke-stand 2\nziel webdav+http://anna@127.0.0.1:8080/dav/losung mit "
              "Leerzeichen\n");
    // A version 2 file line is digest, size, two time fields where "-" marks an absent value, and
    // the path last, so the path may hold spaces.
    EXPECT_NE(text.find(kSha + " 12 - - heute.html\n"), std::string::npos);
    EXPECT_EQ(StandAuswerten(text), s);
}

// Every malformed text parses to a record without files: unknown version 3, version 1 without its
// "ziel" line, too few fields, a non-numeric time "1x", a missing path, a time of 2^63 that
// overflows int64, a carriage return in a path or the target, a negative size, and a short non-hex
// digest.
TEST(Stand, KaputterStandLiestSichAlsLeer) {
    for (const std::string& kaputt :
         {std::string("tagesfunke-stand 3\nziel x\n"), std::string("tagesfunke-stand 1\n"),
          "tagesfunke-stand 2\nziel x\n" + kSha + " 12 a.html\n",
          "tagesfunke-stand 2\nziel x\n" + kSha + " 12 1x - a.html\n",
          "tagesfunke-stand 2\nziel x\n" + kSha + " 12 - -\n",
          // a time beyond 64 bits
          "tagesfunke-stand 2\nziel x\n" + kSha + " 12 - 9223372036854775808 a.html\n",
          // control characters in a path or the target
          "tagesfunke-stand 2\nziel x\n" + kSha + " 12 - - a\r.html\n",
          "tagesfunke-stand 2\nziel x\r\r\n" + kSha + " 12 - - a.html\n",
          "tagesfunke-stand 1\nziel x\n" + kSha + " 12\n",
          "tagesfunke-stand 1\nziel x\n" + kSha + " -1 a.html\n",
          "tagesfunke-stand 1\nziel x\n" + kSha.substr(1) + "g 1 a.html\n"})
        EXPECT_TRUE(StandAuswerten(kaputt).Dateien.empty()) << kaputt;
}

// Entries hold both, only the second, or only the first of the two optional times; StandText
// writes version 2 and "-" where a time is absent, and the round trip keeps all of them.
TEST(Stand, FassungZweiBehaeltDieZeitenUndFassungEinsWirdNochGelesen) {
    Stand s;
    s.Ziel = "sftp://u@h:22/www";
    s.Dateien["2026/0101.html"] = {10, kSha, 1765000000, 1765000000123456789};
    s.Dateien["2026/0102 mit blank.html"] = {11, kSha, std::nullopt, 42};
    s.Dateien["heute.html"] = {12, kSha, 1765000001, std::nullopt};
    const std::string text = StandText(s);
    EXPECT_NE(text.find("tagesfunke-stand 2\n"), std::string::npos);
    EXPECT_NE(text.find(kSha + " 11 - 42 2026/0102 mit blank.html\n"), std::string::npos);
    EXPECT_EQ(StandAuswerten(text), s);

    // A version 1 line has only digest, size and path; the path keeps its space and both times
    // come back absent.
    const Stand alt = StandAuswerten("tagesfunke-stand 1\nziel x\n" + kSha + " 5 2026/a b.html\n");
    ASSERT_EQ(alt.Dateien.size(), 1u);
    EXPECT_EQ(alt.Dateien.at("2026/a b.html"), (Standeintrag{5, kSha}));
}

// Record files live under a temporary config and home folder, so nothing of the real user's
// profile is touched.
TEST(Stand, JedesZielHatSeinenStandUndDerAlteStandDesProfilsWirdUebernommen) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfig", t.Pfad() / "heim");
    const std::string a = "sftp://u@h:22/www", b = "sftp://u@h:22/neu";
    // Two targets of one profile get two record files in the same folder of that profile.
    EXPECT_NE(Standdatei(orte, "p", a), Standdatei(orte, "p", b));
    EXPECT_EQ(Standdatei(orte, "p", a).parent_path(), Profilstandordner(orte, "p"));

    // An earlier version kept one record per profile: it counts for its own target only.
    Stand s;
    s.Ziel = a;
    s.Dateien["2026/0101.html"] = {1, kSha};
    // A record at the old per-profile place is loaded only for the target it names; for target b
    // it gives an empty record.
    ASSERT_TRUE(StandSchreiben(AlteStanddatei(orte, "p"), s));
    EXPECT_EQ(StandLaden(orte, "p", a), s);
    EXPECT_TRUE(StandLaden(orte, "p", b).Dateien.empty());
    // Called with target b, the old file stays; only after a's own record is written does the call
    // with a remove it, and loading a still returns s from the new file.
    AltenStandEntfernen(orte, "p", b);
    EXPECT_TRUE(fs::exists(AlteStanddatei(orte, "p")));
    ASSERT_TRUE(StandSchreiben(Standdatei(orte, "p", a), s));
    AltenStandEntfernen(orte, "p", a);
    EXPECT_FALSE(fs::exists(AlteStanddatei(orte, "p")));
    EXPECT_EQ(StandLaden(orte, "p", a), s);

    // Only the user may read a record, its journal and their folders.
    {
        // Opening a journal in its own scope creates the journal file, so its mode can be checked;
        // leaving the scope closes it.
        Standjournal j;
        ASSERT_TRUE(j.Oeffnen(Standdatei(orte, "p", a), a));
    }
    for (const fs::path& pfad : {Standdatei(orte, "p", a), Journaldatei(Standdatei(orte, "p", a))})
        EXPECT_EQ(fs::status(pfad).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << pfad;
    // The folder gets 0700, the record and its journal 0600.
    EXPECT_EQ(fs::status(Profilstandordner(orte, "p")).permissions() & fs::perms::all,
              fs::perms::owner_all);

    // StaendeEntfernen deletes the profile's whole record folder, not only single files.
    StaendeEntfernen(orte, "p");
    EXPECT_FALSE(fs::exists(Profilstandordner(orte, "p")));
}

// Port 0 or an unset port becomes the protocol's default: 22 for SFTP, 21 for FTPS; WebDAV with
// Https false is named "webdav+http", and the folder "dav" is printed as "/dav".
TEST(Zielkennung, NenntProtokollBenutzerHostPortUndOrdner) {
    Verbindungsangaben a;
    a.Art = Protokoll::Sftp;
    a.Benutzer = "anna";
    a.Host = "web.example.org";
    a.Ordner = "/var/www";
    EXPECT_EQ(Zielkennung(a), "sftp://anna@web.example.org:22/var/www");
    a.Art = Protokoll::Webdav;
    a.Https = false;
    a.Port = 8080;
    a.Ordner = "dav";
    EXPECT_EQ(Zielkennung(a), "webdav+http://anna@web.example.org:8080/dav");
    a.Art = Protokoll::Ftps;
    a.Port = 0;
    EXPECT_EQ(Zielkennung(a), "ftps://anna@web.example.org:21/dav");
}

TEST(Stand, JournalEinesLaufsWirdAngewandtUndDerStandEinesAnderenZielsVergessen) {
    TempOrdner t;
    const fs::path datei = t.Pfad() / "Veroeffentlicht" / "p.stand";
    Stand s;
    s.Ziel = "ftp://a@h:21/www";
    s.Dateien["2026/0101.html"] = {1, kSha};
    s.Dateien["2026/0102.html"] = {2, kSha};
    ASSERT_TRUE(StandSchreiben(datei, s));

    {
        Standjournal j;
        ASSERT_TRUE(j.Oeffnen(datei, s.Ziel));
        // The journal adds 0103 with times 77 and 88 and drops 0101; StandLesen applies both on
        // top of the written record, giving erwartet.
        j.Hochgeladen("2026/0103.html", {3, kSha, 77, 88});
        j.Entfernt("2026/0101.html");
    }
    Stand erwartet = s;
    erwartet.Dateien.erase("2026/0101.html");
    erwartet.Dateien["2026/0103.html"] = {3, kSha, 77, 88};
    EXPECT_EQ(StandLesen(datei, s.Ziel), erwartet);

    // Another target: neither the record nor the journal count.
    const Stand anders = StandLesen(datei, "ftp://a@anderer:21/www");
    // Read for another target, the result carries the asked target and no files, even though a
    // record and a journal exist.
    EXPECT_EQ(anders.Ziel, "ftp://a@anderer:21/www");
    EXPECT_TRUE(anders.Dateien.empty());

    // A journal of another target is started afresh, not appended to.
    {
        Standjournal j;
        // A journal opened for another target starts over: reading for s.Ziel afterwards yields s
        // alone, without the earlier journal entries and without x.html.
        ASSERT_TRUE(j.Oeffnen(datei, "ftp://a@anderer:21/www"));
        j.Hochgeladen("x.html", {1, kSha});
    }
    EXPECT_EQ(StandLesen(datei, s.Ziel), s);
    // Writing a full record removes the journal, because its entries are now part of the record.
    ASSERT_TRUE(StandSchreiben(datei, erwartet));
    EXPECT_FALSE(fs::exists(Journaldatei(datei)));
    EXPECT_EQ(StandLesen(datei, s.Ziel), erwartet);
}

TEST(Stand, VeroeffentlichtMitNenntDasProfilDessenStandDasJahrKennt) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfig", t.Pfad() / "heim");
    // The two profiles differ in name and host, so their targets and record files differ.
    Profil a;
    a.Name = "alt";
    a.Host = "h";
    a.Benutzer = "u";
    a.Ordner = "/www";
    Profil b = a;
    b.Name = "gemeinde";
    b.Host = "web";
    const std::vector<Profil> profile{a, b};
    const auto vermerken = [&](const Profil& p, const std::string& pfad) {
        Stand s;
        s.Ziel = Zielkennung(VerbindungsangabenErstellen(p, orte));
        s.Dateien[pfad] = {1, kSha};
        ASSERT_TRUE(StandSchreiben(Standdatei(orte, p.Name, s.Ziel), s));
    };
    vermerken(a, "2025/0101.html");
    vermerken(b, "2026/0101.html");
    // The result points into the passed vector, at the profile whose record holds a path in that
    // year's folder.
    EXPECT_EQ(VeroeffentlichtMit(profile, orte, 2026), &profile[1]);
    EXPECT_EQ(VeroeffentlichtMit(profile, orte, 2025), &profile[0]);
    // "20260/" or heute.html alone is no year 2026; a record of another target does not count.
    EXPECT_EQ(VeroeffentlichtMit(profile, orte, 2027), nullptr);
    // Same name as b but a new host: the target changes, so b's record, written for the old
    // target, no longer counts.
    Profil umgezogen = b;
    umgezogen.Host = "neu";
    EXPECT_EQ(VeroeffentlichtMit({umgezogen}, orte, 2026), nullptr);
}

// All profiles that published a year, the one whose record was written last first; profiles
// without the year are left out, equal times keep the file order.
TEST(Stand, VeroeffentlichtMitAllenNenntDenZuletztGenutztenZuerst) {
    TempOrdner t;
    const Profilorte orte = ProfilorteUnter(t.Pfad() / "konfig", t.Pfad() / "heim");
    // Ages 48, 1, 2 and 24 hours: for 2026 the order is neu (2 h), mittel (24 h), alt (48 h);
    // anderesJahr is newest but holds only 2025, and mittel counts through kalender.html alone.
    std::vector<Profil> profile(4);
    const auto jetzt = fs::file_time_type::clock::now();
    const auto vermerken = [&](Profil& p, const std::string& name, const std::string& pfad,
                               std::chrono::hours alter) {
        const fs::path datei = VeroeffentlichtesProfil(p, name, orte, {pfad});
        ASSERT_FALSE(datei.empty());
        // Backdating the record file's modification time is what sets the order.
        fs::last_write_time(datei, jetzt - alter);
    };
    vermerken(profile[0], "alt", "2026/0101.html", std::chrono::hours(48));
    vermerken(profile[1], "anderesJahr", "2025/0101.html", std::chrono::hours(1));
    vermerken(profile[2], "neu", "2026/0101.html", std::chrono::hours(2));
    vermerken(profile[3], "mittel", "2026/kalender.html", std::chrono::hours(24));
    EXPECT_EQ(VeroeffentlichtMitAllen(profile, orte, 2026),
              (std::vector<const Profil*>{&profile[2], &profile[3], &profile[0]}));
    EXPECT_EQ(VeroeffentlichtMitAllen(profile, orte, 2025),
              std::vector<const Profil*>{&profile[1]});
    EXPECT_TRUE(VeroeffentlichtMitAllen(profile, orte, 2027).empty());

    // A journal written after the record counts as the last use.
    const Profil& alt = profile[0];
    const std::string ziel = Zielkennung(VerbindungsangabenErstellen(alt, orte));
    // The journal is written now, newer than every record, and is closed before the check, which
    // puts alt first.
    Standjournal j;
    ASSERT_TRUE(j.Oeffnen(Standdatei(orte, alt.Name, ziel), ziel));
    j.Entfernt("2026/0102.html");
    j.Schliessen();
    EXPECT_EQ(VeroeffentlichtMitAllen(profile, orte, 2026).front(), &profile[0]);
}

} // namespace
} // namespace tf::publish

// The packets of the file transfer protocol: requests as bytes, answers read from bytes,
// broken answers with their messages, and answers written and read back.
#include <gtest/gtest.h>

#include "core/publish/sftp/paket.h"

namespace tf {
namespace {

using namespace tf::publish::sftp;
using namespace std::string_literals;

// Writes v as four bytes, most significant first, the order every length, id and number in these
// packets uses; 3 gives the bytes 0, 0, 0, 3.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
// A protocol string: its byte length as four bytes, then the bytes, so Txt("a/b") is 7 bytes long.
std::string Txt(const std::string& s) { return Be32(static_cast<std::uint32_t>(s.size())) + s; }
// Frames a whole packet: the length counts the type byte and everything after it, but not the four
// length bytes themselves.
std::string MitLaenge(const std::string& s) {
    return Be32(static_cast<std::uint32_t>(s.size())) + s;
}

TEST(SftpPaket, AnfragenWieDerEntwurfSieFestlegt) {
    // INIT carries no request id after its type byte, only the number 3, the same version a server
    // reports in the answer read below.
    EXPECT_EQ(InitPaket(), MitLaenge("\x01"s + Be32(3)));
    Attribute rechte;
    rechte.Rechte = 0644;
    EXPECT_EQ(OpenPaket(7, "a/b", 0x1a, rechte),
              MitLaenge("\x03"s + Be32(7) + Txt("a/b") + Be32(0x1a) + Be32(4) + Be32(0644)));
    // The 64-bit offset 0x100000002 goes out as two words, high then low: Be32(1), then Be32(2).
    EXPECT_EQ(WritePaket(8, "h1", 0x100000002ull, "xyz"),
              MitLaenge("\x06"s + Be32(8) + Txt("h1") + Be32(1) + Be32(2) + Txt("xyz")));
    EXPECT_EQ(ClosePaket(9, "h1"), MitLaenge("\x04"s + Be32(9) + Txt("h1")));
    EXPECT_EQ(RenamePaket(10, "t", "z"), MitLaenge("\x12"s + Be32(10) + Txt("t") + Txt("z")));
    // The extension name travels as a string between the id and the two paths.
    EXPECT_EQ(PosixRenamePaket(11, "t", "z"),
              MitLaenge("\xc8"s + Be32(11) + Txt("posix-rename@openssh.com") + Txt("t") + Txt("z")));
    // Empty attributes are written as a single zero flag word.
    EXPECT_EQ(MkdirPaket(12, "d", {}), MitLaenge("\x0e"s + Be32(12) + Txt("d") + Be32(0)));
    EXPECT_EQ(RemovePaket(13, "f"), MitLaenge("\x0d"s + Be32(13) + Txt("f")));
    EXPECT_EQ(StatPaket(14, "f"), MitLaenge("\x11"s + Be32(14) + Txt("f")));
    EXPECT_EQ(OpendirPaket(15, "."), MitLaenge("\x0b"s + Be32(15) + Txt(".")));
    EXPECT_EQ(ReaddirPaket(16, "d1"), MitLaenge("\x0c"s + Be32(16) + Txt("d1")));
}

TEST(SftpPaket, LiestDieAntwortenEinesServers) {
    // A version answer lists extensions as name and value string pairs after the version word;
    // both pairs must be read, in order.
    const Antwortergebnis v = AntwortLesen("\x02"s + Be32(3) + Txt("posix-rename@openssh.com") +
                                           Txt("1") + Txt("fsync@openssh.com") + Txt("1"));
    ASSERT_TRUE(v) << v.Beschreibung;
    EXPECT_EQ(v.Wert.Art, Typ::Version);
    EXPECT_EQ(v.Wert.Version, 3u);
    EXPECT_EQ(v.Wert.Erweiterungen.size(), 2u);
    EXPECT_EQ(v.Wert.Erweiterungen[0].first, "posix-rename@openssh.com");

    const Antwortergebnis s = AntwortLesen("\x65"s + Be32(5) + Be32(3) + Txt("Permission denied") + Txt("en"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s.Wert.Id, 5u);
    EXPECT_EQ(s.Wert.Code, 3u);
    EXPECT_EQ(s.Wert.Meldung, "Permission denied");
    EXPECT_EQ(s.Wert.Sprache, "en");

    // The oldest servers end a STATUS after its code.
    const Antwortergebnis kurz = AntwortLesen("\x65"s + Be32(6) + Be32(0));
    ASSERT_TRUE(kurz);
    EXPECT_EQ(kurz.Wert.Meldung, "");

    // Two entries, each a name, a long name and attributes; after the first flag word come an
    // eight-byte size written as 0 then 1234, two ids, the mode and two times; after the second
    // come only a mode and one extended pair, so its size stays empty.
    const Antwortergebnis n = AntwortLesen(
        "\x68"s + Be32(9) + Be32(2) + Txt("a.html") + Txt("-rw-r--r-- a.html") + Be32(0x0f) +
        Be32(0) + Be32(1234) + Be32(1000) + Be32(1001) + Be32(0100644) + Be32(11) + Be32(22) +
        Txt("2026") + Txt("drwxr-xr-x 2026") + Be32(0x80000004) + Be32(040755) + Be32(1) +
        Txt("x@y") + Txt("z"));
    ASSERT_TRUE(n) << n.Beschreibung;
    ASSERT_EQ(n.Wert.Namen.size(), 2u);
    EXPECT_EQ(n.Wert.Namen[0].Name, "a.html");
    EXPECT_EQ(n.Wert.Namen[0].Attr.Groesse, 1234u);
    EXPECT_FALSE(n.Wert.Namen[0].Attr.IstOrdner());
    EXPECT_EQ(n.Wert.Namen[0].Attr.AtimeMtime, std::make_pair(11u, 22u));
    EXPECT_EQ(n.Wert.Namen[1].Name, "2026");
    EXPECT_TRUE(n.Wert.Namen[1].Attr.IstOrdner());
    EXPECT_FALSE(n.Wert.Namen[1].Attr.Groesse);
    EXPECT_EQ(n.Wert.Namen[1].Attr.Erweitert.size(), 1u);
}

// One malformed answer: the bytes without the length prefix, the expected kind of failure, and the
// exact message with the byte offset where reading stopped.
struct Kaputt {
    std::string Name;
    std::string Bytes;
    Paketfehler Fehler;
    std::string Meldung;
};

class SftpPaketKaputt : public ::testing::TestWithParam<Kaputt> {};

TEST_P(SftpPaketKaputt, WirdMitSeinerMeldungAbgelehnt) {
    const Antwortergebnis e = AntwortLesen(GetParam().Bytes);
    EXPECT_EQ(e.Fehler, GetParam().Fehler);
    EXPECT_EQ(e.Beschreibung, GetParam().Meldung);
}

// Offsets count from the type byte: in StatusOhneCode the code would start at 5 (type plus id); in
// StatusmeldungOhneSprache the language would start at 14 (5, then 4 for the code, then 5 for the
// text); in ZuVieleNamen three entries are announced, but the second would start at 23 after one
// full entry. A declared length beyond the data is reported where its bytes would begin, 9 in the
// handle case.
INSTANTIATE_TEST_SUITE_P(
    Faelle, SftpPaketKaputt,
    ::testing::Values(
        Kaputt{"Leer", "", Paketfehler::ZuKurz, "Die Antwort des Servers ist unvollständig (Byte 0)."},
        Kaputt{"StatusOhneCode", "\x65"s + Be32(1), Paketfehler::ZuKurz,
               "Die Antwort des Servers ist unvollständig (Byte 5)."},
        Kaputt{"StatusmeldungOhneSprache", "\x65"s + Be32(1) + Be32(4) + Txt("x"),
               Paketfehler::ZuKurz, "Die Antwort des Servers ist unvollständig (Byte 14)."},
        Kaputt{"HandleLaengerAlsDasPaket", "\x66"s + Be32(1) + Be32(50) + "abc", Paketfehler::ZuKurz,
               "Die Antwort des Servers ist unvollständig (Byte 9)."},
        Kaputt{"ZuVieleNamen", "\x68"s + Be32(1) + Be32(3) + Txt("a") + Txt("b") + Be32(0),
               Paketfehler::ZuKurz, "Die Antwort des Servers ist unvollständig (Byte 23)."},
        Kaputt{"AttrsMitHalberGroesse", "\x69"s + Be32(1) + Be32(1) + Be32(0), Paketfehler::ZuKurz,
               "Die Antwort des Servers ist unvollständig (Byte 13)."},
        Kaputt{"ZuVieleErweiterteAttribute", "\x69"s + Be32(1) + Be32(0x80000000) + Be32(9),
               Paketfehler::ZuKurz, "Die Antwort des Servers ist unvollständig (Byte 13)."},
        Kaputt{"VersionMitHalbemPaar", "\x02"s + Be32(3) + Txt("name"), Paketfehler::ZuKurz,
               "Die Antwort des Servers ist unvollständig (Byte 13)."},
        Kaputt{"UeberzaehligeBytes", "\x66"s + Be32(1) + Txt("h") + "zz", Paketfehler::ZuLang,
               "Die Antwort des Servers ist länger als erwartet (Byte 10)."},
        Kaputt{"Anfrageart", "\x03"s + Be32(1), Paketfehler::Unbekannt,
               "Der Server sendet ein Paket unbekannter Art (3)."}),
    [](const ::testing::TestParamInfo<Kaputt>& i) { return i.param.Name; });

// PaketlaengeImPuffer gives 0 while no complete packet is buffered, and the full size with its
// prefix once one is (4 + 3 = 7, with later bytes left alone). It gives nullopt for a declared
// length of 0 or one above kHoechstePaketlaenge.
TEST(SftpPaket, GanzePaketeImDatenstrom) {
    EXPECT_EQ(PaketlaengeImPuffer(""), 0u);
    EXPECT_EQ(PaketlaengeImPuffer("\0\0\0"s), 0u);
    EXPECT_EQ(PaketlaengeImPuffer(Be32(3) + "ab"), 0u);
    EXPECT_EQ(PaketlaengeImPuffer(Be32(3) + "abcdef"), 7u);
    EXPECT_EQ(PaketlaengeImPuffer(Be32(0)), std::nullopt);
    EXPECT_EQ(PaketlaengeImPuffer(Be32(kHoechstePaketlaenge + 1)), std::nullopt);
    // The largest allowed length passes as a header; with no body yet the answer is still 0.
    EXPECT_EQ(PaketlaengeImPuffer(Be32(kHoechstePaketlaenge)), 0u);
}

// Each answer kind is written with AntwortSchreiben and read back; equality covers every field, so
// any field the writer drops or the reader misplaces shows up.
TEST(SftpPaket, GeschriebeneAntwortenLesenSichUnveraendertZurueck) {
    Attribute voll;
    // A size of 2^40 only survives if all 64 bits are written, and the empty extension value
    // checks that an empty string is kept.
    voll.Groesse = 1ull << 40;
    voll.UidGid = std::make_pair(1u, 2u);
    voll.Rechte = 0100600;
    voll.AtimeMtime = std::make_pair(3u, 4u);
    voll.Erweitert = {{"a@b", "c"}, {"d@e", ""}};
    std::vector<Antwort> antworten(7);
    antworten[0].Art = Typ::Version;
    antworten[0].Version = 3;
    antworten[0].Erweiterungen = {{std::string(kPosixRename), "1"}};
    antworten[1].Id = 4;
    antworten[1].Code = 4;
    antworten[1].Meldung = "Failure";
    antworten[1].Sprache = "en";
    antworten[2].Art = Typ::Handle;
    antworten[2].Id = 5;
    antworten[2].Bytes = std::string("\0\1h", 3);
    antworten[3].Art = Typ::Name;
    antworten[3].Id = 6;
    antworten[3].Namen = {{"a", "l", voll}, {"b", "", {}}};
    antworten[4].Art = Typ::Attrs;
    antworten[4].Id = 7;
    antworten[4].Attr = voll;
    antworten[5].Art = Typ::Data;
    antworten[5].Id = 8;
    antworten[5].Bytes = "daten";
    antworten[6].Art = Typ::ExtendedReply;
    antworten[6].Id = 9;
    antworten[6].Bytes = "frei";
    for (const Antwort& a : antworten) {
        const std::string bytes = AntwortSchreiben(a);
        // The written bytes must form exactly one whole packet, its length prefix agreeing with
        // its size.
        ASSERT_EQ(PaketlaengeImPuffer(bytes), bytes.size());
        // AntwortLesen takes the packet without its four-byte length, as in the tests above.
        const Antwortergebnis zurueck = AntwortLesen(std::string_view(bytes).substr(4));
        ASSERT_TRUE(zurueck) << zurueck.Beschreibung;
        EXPECT_EQ(zurueck.Wert, a) << static_cast<int>(a.Art);
    }
}

} // namespace
} // namespace tf

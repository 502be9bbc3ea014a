// Path parts in addresses and the server's words in messages.
#include <gtest/gtest.h>

#include "core/publish/curl/curl_fehler.h"
#include "core/publish/curl/prozentkodierung.h"
#include "core/publish/curl/servertext.h"

namespace tf::publish {
namespace {

TEST(Adressen, PfadteileWerdenKodiertUndZurueckgelesen) {
    EXPECT_EQ(PfadKodieren("/web space//losung/2026/"), "web%20space/losung/2026");
    EXPECT_EQ(SegmentKodieren("Größe ?#%/&.html"), "Gr%C3%B6%C3%9Fe%20%3F%23%25%2F%26.html");
    EXPECT_EQ(ProzentDekodieren("Gr%c3%b6%C3%9Fe%20a"), "Größe a");
    EXPECT_EQ(ProzentDekodieren(SegmentKodieren("a b/ä%")), "a b/ä%");
    for (const char* kaputt : {"%", "a%2", "%zz", "%00", "a%0g"})
        EXPECT_FALSE(ProzentDekodieren(kaputt)) << kaputt;
}

TEST(Serverworte, SteuerzeichenUndLaenge) {
    EXPECT_EQ(Anzeigbar("  550 Kein\x1b[31m Zugriff\r\n"), "550 Kein?[31m Zugriff");
    EXPECT_EQ(Anzeigbar("abcdef", 3), "abc…");
    // Never half a character: "ä" is two bytes.
    EXPECT_EQ(Anzeigbar("aä", 2), "a…");
    EXPECT_EQ(Anzeigbar("äb", 2), "ä…");
}

// What an FTP server's reply means for the run: a session the server ended on a fault of its
// own is a lost connection (the run connects again), unless it never logged in; a refusal
// stays a refusal.
TEST(Serverworte, FtpAntwortenWerdenEingeordnet) {
    struct Fall {
        CURLcode Code;
        long Antwort;
        const char* Worte;
        Uebertragungsfehler Fehler;
        bool Angemeldet = true;
    };
    const Fall faelle[] = {
        {CURLE_FTP_WEIRD_SERVER_REPLY, 500, "500 OOPS: could not bind listening socket", Uebertragungsfehler::Anmeldung, false},
        {CURLE_LOGIN_DENIED, 500, "500 OOPS: cannot change directory", Uebertragungsfehler::Anmeldung, false},
        {CURLE_UPLOAD_FAILED, 500, "500 OOPS: priv_sock_get_int", Uebertragungsfehler::Unterbrochen},
        {CURLE_QUOTE_ERROR, 500, "500 OOPS: child died", Uebertragungsfehler::Unterbrochen},
        {CURLE_QUOTE_ERROR, 500, "500 Unknown command.", Uebertragungsfehler::KeinZugriff},
        {CURLE_FTP_WEIRD_SERVER_REPLY, 0, "500 OOPS", Uebertragungsfehler::Unterbrochen},
        {CURLE_UPLOAD_FAILED, 553, "553 Could not create file.", Uebertragungsfehler::KeinZugriff},
        {CURLE_OPERATION_TIMEDOUT, 421, "421 Timeout.", Uebertragungsfehler::Unterbrochen},
        {CURLE_FTP_WEIRD_SERVER_REPLY, 0, "", Uebertragungsfehler::Protokoll},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FtpEinordnen(f.Code, f.Antwort, f.Worte, f.Angemeldet), f.Fehler) << f.Worte;
}

} // namespace
} // namespace tf::publish

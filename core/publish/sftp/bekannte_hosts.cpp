/*
 * Reads known-hosts text line by line and judges a server's key against it. SchluesselFuerHost
 * splits each line into marker, host field, key type and base64 key with Feld, decodes the key
 * through SchluesselLesen and Base64Lesen, and keeps it when HostfeldPasst accepts the name built
 * by Hosteintragsname, or regardless of host when the line is marked revoked.
 * HostschluesselBeurteilen then compares the shown blob with those lists, while Fingerabdruck and
 * Hostzeile produce the texts for reporting and recording a key. Hashed host fields are checked
 * with HMAC-SHA1 from libcrypto; everything else works on string views and keeps no state.
 */
#include "core/publish/sftp/bekannte_hosts.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>

#include "core/publish/sftp/paket.h"

namespace tf::publish::sftp {
namespace {

constexpr std::string_view kBase64Zeichen =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kLeerraum = " \t";
constexpr std::string_view kGehasht = "|1|";

// Only ASCII letters are lowered, so bytes of other encodings pass unchanged and the result does
// not depend on the locale.
char Klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Kleinschreibung(std::string_view s) {
    std::string k(s);
    std::transform(k.begin(), k.end(), k.begin(), Klein);
    return k;
}

// The next field of a line separated by blanks or tabs; empty at the end.
std::string_view Feld(std::string_view& rest) {
    const std::size_t anfang = rest.find_first_not_of(kLeerraum);
    if (anfang == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(anfang);
    // min turns npos into the view's size, so the last field runs to the end of the line; for
    // example rest " a\tb" yields "a" and leaves "\tb".
    const std::size_t ende = std::min(rest.find_first_of(kLeerraum), rest.size());
    const std::string_view feld = rest.substr(0, ende);
    rest.remove_prefix(ende);
    return feld;
}

// '*' any run of characters, '?' one character; iterative with one backtrack point.
bool MusterPasst(std::string_view muster, std::string_view name) {
    // stern remembers the last '*' seen and merk the name position it covers up to; on a mismatch
    // the star swallows one more character and matching resumes after it. Example: "*.org" against
    // "a.org" fails 'a' against '.', retries from n = 1, then matches ".org" to the end.
    std::size_t m = 0, n = 0, stern = std::string_view::npos, merk = 0;
    while (n < name.size()) {
        // Only the pattern character is lowered, so the name must already be lower case, as
        // Hosteintragsname makes it.
        if (m < muster.size() && (muster[m] == '?' || Klein(muster[m]) == name[n])) {
            ++m;
            ++n;
        } else if (m < muster.size() && muster[m] == '*') {
            stern = m++;
            merk = n;
        } else if (stern != std::string_view::npos) {
            m = stern + 1;
            n = ++merk;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (m < muster.size() && muster[m] == '*')
        ++m;
    return m == muster.size();
}

// "|1|" + base64(salt) + "|" + base64(HMAC-SHA1(salt, name)).
bool GehashtPasst(std::string_view eintrag, std::string_view name) {
    // The caller has checked the "|1|" prefix, so removing it stays in range.
    eintrag.remove_prefix(kGehasht.size());
    const std::size_t strich = eintrag.find('|');
    std::string salz, hash;
    // Anything but a 20-byte SHA-1 digest in the second part rejects the entry before any HMAC is
    // computed.
    if (strich == std::string_view::npos || !Base64Lesen(eintrag.substr(0, strich), salz) ||
        !Base64Lesen(eintrag.substr(strich + 1), hash) || hash.size() != SHA_DIGEST_LENGTH)
        return false;
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int laenge = 0;
    HMAC(EVP_sha1(), salz.data(), static_cast<int>(salz.size()),
         reinterpret_cast<const unsigned char*>(name.data()), name.size(), mac.data(), &laenge);
    // The lambda bridges the char elements of the decoded hash and the unsigned char elements of
    // the computed MAC.
    return laenge == hash.size() && std::equal(hash.begin(), hash.end(), mac.begin(),
                                               [](char a, unsigned char b) {
                                                   return static_cast<unsigned char>(a) == b;
                                               });
}

// Whether the host field of a line names `name` (already lower case): a hashed name, or a
// comma list of patterns where a matching negated pattern excludes the host.
bool HostfeldPasst(std::string_view feld, std::string_view name) {
    if (feld.substr(0, kGehasht.size()) == kGehasht)
        return GehashtPasst(feld, name);
    bool passt = false;
    while (!feld.empty()) {
        // Patterns are taken left to right, and a matching negated pattern returns false at once
        // wherever it stands, so "*.org,!bad.org" rejects bad.org just as "!bad.org,*.org" does.
        // An empty field or only empty patterns give false.
        const std::size_t komma = std::min(feld.find(','), feld.size());
        std::string_view muster = feld.substr(0, komma);
        feld.remove_prefix(std::min(komma + 1, feld.size()));
        const bool verneint = !muster.empty() && muster.front() == '!';
        if (verneint)
            muster.remove_prefix(1);
        if (muster.empty() || !MusterPasst(muster, name))
            continue;
        if (verneint)
            return false;
        passt = true;
    }
    return passt;
}

// The key type is the first SSH string inside the blob; an empty view means the blob is too short
// for it, and an empty type counts as broken too.
std::string_view ArtAusBlob(std::string_view blob, std::string& art) {
    Leser l(blob);
    return l.Text(art) ? std::string_view(art) : std::string_view();
}

// Searches only valid keys, across all lists in order, and returns the first one of the given
// type.
const Hostschluessel* GleicheArt(const std::vector<BekannteSchluessel>& listen,
                                 std::string_view art) {
    for (const BekannteSchluessel& l : listen)
        for (const Hostschluessel& s : l.Gueltig)
            if (s.Art == art)
                return &s;
    return nullptr;
}

} // namespace

std::string Base64(std::string_view bytes) {
    std::string s;
    // Each group of up to three bytes becomes four characters. Example: "ab" gives v = 0x616200,
    // the three characters "YWI" for k = 0..2, and one '=' since n is 2.
    s.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        if (n > 1)
            v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (n > 2)
            v |= static_cast<std::uint8_t>(bytes[i + 2]);
        for (std::size_t k = 0; k < 4; ++k)
            s += k <= n ? kBase64Zeichen[(v >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return s;
}

bool Base64Lesen(std::string_view text, std::string& bytes) {
    bytes.clear();
    // Only padded base64 is read: a length not divisible by four fails before any character is
    // looked at.
    if (text.size() % 4 != 0)
        return false;
    std::uint32_t v = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            // Padding only in the last two places, and nothing but padding after it.
            if (i + 2 < text.size() || text.find_first_not_of('=', i) != std::string_view::npos)
                return false;
            break;
        }
        const std::size_t wert = kBase64Zeichen.find(text[i]);
        if (wert == std::string_view::npos)
            return false;
        // Six bits per character collect in v; whenever eight or more are pending the top eight
        // become a byte, and bits left over before padding are dropped.
        v = (v << 6) | static_cast<std::uint32_t>(wert);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((v >> bits) & 0xff);
        }
    }
    return true;
}

std::string Hosteintragsname(std::string_view host, std::uint16_t port) {
    const std::string name = Kleinschreibung(host);
    // Port 0 is treated as the default port. Example: "Example.ORG" with port 2222 gives
    // "[example.org]:2222".
    if (port == 0 || port == 22)
        return name;
    return "[" + name + "]:" + std::to_string(port);
}

bool SchluesselLesen(std::string_view base64, Hostschluessel& schluessel) {
    if (!Base64Lesen(base64, schluessel.Blob))
        return false;
    return !ArtAusBlob(schluessel.Blob, schluessel.Art).empty();
}

BekannteSchluessel SchluesselFuerHost(std::string_view text, std::string_view host,
                                      std::uint16_t port) {
    const std::string name = Hosteintragsname(host, port);
    BekannteSchluessel ergebnis;
    while (!text.empty()) {
        const std::size_t ende = std::min(text.find('\n'), text.size());
        std::string_view zeile = text.substr(0, ende);
        // Lines end at '\n', and a trailing '\r' is removed below so CRLF text reads the same.
        text.remove_prefix(std::min(ende + 1, text.size()));
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.remove_suffix(1);
        std::string_view feld = Feld(zeile);
        // Blank lines and lines whose first field begins with '#' are skipped.
        if (feld.empty() || feld.front() == '#')
            continue;
        bool widerrufen = false;
        if (feld.front() == '@') {
            // Certificate authorities sign host certificates, which we do not use.
            if (feld != "@revoked")
                continue;
            // After the marker the host field follows, shifting every later field one place.
            widerrufen = true;
            feld = Feld(zeile);
        }
        const std::string_view hosts = feld;
        const std::string_view art = Feld(zeile);
        const std::string_view daten = Feld(zeile);
        Hostschluessel s;
        // The type written on the line must agree with the type inside the decoded blob; fields
        // after the key are never read, so a trailing comment is ignored.
        if (art.empty() || !SchluesselLesen(daten, s) || s.Art != art)
            continue;
        // Revoked keys are collected without looking at the host field.
        if (widerrufen)
            ergebnis.Widerrufen.push_back(std::move(s));
        else if (HostfeldPasst(hosts, name))
            ergebnis.Gueltig.push_back(std::move(s));
    }
    return ergebnis;
}

std::string Fingerabdruck(std::string_view blob) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> hash{};
    SHA256(reinterpret_cast<const unsigned char*>(blob.data()), blob.size(), hash.data());
    std::string b64 =
        Base64(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size()));
    // A SHA-256 digest has 32 bytes, which encode to 44 characters ending in one '='; stripping it
    // leaves 43.
    while (!b64.empty() && b64.back() == '=')
        b64.pop_back();
    return "SHA256:" + b64;
}

Hosturteil HostschluesselBeurteilen(const std::vector<BekannteSchluessel>& listen,
                                    const Hostschluessel& gezeigt) {
    Hosturteil urteil;
    const Hostschluessel* erster = nullptr;
    // A revoked match in any list returns at once, even when an earlier list already found the key
    // valid.
    for (const BekannteSchluessel& l : listen) {
        for (const Hostschluessel& s : l.Widerrufen)
            if (s.Blob == gezeigt.Blob)
                return {Hostbefund::Widerrufen, {}};
        for (const Hostschluessel& s : l.Gueltig) {
            if (s.Blob == gezeigt.Blob)
                urteil.Befund = Hostbefund::Bekannt;
            // erster holds the first valid key of any type, used only when no key of the shown
            // type is recorded.
            if (!erster)
                erster = &s;
        }
    }
    // With no valid key recorded the default Unbekannt is returned; a match returns Bekannt
    // without a fingerprint.
    if (urteil.Befund == Hostbefund::Bekannt || !erster)
        return urteil;
    const Hostschluessel* vergleich = GleicheArt(listen, gezeigt.Art);
    // Geaendert carries the fingerprint of the first recorded key of the shown type, else of the
    // first recorded key.
    return {Hostbefund::Geaendert, Fingerabdruck((vergleich ? vergleich : erster)->Blob)};
}

std::string Hostzeile(std::string_view host, std::uint16_t port, const Hostschluessel& schluessel) {
    // The plain host name is written, never a hashed one, so the line reads back through the
    // pattern path of HostfeldPasst.
    return Hosteintragsname(host, port) + " " + schluessel.Art + " " + Base64(schluessel.Blob) +
           "\n";
}

} // namespace tf::publish::sftp

#pragma once
// Lists of known SSH hosts in the format of OpenSSH's known_hosts: reading the keys recorded
// for a host (plain and hashed host names, "[host]:port" for other ports than 22, patterns with
// '*', '?' and '!', revoked keys), deciding about the key a server shows, and the line that
// records a newly trusted host. Pure code on texts; SHA-1 and SHA-256 from libcrypto.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tf::publish::sftp {

// A public key as the SSH protocol carries it: the key blob, whose first field names the type.
struct Hostschluessel {
    std::string Art;  // e.g. "ssh-ed25519"
    std::string Blob; // the binary key blob
    bool operator==(const Hostschluessel&) const = default;
};

// The keys one list records for one host.
struct BekannteSchluessel {
    std::vector<Hostschluessel> Gueltig;
    std::vector<Hostschluessel> Widerrufen; // "@revoked" lines, whatever host they name
};

// The name under which a host is recorded: "host", or "[host]:port" when the port is not 22.
std::string Hosteintragsname(std::string_view host, std::uint16_t port);

// The keys that the list `text` records for `host` at `port`. Lines that cannot be read
// (broken base64, unknown markers, certificate authorities) are skipped.
BekannteSchluessel SchluesselFuerHost(std::string_view text, std::string_view host,
                                      std::uint16_t port);

// A key blob from its base64 text; false when the text or the blob is broken.
bool SchluesselLesen(std::string_view base64, Hostschluessel& schluessel);

// "SHA256:" and the base64 of the blob's SHA-256 without padding, as ssh-keygen -l shows it.
std::string Fingerabdruck(std::string_view blob);

enum class Hostbefund : std::uint8_t {
    Bekannt,    // the key is recorded for the host
    Unbekannt,  // nothing is recorded for the host
    Geaendert,  // other keys are recorded for the host
    Widerrufen, // the key is recorded as revoked
};

struct Hosturteil {
    Hostbefund Befund = Hostbefund::Unbekannt;
    std::string Bekannt; // Geaendert: the fingerprint on record (of the same type if there is one)
};

// The verdict about the key `gezeigt` given what the lists record for the host.
Hosturteil HostschluesselBeurteilen(const std::vector<BekannteSchluessel>& listen,
                                    const Hostschluessel& gezeigt);

// The line that records `schluessel` for the host, ending with '\n'.
std::string Hostzeile(std::string_view host, std::uint16_t port, const Hostschluessel& schluessel);

// Standard base64 with padding, and its reader (false on anything but base64).
std::string Base64(std::string_view bytes);
bool Base64Lesen(std::string_view text, std::string& bytes);

} // namespace tf::publish::sftp

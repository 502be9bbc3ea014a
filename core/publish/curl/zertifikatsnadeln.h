#pragma once
// Pinned TLS certificates: servers whose certificate the user confirmed by its SHA-256
// fingerprint, so that a self-signed certificate is trusted on later connections.
//
// The file is UTF-8 text, one pin per line: host, port and fingerprint separated by blanks,
//   127.0.0.1 990 SHA256:0aBc...
// Empty lines and lines starting with '#' are ignored; a host appears with each port once.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datei.h"
#include "core/base/ergebnis.h"

namespace tf::publish {

enum class Nadelfehler : std::uint8_t {
    Keiner,
    Datei, // the file exists but cannot be read
    Zeile, // a line is not host, port and fingerprint
};

struct Zertifikatsnadel {
    std::string Host; // lower case
    std::uint16_t Port = 0;
    std::string Fingerabdruck; // "SHA256:" + base64 without padding
    bool operator==(const Zertifikatsnadel&) const = default;
};

struct Nadelliste : Ergebnis<Nadelfehler> {
    using Ergebnis<Nadelfehler>::Ergebnis;
    Nadelliste() = default;
    std::vector<Zertifikatsnadel> Nadeln;
};

// True for "SHA256:" followed by the 43 base64 characters of 32 bytes.
bool IstFingerabdruck(std::string_view text);

Nadelliste NadelnLesen(std::string_view bytes);
std::string NadelnSchreiben(const std::vector<Zertifikatsnadel>& nadeln);

// The pins of a file; a missing file (or an empty path) is an empty list.
Nadelliste NadelnLaden(const std::filesystem::path& datei);

// The fingerprint pinned for host and port (host compared without case); empty when none.
std::string GepinnterFingerabdruck(const std::vector<Zertifikatsnadel>& nadeln, std::string_view host,
                                   std::uint16_t port);

// Records `nadel` in the file (replacing the pin of the same host and port), creating the
// file and its folder when needed. A file that cannot be read is not overwritten.
Ergebnis<Nadelfehler> NadelSpeichern(const std::filesystem::path& datei, Zertifikatsnadel nadel);

} // namespace tf::publish

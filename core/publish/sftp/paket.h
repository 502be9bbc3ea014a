#pragma once
// The file transfer protocol spoken inside an SSH channel (version 3): building the requests
// we send and reading the answers a server sends. Pure code on byte strings; the channel
// itself lives elsewhere.
//
// Every packet on the wire is a big-endian uint32 length, then that many bytes: a type byte,
// for all but INIT and VERSION a uint32 request id, then the type's fields.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/ergebnis.h"

namespace tf::publish::sftp {

enum class Typ : std::uint8_t {
    Init = 1,
    Version = 2,
    Open = 3,
    Close = 4,
    Read = 5,
    Write = 6,
    Lstat = 7,
    Fstat = 8,
    Setstat = 9,
    Fsetstat = 10,
    Opendir = 11,
    Readdir = 12,
    Remove = 13,
    Mkdir = 14,
    Rmdir = 15,
    Realpath = 16,
    Stat = 17,
    Rename = 18,
    Readlink = 19,
    Symlink = 20,
    Status = 101,
    Handle = 102,
    Data = 103,
    Name = 104,
    Attrs = 105,
    Extended = 200,
    ExtendedReply = 201,
};

// Status codes of a STATUS answer.
enum class Status : std::uint32_t {
    Ok = 0,
    Eof = 1,
    NoSuchFile = 2,
    PermissionDenied = 3,
    Failure = 4,
    BadMessage = 5,
    NoConnection = 6,
    ConnectionLost = 7,
    OpUnsupported = 8,
};

// Flags of OPEN.
inline constexpr std::uint32_t kOeffnenLesen = 0x01;
inline constexpr std::uint32_t kOeffnenSchreiben = 0x02;
inline constexpr std::uint32_t kOeffnenAnhaengen = 0x04;
inline constexpr std::uint32_t kOeffnenAnlegen = 0x08;
inline constexpr std::uint32_t kOeffnenKuerzen = 0x10;
inline constexpr std::uint32_t kOeffnenExklusiv = 0x20;

// The folder bit and the type mask of the permission field (as in POSIX st_mode).
inline constexpr std::uint32_t kArtMaske = 0170000;
inline constexpr std::uint32_t kArtOrdner = 0040000;
inline constexpr std::uint32_t kArtDatei = 0100000;

// The extension for a rename that replaces the target atomically.
inline constexpr std::string_view kPosixRename = "posix-rename@openssh.com";

// The protocol version we speak.
inline constexpr std::uint32_t kVersion = 3;

// The largest packet we accept from a server; a longer length is a protocol fault.
inline constexpr std::uint32_t kHoechstePaketlaenge = 1024 * 1024;

// File attributes; each field is present only when the server sent it.
struct Attribute {
    std::optional<std::uint64_t> Groesse;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> UidGid;
    std::optional<std::uint32_t> Rechte;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> AtimeMtime;
    std::vector<std::pair<std::string, std::string>> Erweitert;

    bool IstOrdner() const { return Rechte && (*Rechte & kArtMaske) == kArtOrdner; }
    bool operator==(const Attribute&) const = default;
};

// One entry of a NAME answer.
struct Namenseintrag {
    std::string Name;
    std::string Langname;
    Attribute Attr;
    bool operator==(const Namenseintrag&) const = default;
};

// One answer of the server, read from its packet. Which fields hold something follows `Art`.
struct Antwort {
    Typ Art = Typ::Status;
    std::uint32_t Id = 0; // the request id; 0 for VERSION
    // VERSION
    std::uint32_t Version = 0;
    std::vector<std::pair<std::string, std::string>> Erweiterungen;
    // STATUS
    std::uint32_t Code = 0;
    std::string Meldung;
    std::string Sprache;
    // HANDLE, DATA, and the payload of EXTENDED_REPLY
    std::string Bytes;
    // NAME
    std::vector<Namenseintrag> Namen;
    // ATTRS
    Attribute Attr;

    bool operator==(const Antwort&) const = default;
};

enum class Paketfehler : std::uint8_t {
    Keiner,
    ZuKurz,     // a field runs past the end of the packet
    ZuLang,     // bytes left after the last field, or a length above the limit
    Unbekannt,  // a packet type that a server does not send
};

struct Antwortergebnis : Ergebnis<Paketfehler> {
    using Ergebnis<Paketfehler>::Ergebnis;
    Antwortergebnis() = default;
    Antwortergebnis(Ergebnis<Paketfehler> e) : Ergebnis<Paketfehler>(std::move(e)) {}
    Antwort Wert;
};

// Reads big-endian fields from a packet, front to back. After the first field that runs past
// the end every further read fails too and `Gut()` stays false.
class Leser {
  public:
    explicit Leser(std::string_view bytes) : rest_(bytes), anfang_(bytes.size()) {}
    bool U8(std::uint8_t& v);
    bool U32(std::uint32_t& v);
    bool U64(std::uint64_t& v);
    bool Text(std::string& s);
    bool Attr(Attribute& a);
    bool Gut() const { return gut_; }
    bool Leer() const { return rest_.empty(); }
    std::size_t Position() const { return anfang_ - rest_.size(); }
    std::string_view Rest() const { return rest_; }

  private:
    bool Nehmen(std::size_t n, std::string_view& teil);
    std::string_view rest_;
    std::size_t anfang_;
    bool gut_ = true;
};

// Reads one server packet without its length prefix (type byte first).
Antwortergebnis AntwortLesen(std::string_view paket);

// How many bytes of `puffer` the first whole packet takes, length prefix included: 0 while
// it is incomplete; nothing when its length exceeds kHoechstePaketlaenge or is zero.
std::optional<std::size_t> PaketlaengeImPuffer(std::string_view puffer);

// Builds one packet: the type, the id (not for INIT and VERSION), then the fields in order.
class Paket {
  public:
    explicit Paket(Typ art);
    Paket(Typ art, std::uint32_t id);
    Paket& U8(std::uint8_t v);
    Paket& U32(std::uint32_t v);
    Paket& U64(std::uint64_t v);
    Paket& Text(std::string_view s); // uint32 length and the bytes
    Paket& Attr(const Attribute& a);
    Paket& Roh(std::string_view bytes); // bytes as they are, without a length
    // The packet with its length prefix.
    std::string Fertig(); // leaves the builder empty

  private:
    std::string bytes_;
};

// The requests we send.
std::string InitPaket();
std::string OpenPaket(std::uint32_t id, std::string_view pfad, std::uint32_t flags,
                      const Attribute& attr);
std::string ClosePaket(std::uint32_t id, std::string_view handle);
std::string WritePaket(std::uint32_t id, std::string_view handle, std::uint64_t offset,
                       std::string_view daten);
std::string OpendirPaket(std::uint32_t id, std::string_view pfad);
std::string ReaddirPaket(std::uint32_t id, std::string_view handle);
std::string RemovePaket(std::uint32_t id, std::string_view pfad);
std::string MkdirPaket(std::uint32_t id, std::string_view pfad, const Attribute& attr);
std::string StatPaket(std::uint32_t id, std::string_view pfad);
std::string RenamePaket(std::uint32_t id, std::string_view alt, std::string_view neu);
std::string PosixRenamePaket(std::uint32_t id, std::string_view alt, std::string_view neu);

// The answers a server sends; used by tests and the fuzz round trip.
std::string VersionPaket(std::uint32_t version,
                         const std::vector<std::pair<std::string, std::string>>& erweiterungen);
std::string StatusPaket(std::uint32_t id, std::uint32_t code, std::string_view meldung,
                        std::string_view sprache = "");
std::string HandlePaket(std::uint32_t id, std::string_view handle);
std::string NamePaket(std::uint32_t id, const std::vector<Namenseintrag>& namen);
std::string AttrsPaket(std::uint32_t id, const Attribute& attr);
// Any answer as read by AntwortLesen, back to its packet (length prefix included).
std::string AntwortSchreiben(const Antwort& a);

} // namespace tf::publish::sftp

/*
 * Encodes and decodes the packets of the file transfer protocol, version 3, as byte strings. Leser
 * walks a received packet front to back and stays failed after the first field that does not fit;
 * AntwortLesen uses it to fill an Antwort according to the type byte and reports truncated,
 * overlong or unknown packets with a byte offset. Paket appends big-endian fields after a
 * four-byte placeholder that Fertig overwrites with the length, and the *Paket functions chain it
 * for each request and answer. PaketlaengeImPuffer frames packets in a receive buffer before
 * AntwortLesen sees them, and AntwortSchreiben turns a read answer back into bytes.
 */
#include "core/publish/sftp/paket.h"

namespace tf::publish::sftp {
namespace {

// Attribute flags of version 3.
constexpr std::uint32_t kAttrGroesse = 0x00000001;
constexpr std::uint32_t kAttrUidGid = 0x00000002;
constexpr std::uint32_t kAttrRechte = 0x00000004;
constexpr std::uint32_t kAttrZeiten = 0x00000008;
// The attribute fields follow on the wire in the order of these bits, and both Leser::Attr and
// Paket::Attr keep that order; the top bit announces a count of string pairs after all other
// fields.
constexpr std::uint32_t kAttrErweitert = 0x80000000;

Antwortergebnis Fehler(Paketfehler f, std::size_t offset, std::string text) {
    return Ergebnis<Paketfehler>{f, offset, std::move(text)};
}

// A failed take consumes nothing, so the offset is where the short field began, or for a text just
// after the length prefix that promised too much.
Antwortergebnis Abgeschnitten(const Leser& l) {
    return Fehler(Paketfehler::ZuKurz, l.Position(),
                  "Die Antwort des Servers ist unvollständig (Byte " +
                      std::to_string(l.Position()) + ").");
}

// Appends to paare; on failure the pairs read so far stay in it.
bool TextPaare(Leser& l, std::vector<std::pair<std::string, std::string>>& paare,
               std::uint32_t anzahl) {
    for (std::uint32_t i = 0; i < anzahl; ++i) {
        std::pair<std::string, std::string> p;
        if (!l.Text(p.first) || !l.Text(p.second))
            return false;
        paare.push_back(std::move(p));
    }
    return true;
}

} // namespace

bool Leser::Nehmen(std::size_t n, std::string_view& teil) {
    // Assigning false makes the failure sticky, so after one short field every later read fails
    // too; checking the remaining size first means a huge length prefix never leads to a copy.
    if (!gut_ || rest_.size() < n)
        return gut_ = false;
    teil = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return true;
}

bool Leser::U8(std::uint8_t& v) {
    std::string_view t;
    if (!Nehmen(1, t))
        return false;
    v = static_cast<std::uint8_t>(t[0]);
    return true;
}

bool Leser::U32(std::uint32_t& v) {
    std::string_view t;
    if (!Nehmen(4, t))
        return false;
    v = 0;
    // Big-endian: the bytes 00 00 01 02 give 258.
    for (const char c : t)
        v = (v << 8) | static_cast<std::uint8_t>(c);
    return true;
}

bool Leser::U64(std::uint64_t& v) {
    std::uint32_t hoch = 0, tief = 0;
    if (!U32(hoch) || !U32(tief))
        return false;
    // The high word comes first on the wire.
    v = (std::uint64_t{hoch} << 32) | tief;
    return true;
}

bool Leser::Text(std::string& s) {
    std::uint32_t n = 0;
    std::string_view t;
    // Nehmen checks the length against what is left of the packet, so a text can never reach past
    // its end.
    if (!U32(n) || !Nehmen(n, t))
        return false;
    s.assign(t);
    return true;
}

bool Leser::Attr(Attribute& a) {
    std::uint32_t flags = 0;
    if (!U32(flags))
        return false;
    // Reset first so fields absent from the flags stay empty and nothing of the previous value
    // survives.
    a = Attribute{};
    if (flags & kAttrGroesse) {
        std::uint64_t g = 0;
        if (!U64(g))
            return false;
        a.Groesse = g;
    }
    if (flags & kAttrUidGid) {
        std::uint32_t u = 0, g = 0;
        if (!U32(u) || !U32(g))
            return false;
        a.UidGid = std::make_pair(u, g);
    }
    if (flags & kAttrRechte) {
        std::uint32_t r = 0;
        if (!U32(r))
            return false;
        a.Rechte = r;
    }
    if (flags & kAttrZeiten) {
        std::uint32_t at = 0, mt = 0;
        if (!U32(at) || !U32(mt))
            return false;
        a.AtimeMtime = std::make_pair(at, mt);
    }
    if (flags & kAttrErweitert) {
        std::uint32_t n = 0;
        if (!U32(n) || !TextPaare(*this, a.Erweitert, n))
            return false;
    }
    return true;
}

Antwortergebnis AntwortLesen(std::string_view paket) {
    Leser l(paket);
    Antwortergebnis e;
    Antwort& a = e.Wert;
    std::uint8_t art = 0;
    // An empty packet has no type byte and counts as truncated.
    if (!l.U8(art))
        return Abgeschnitten(l);
    // The byte is cast without a range check; values that are not an answer type reach the default
    // branch.
    a.Art = static_cast<Typ>(art);
    switch (a.Art) {
    // VERSION carries no request id, so Id stays 0.
    case Typ::Version:
        if (!l.U32(a.Version))
            return Abgeschnitten(l);
        // Extension pairs fill the rest of the packet.
        while (!l.Leer()) {
            std::pair<std::string, std::string> p;
            if (!l.Text(p.first) || !l.Text(p.second))
                return Abgeschnitten(l);
            a.Erweiterungen.push_back(std::move(p));
        }
        return e;
    case Typ::Status:
        if (!l.U32(a.Id) || !l.U32(a.Code))
            return Abgeschnitten(l);
        // Servers of the oldest kind end the packet after the code.
        if (!l.Leer() && (!l.Text(a.Meldung) || !l.Text(a.Sprache)))
            return Abgeschnitten(l);
        break;
    case Typ::Handle:
    case Typ::Data:
        // HANDLE and DATA share one layout: the id and one string.
        if (!l.U32(a.Id) || !l.Text(a.Bytes))
            return Abgeschnitten(l);
        break;
    case Typ::Name: {
        std::uint32_t n = 0;
        if (!l.U32(a.Id) || !l.U32(n))
            return Abgeschnitten(l);
        // n is taken as sent; an entry that runs past the end stops the loop with ZuKurz.
        for (std::uint32_t i = 0; i < n; ++i) {
            Namenseintrag eintrag;
            if (!l.Text(eintrag.Name) || !l.Text(eintrag.Langname) || !l.Attr(eintrag.Attr))
                return Abgeschnitten(l);
            a.Namen.push_back(std::move(eintrag));
        }
        break;
    }
    case Typ::Attrs:
        if (!l.U32(a.Id) || !l.Attr(a.Attr))
            return Abgeschnitten(l);
        break;
    case Typ::ExtendedReply:
        if (!l.U32(a.Id))
            return Abgeschnitten(l);
        // The payload layout depends on the extension, so everything after the id is kept raw and
        // the trailing-byte check is skipped.
        a.Bytes.assign(l.Rest());
        return e;
    // Request types such as INIT or OPEN land here as well.
    default:
        return Fehler(Paketfehler::Unbekannt, 0,
                      "Der Server sendet ein Paket unbekannter Art (" + std::to_string(art) +
                          ").");
    }
    // Every other answer must use the packet exactly; leftover bytes give ZuLang at the offset
    // where they begin.
    if (!l.Leer())
        return Fehler(Paketfehler::ZuLang, l.Position(),
                      "Die Antwort des Servers ist länger als erwartet (Byte " +
                          std::to_string(l.Position()) + ").");
    return e;
}

// Example: a buffer starting 00 00 00 0A followed by eight bytes gives 0; with ten or more it
// gives 14. Fewer than four bytes give 0 too.
std::optional<std::size_t> PaketlaengeImPuffer(std::string_view puffer) {
    Leser l(puffer);
    std::uint32_t n = 0;
    if (!l.U32(n))
        return std::size_t{0};
    // A zero length cannot hold a type byte; both it and an oversized length are rejected as soon
    // as the prefix is in the buffer, however little of the body has arrived.
    if (n == 0 || n > kHoechstePaketlaenge)
        return std::nullopt;
    // size() - 4 cannot wrap because the successful U32 proved at least four bytes.
    return puffer.size() - 4 >= n ? std::size_t{n} + 4 : std::size_t{0};
}

// The first four bytes are a placeholder for the length, which Fertig fills in.
Paket::Paket(Typ art) { U32(0).U8(static_cast<std::uint8_t>(art)); }

Paket::Paket(Typ art, std::uint32_t id) : Paket(art) { U32(id); }

Paket& Paket::U8(std::uint8_t v) {
    bytes_ += static_cast<char>(v);
    return *this;
}

Paket& Paket::U32(std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        bytes_ += static_cast<char>((v >> s) & 0xff);
    return *this;
}

Paket& Paket::U64(std::uint64_t v) {
    return U32(static_cast<std::uint32_t>(v >> 32)).U32(static_cast<std::uint32_t>(v));
}

Paket& Paket::Text(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes_ += s;
    return *this;
}

// The flags follow from which optionals are set, so Leser::Attr reads back the same fields; an
// empty Erweitert leaves out the extended bit and its count.
Paket& Paket::Attr(const Attribute& a) {
    std::uint32_t flags = 0;
    if (a.Groesse)
        flags |= kAttrGroesse;
    if (a.UidGid)
        flags |= kAttrUidGid;
    if (a.Rechte)
        flags |= kAttrRechte;
    if (a.AtimeMtime)
        flags |= kAttrZeiten;
    if (!a.Erweitert.empty())
        flags |= kAttrErweitert;
    U32(flags);
    if (a.Groesse)
        U64(*a.Groesse);
    if (a.UidGid)
        U32(a.UidGid->first).U32(a.UidGid->second);
    if (a.Rechte)
        U32(*a.Rechte);
    if (a.AtimeMtime)
        U32(a.AtimeMtime->first).U32(a.AtimeMtime->second);
    if (!a.Erweitert.empty()) {
        U32(static_cast<std::uint32_t>(a.Erweitert.size()));
        for (const auto& [typ, daten] : a.Erweitert)
            Text(typ).Text(daten);
    }
    return *this;
}

Paket& Paket::Roh(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

std::string Paket::Fertig() {
    // Example: Paket(Typ::Close, 7).Text("h") holds 4 + 1 + 4 + 4 + 1 = 14 bytes, so n is 10 and
    // the prefix becomes 00 00 00 0A.
    const auto n = static_cast<std::uint32_t>(bytes_.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes_[i] = static_cast<char>((n >> (24 - 8 * i)) & 0xff);
    return std::move(bytes_);
}

// INIT carries the version where other requests carry an id.
std::string InitPaket() { return Paket(Typ::Init).U32(kVersion).Fertig(); }

std::string OpenPaket(std::uint32_t id, std::string_view pfad, std::uint32_t flags,
                      const Attribute& attr) {
    return Paket(Typ::Open, id).Text(pfad).U32(flags).Attr(attr).Fertig();
}

std::string ClosePaket(std::uint32_t id, std::string_view handle) {
    return Paket(Typ::Close, id).Text(handle).Fertig();
}

std::string WritePaket(std::uint32_t id, std::string_view handle, std::uint64_t offset,
                       std::string_view daten) {
    return Paket(Typ::Write, id).Text(handle).U64(offset).Text(daten).Fertig();
}

std::string OpendirPaket(std::uint32_t id, std::string_view pfad) {
    return Paket(Typ::Opendir, id).Text(pfad).Fertig();
}

std::string ReaddirPaket(std::uint32_t id, std::string_view handle) {
    return Paket(Typ::Readdir, id).Text(handle).Fertig();
}

std::string RemovePaket(std::uint32_t id, std::string_view pfad) {
    return Paket(Typ::Remove, id).Text(pfad).Fertig();
}

std::string MkdirPaket(std::uint32_t id, std::string_view pfad, const Attribute& attr) {
    return Paket(Typ::Mkdir, id).Text(pfad).Attr(attr).Fertig();
}

std::string StatPaket(std::uint32_t id, std::string_view pfad) {
    return Paket(Typ::Stat, id).Text(pfad).Fertig();
}

std::string RenamePaket(std::uint32_t id, std::string_view alt, std::string_view neu) {
    return Paket(Typ::Rename, id).Text(alt).Text(neu).Fertig();
}

std::string PosixRenamePaket(std::uint32_t id, std::string_view alt, std::string_view neu) {
    // The extension name is the first string after the id, followed by both paths.
    return Paket(Typ::Extended, id).Text(kPosixRename).Text(alt).Text(neu).Fertig();
}

std::string VersionPaket(std::uint32_t version,
                         const std::vector<std::pair<std::string, std::string>>& erweiterungen) {
    Paket p(Typ::Version);
    p.U32(version);
    for (const auto& [name, daten] : erweiterungen)
        p.Text(name).Text(daten);
    return p.Fertig();
}

std::string StatusPaket(std::uint32_t id, std::uint32_t code, std::string_view meldung,
                        std::string_view sprache) {
    return Paket(Typ::Status, id).U32(code).Text(meldung).Text(sprache).Fertig();
}

std::string HandlePaket(std::uint32_t id, std::string_view handle) {
    return Paket(Typ::Handle, id).Text(handle).Fertig();
}

std::string NamePaket(std::uint32_t id, const std::vector<Namenseintrag>& namen) {
    Paket p(Typ::Name, id);
    p.U32(static_cast<std::uint32_t>(namen.size()));
    for (const Namenseintrag& n : namen)
        p.Text(n.Name).Text(n.Langname).Attr(n.Attr);
    return p.Fertig();
}

std::string AttrsPaket(std::uint32_t id, const Attribute& attr) {
    return Paket(Typ::Attrs, id).Attr(attr).Fertig();
}

// Writes back exactly the answer types that AntwortLesen accepts.
std::string AntwortSchreiben(const Antwort& a) {
    switch (a.Art) {
    case Typ::Version:
        return VersionPaket(a.Version, a.Erweiterungen);
    case Typ::Status:
        // A STATUS read in the short form without message is written with two empty strings, so
        // its bytes differ although the Antwort read back compares equal.
        return StatusPaket(a.Id, a.Code, a.Meldung, a.Sprache);
    case Typ::Handle:
    case Typ::Data:
        return Paket(a.Art, a.Id).Text(a.Bytes).Fertig();
    case Typ::Name:
        return NamePaket(a.Id, a.Namen);
    case Typ::Attrs:
        return AttrsPaket(a.Id, a.Attr);
    case Typ::ExtendedReply:
        // EXTENDED_REPLY was read raw, so its payload is written with Roh and gets no length
        // prefix of its own.
        return Paket(a.Art, a.Id).Roh(a.Bytes).Fertig();
    default:
        // Types that AntwortLesen rejects produce an empty string rather than a packet.
        return {};
    }
}

} // namespace tf::publish::sftp

/*
 * Simulates an SFTP server in memory for client tests. Senden gathers the client's bytes, cuts out
 * each complete length-prefixed packet and answers it at once through Bearbeiten into an output
 * buffer, which the next Empfangen hands back whole. Files, folders and times live in public maps,
 * and open handles live in handles_, sharing one counter for their names. Counters record how the
 * client behaved, and Optionen switch on refusals, a full disk, a missing posix rename, silence, a
 * broken connection or endless folder listings.
 */
#include "attrappe.h"

#include <algorithm>
#include <thread>

namespace tf::test {

using namespace publish::sftp;
using publish::Uebertragungsergebnis;
using publish::Uebertragungsfehler;

Attrappe::Attrappe(Optionen o) : optionen_(std::move(o)) {}

// Gives the parent as stored in Ordner: "a/b/c" gives "a/b", and a name without '/' gives the
// login folder ".".
std::string Attrappe::Eltern(const std::string& pfad) {
    const std::size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? "." : pfad.substr(0, strich);
}

// Only the path itself and its direct parent are compared, so locking "a" refuses "a/x" but not
// "a/b/x".
bool Attrappe::Gesperrt(const std::string& pfad) const {
    return optionen_.NurLesen || optionen_.Gesperrt.count(pfad) ||
           optionen_.Gesperrt.count(Eltern(pfad));
}

// When no text is given, codes 0 to 5 take their standard wording from the table, for example code
// 3 gets "Permission denied".
std::string Attrappe::Status(std::uint32_t id, publish::sftp::Status s, std::string_view text) {
    static const char* const kTexte[] = {"Success",           "End of file", "No such file",
                                         "Permission denied", "Failure",     "Bad message"};
    const auto code = static_cast<std::uint32_t>(s);
    return StatusPaket(id, code, text.empty() && code < 6 ? kTexte[code] : text);
}

// The packet length includes the 4-byte length field, which is cut off before the packet is
// handled. With AbbruchNachAnfragen = 3, the fourth packet marks the connection lost and goes
// unanswered; later calls then fail. StummNachAnfragen still counts requests but drops their
// answers.
Uebertragungsergebnis Attrappe::Senden(std::string_view bytes) {
    if (verloren_)
        return {Uebertragungsfehler::Unterbrochen, 0, "verloren"};
    eingang_ += bytes;
    while (true) {
        const std::optional<std::size_t> n = PaketlaengeImPuffer(eingang_);
        if (!n || *n == 0)
            break;
        const std::string paket = eingang_.substr(4, *n - 4);
        eingang_.erase(0, *n);
        ++Anfragen;
        if (optionen_.AbbruchNachAnfragen && Anfragen > optionen_.AbbruchNachAnfragen) {
            verloren_ = true;
            break;
        }
        if (optionen_.StummNachAnfragen && Anfragen > optionen_.StummNachAnfragen)
            continue;
        ausgang_ += Bearbeiten(paket);
    }
    return {};
}

Uebertragungsergebnis Attrappe::Empfangen(std::string& puffer, std::chrono::milliseconds frist) {
    // With nothing to hand out, the full deadline is slept to imitate a wait; only a lost
    // connection reports an error.
    if (ausgang_.empty()) {
        if (verloren_)
            return {Uebertragungsfehler::Unterbrochen, 0, "Die Verbindung ist abgebrochen."};
        std::this_thread::sleep_for(frist);
        return {};
    }
    // Everything written since the last delivery was still unanswered as far as the client knew,
    // so the peak is recorded before the count is reset.
    HoechstUnbestaetigt = std::max(HoechstUnbestaetigt, unbestaetigt_);
    unbestaetigt_ = 0;
    puffer += ausgang_;
    ausgang_.clear();
    return {};
}

std::string Attrappe::Bearbeiten(std::string_view paket) {
    Leser l(paket);
    std::uint8_t art = 0;
    l.U8(art);
    const Typ typ = static_cast<Typ>(art);
    ++Arten[typ];
    // INIT has no request id, so it is answered before the id is read; the reply offers version 3
    // and the extensions.
    if (typ == Typ::Init) {
        std::vector<std::pair<std::string, std::string>> erweiterungen;
        if (optionen_.PosixRename)
            erweiterungen.emplace_back(std::string(kPosixRename), "1");
        erweiterungen.emplace_back("statvfs@openssh.com", "2");
        return VersionPaket(3, erweiterungen);
    }
    std::uint32_t id = 0;
    l.U32(id);
    std::string pfad, zweiter;
    switch (typ) {
    case Typ::Open: {
        std::uint32_t flags = 0;
        Attribute a;
        l.Text(pfad);
        l.U32(flags);
        l.Attr(a);
        if (Gesperrt(pfad))
            return Status(id, Status::PermissionDenied);
        if (!Ordner.count(Eltern(pfad)))
            return Status(id, Status::NoSuchFile);
        // Truncation or a new path starts empty; otherwise the old content stays, and writes
        // overlay it.
        if ((flags & kOeffnenKuerzen) || !Dateien.count(pfad))
            Dateien[pfad].clear();
        const std::string h = "h" + std::to_string(naechsterHandle_++);
        handles_[h] = Handle{pfad, false, {}, 0};
        // Only file handles count, so open folder listings do not raise the peak.
        HoechstOffeneDateien = std::max(
            HoechstOffeneDateien, static_cast<std::size_t>(std::count_if(
                                      handles_.begin(), handles_.end(),
                                      [](const auto& e) { return !e.second.Ordner; })));
        return HandlePaket(id, h);
    }
    case Typ::Write: {
        std::string h, daten;
        std::uint64_t offset = 0;
        l.Text(h);
        l.U64(offset);
        l.Text(daten);
        // Counted before the handle check, so even refused writes add to the unanswered bytes.
        unbestaetigt_ += daten.size();
        const auto it = handles_.find(h);
        if (it == handles_.end())
            return Status(id, Status::Failure, "bad handle");
        if (!optionen_.VollAb.empty() && it->second.Pfad.rfind(optionen_.VollAb, 0) == 0)
            return Status(id, Status::Failure, "No space left on device");
        std::string& inhalt = Dateien[it->second.Pfad];
        // Writing past the end fills the gap with zero bytes: 3 bytes at offset 10 of a 4-byte
        // file give 13 bytes, with bytes 4 to 9 zero.
        if (inhalt.size() < offset + daten.size())
            inhalt.resize(offset + daten.size());
        inhalt.replace(offset, daten.size(), daten);
        return Status(id, Status::Ok);
    }
    case Typ::Close: {
        std::string h;
        l.Text(h);
        return Status(id, handles_.erase(h) ? Status::Ok : Status::Failure);
    }
    case Typ::Opendir: {
        l.Text(pfad);
        if (!Ordner.count(pfad))
            return Status(id, Status::NoSuchFile);
        Handle h{pfad, true, {".", ".."}, 0};
        // Only direct children are listed: for "a" the prefix is "a/", so "a/x" is listed and
        // "a/b/y" is not; for "." every name without a '/' counts.
        const std::string vorn = pfad == "." ? "" : pfad + "/";
        for (const auto& [name, inhalt] : Dateien)
            if (name.rfind(vorn, 0) == 0 && name.find('/', vorn.size()) == std::string::npos)
                h.Eintraege.push_back(name);
        for (const std::string& name : Ordner)
            if (name != "." && name.rfind(vorn, 0) == 0 && name != pfad &&
                name.find('/', vorn.size()) == std::string::npos)
                h.Eintraege.push_back(name);
        const std::string kennung = "d" + std::to_string(naechsterHandle_++);
        handles_[kennung] = std::move(h);
        return HandlePaket(id, kennung);
    }
    case Typ::Readdir: {
        std::string kennung;
        l.Text(kennung);
        Handle& h = handles_.at(kennung);
        // Every mode other than Ehrlich answers before the end-of-folder check, so the listing
        // never ends.
        if (optionen_.Readdir != Verzeichnis::Ehrlich)
            return Endlos(id);
        if (h.Gelesen >= h.Eintraege.size())
            return Status(id, Status::Eof);
        std::vector<Namenseintrag> namen;
        // Gelesen is kept in the handle, so each READDIR continues where the last one stopped,
        // with at most EintraegeJeReaddir names per answer.
        for (; h.Gelesen < h.Eintraege.size() && namen.size() < optionen_.EintraegeJeReaddir;
             ++h.Gelesen) {
            const std::string& voll = h.Eintraege[h.Gelesen];
            Namenseintrag n;
            n.Name = voll.substr(voll.rfind('/') == std::string::npos ? 0 : voll.rfind('/') + 1);
            n.Langname = "-rw-r--r-- 1 u g 0 Jan 1 00:00 " + n.Name;
            if (Ordner.count(voll) || voll == "." || voll == "..") {
                n.Attr.Rechte = kArtOrdner | 0755;
            } else {
                n.Attr.Rechte = kArtDatei | 0644;
                n.Attr.Groesse = Dateien.at(voll).size();
            }
            if (optionen_.MitZeiten)
                n.Attr.AtimeMtime = std::make_pair(1u, Zeiten.count(voll) ? Zeiten.at(voll) : 2u);
            namen.push_back(std::move(n));
        }
        return NamePaket(id, namen);
    }
    case Typ::Remove:
        l.Text(pfad);
        if (Gesperrt(pfad))
            return Status(id, Status::PermissionDenied);
        // Only files are removed; a folder is not in Dateien and gets NoSuchFile.
        return Status(id, Dateien.erase(pfad) ? Status::Ok : Status::NoSuchFile);
    case Typ::Mkdir:
        l.Text(pfad);
        if (Gesperrt(pfad))
            return Status(id, Status::PermissionDenied);
        // An existing file or folder at the path fails before the parent is checked.
        if (Ordner.count(pfad) || Dateien.count(pfad))
            return Status(id, Status::Failure);
        if (!Ordner.count(Eltern(pfad)))
            return Status(id, Status::NoSuchFile);
        Ordner.insert(pfad);
        return Status(id, Status::Ok);
    case Typ::Stat: {
        l.Text(pfad);
        Attribute a;
        if (Ordner.count(pfad)) {
            a.Rechte = kArtOrdner | 0755;
        } else if (Dateien.count(pfad)) {
            a.Rechte = kArtDatei | 0644;
            a.Groesse = Dateien.at(pfad).size();
        } else {
            return Status(id, Status::NoSuchFile);
        }
        return AttrsPaket(id, a);
    }
    case Typ::Rename:
    case Typ::Extended: {
        bool posix = false;
        if (typ == Typ::Extended) {
            std::string name;
            l.Text(name);
            if (name != kPosixRename || !optionen_.PosixRename)
                return Status(id, Status::OpUnsupported);
            posix = true;
        }
        l.Text(pfad);
        l.Text(zweiter);
        // Recorded before any check, so refused renames are counted too.
        Umbenennungen.push_back(posix ? "posix" : "plain");
        if (Gesperrt(zweiter))
            return Status(id, Status::PermissionDenied);
        if (!Dateien.count(pfad))
            return Status(id, Status::NoSuchFile);
        // A plain rename refuses an existing destination; the posix variant replaces it.
        if (!posix && Dateien.count(zweiter))
            return Status(id, Status::Failure);
        Dateien[zweiter] = std::move(Dateien[pfad]);
        Dateien.erase(pfad);
        return Status(id, Status::Ok);
    }
    default:
        return Status(id, Status::OpUnsupported);
    }
}

std::string Attrappe::Endlos(std::uint32_t id) {
    std::vector<Namenseintrag> namen;
    Namenseintrag n;
    n.Attr.Rechte = kArtDatei | 0644;
    n.Attr.Groesse = 1;
    switch (optionen_.Readdir) {
    case Verzeichnis::EndlosPunkt:
        n.Name = ".";
        namen.assign(optionen_.EintraegeJeReaddir, n);
        break;
    case Verzeichnis::RiesenNamen:
        n.Name.assign(1'000'000, 'x');
        namen.push_back(n);
        break;
    case Verzeichnis::EndlosEintraege:
        for (std::size_t i = 0; i < optionen_.EintraegeJeReaddir; ++i) {
            // Names come from the handle counter, so no name repeats across answers.
            n.Name = "e" + std::to_string(naechsterHandle_++);
            namen.push_back(n);
        }
        break;
    case Verzeichnis::EndlosLeer:
    // EndlosLeer and Ehrlich both send an answer with no names.
    case Verzeichnis::Ehrlich:
        break;
    }
    return NamePaket(id, namen);
}

} // namespace tf::test

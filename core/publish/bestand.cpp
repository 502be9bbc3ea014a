/*
 * Collects the local files of a publish run together with their SHA-256 hashes. AusgabeErkunden
 * lists the year folders of each edition in the data folder. BestandErmitteln checks the requested
 * years against them and gathers heute.html and each chosen edition's year folders in a fixed
 * order. It also lists the remote folders, parents first, and fills in size, modification time and
 * hash for each file. With a Stand from an earlier run, an unchanged file keeps its recorded hash
 * instead of being read again, and any unreadable folder or file ends the whole collection with a
 * Lokal error.
 */
#include "core/publish/bestand.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "core/generator/modern/jahrgang.h"
#include "core/publish/stand.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

// A four-digit folder name as a year.
std::optional<int> Jahrgangsname(const std::string& name) {
    // Exactly four ASCII digits: "2026" gives 2026, while "202a" or "20265" give nothing.
    if (name.size() != 4 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(name);
}

std::vector<int> Jahrgangsordner(const fs::path& ordner) {
    std::vector<int> jahre;
    std::error_code ec;
    // An error while iterating ends the listing quietly with the years found so far, and a missing
    // folder gives an empty list. The result is sorted because BestandErmitteln uses binary_search
    // on it.
    for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_directory(ec2))
            continue;
        if (const auto j = Jahrgangsname(it->path().filename().string()))
            jahre.push_back(*j);
    }
    std::sort(jahre.begin(), jahre.end());
    return jahre;
}

// The plain files of one folder whose names do not start with ".", sorted by name.
Uebertragungsergebnis OrdnerEinlesen(const fs::path& ordner, const std::string& fern,
                                     std::vector<LokaleDatei>& dateien) {
    // New entries are collected apart and appended only after the whole folder was read, so on an
    // error dateien is left unchanged; names starting with "." and anything that is not a regular
    // file are skipped.
    std::vector<LokaleDatei> neu;
    std::error_code ec;
    for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ec2;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(ec2))
            continue;
        LokaleDatei d;
        d.Ordner = fern;
        d.Name = name;
        d.Quelle = it->path();
        neu.push_back(std::move(d));
    }
    if (ec)
        return {Uebertragungsfehler::Lokal, 0,
                "Der Ordner kann nicht gelesen werden: " + ordner.string()};
    std::sort(neu.begin(), neu.end(),
              [](const LokaleDatei& a, const LokaleDatei& b) { return a.Name < b.Name; });
    for (LokaleDatei& d : neu)
        dateien.push_back(std::move(d));
    return {};
}

} // namespace

std::string LokaleDatei::Pfad() const {
    return FernerPfad(Ordner, Name);
}

// ("modern/2026", "a.html") gives "modern/2026/a.html"; an empty folder gives just the name, as
// for heute.html at the top.
std::string FernerPfad(std::string_view ordner, std::string_view name) {
    std::string s(ordner);
    if (!s.empty())
        s += '/';
    s += name;
    return s;
}

Ausgabeinhalt AusgabeErkunden(const fs::path& datenordner) {
    Ausgabeinhalt a;
    // An edition's year folder is Ausgabeordner(edition, year): the folder above the year is
    // where its years are looked for.
    for (const Ausgabe art : kAusgaben) {
        // Only the parent of the edition's folder is kept, so the year passed here does not reach
        // the result.
        const fs::path eltern = fs::path(Ausgabeordner(art, 2000)).parent_path();
        a.JahreJeAusgabe[static_cast<std::size_t>(art)] = Jahrgangsordner(datenordner / eltern);
    }
    // The years that can be chosen at all are those of the classic edition.
    a.Jahre = a.JahreVon(Ausgabe::Klassisch);
    std::error_code ec;
    a.Heute = fs::is_regular_file(datenordner / std::string(kHeuteSeite), ec);
    return a;
}

namespace {

std::string Hex(const unsigned char* wert, unsigned int laenge) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < laenge; ++i) {
        // High nibble first, in lowercase: byte 0xa3 gives "a3", so a 32-byte SHA-256 gives 64
        // characters.
        hex += kHex[wert[i] >> 4];
        hex += kHex[wert[i] & 0xF];
    }
    return hex;
}

} // namespace

std::string Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> wert{};
    unsigned int laenge = 0;
    EVP_Digest(bytes.data(), bytes.size(), wert.data(), &laenge, EVP_sha256(), nullptr);
    return Hex(wert.data(), laenge);
}

std::optional<std::string> DateiSha256(const fs::path& datei) {
    // Reads the file in 64 KiB pieces and retries a read interrupted by a signal; a read of 0 is
    // the end of the file. An open, read or digest failure gives nullopt, and if the context
    // cannot be created, both the loop and the final step are skipped.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool gut = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    std::array<char, 1 << 16> puffer{};
    while (gut) {
        const ssize_t n = ::read(fd, puffer.data(), puffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            gut = false;
        if (n <= 0)
            break;
        gut = EVP_DigestUpdate(ctx.get(), puffer.data(), static_cast<std::size_t>(n)) == 1;
    }
    ::close(fd);
    std::array<unsigned char, EVP_MAX_MD_SIZE> wert{};
    unsigned int laenge = 0;
    if (!gut || EVP_DigestFinal_ex(ctx.get(), wert.data(), &laenge) != 1)
        return std::nullopt;
    return Hex(wert.data(), laenge);
}

Bestand BestandErmitteln(const fs::path& datenordner, const Auswahl& auswahl,
                         const Stand* stand) {
    const Ausgabeinhalt inhalt = AusgabeErkunden(datenordner);
    // An empty selection means every classic year. Duplicates and excluded years are removed
    // before the check, so an excluded year that does not exist does not fail.
    std::vector<int> jahre = auswahl.Jahre.empty() ? inhalt.Jahre : auswahl.Jahre;
    std::sort(jahre.begin(), jahre.end());
    jahre.erase(std::unique(jahre.begin(), jahre.end()), jahre.end());
    std::erase_if(jahre, [&](int j) {
        return std::find(auswahl.Ohne.begin(), auswahl.Ohne.end(), j) != auswahl.Ohne.end();
    });
    // A chosen year missing from the classic edition fails the whole collection, and the message
    // names the command that generates it.
    for (const int j : jahre)
        if (!std::binary_search(inhalt.Jahre.begin(), inhalt.Jahre.end(), j))
            return Uebertragungsergebnis{Uebertragungsfehler::Lokal, 0,
                                         "Im Datenordner gibt es keinen Jahrgang " +
                                             std::to_string(j) + " (zuerst „tagesfunke generate " +
                                             std::to_string(j) + "“): " + datenordner.string()};

    Bestand b;
    std::vector<LokaleDatei>& d = b.Dateien;
    if (auswahl.Heute && inhalt.Heute) {
        // An empty folder name stands for the top of the tree and is listed first, ahead of
        // heute.html, whose Ordner is empty as well.
        b.Ordner.emplace_back();
        LokaleDatei heute;
        heute.Name = kHeuteSeite;
        heute.Quelle = datenordner / std::string(kHeuteSeite);
        d.push_back(std::move(heute));
    }
    // Files come edition by edition in kAusgaben order, then by ascending year, then by name
    // within a folder; a chosen year that an edition lacks is skipped for that edition.
    for (const Ausgabe art : kAusgaben) {
        if (!auswahl.Ausgaben.Enthaelt(art))
            continue;
        const std::vector<int>& vorhanden = inhalt.JahreVon(art);
        for (const int j : jahre) {
            if (!std::binary_search(vorhanden.begin(), vorhanden.end(), j))
                continue;
            // Each '/' in fern ends one parent: "a/b/2026" adds "a" and then "a/b" if they are not
            // listed yet, followed by the folder itself.
            const std::string fern = Ausgabeordner(art, j);
            // Parents first: "modern" before "modern/2026".
            for (std::size_t p = fern.find('/'); p != std::string::npos; p = fern.find('/', p + 1))
                if (std::find(b.Ordner.begin(), b.Ordner.end(), fern.substr(0, p)) ==
                    b.Ordner.end())
                    b.Ordner.push_back(fern.substr(0, p));
            b.Ordner.push_back(fern);
            b.Teile.push_back({fern, art, j});
            const std::size_t erste = d.size();
            if (Uebertragungsergebnis e = OrdnerEinlesen(datenordner / fern, fern, d); !e)
                return e;
            // Only the files just appended for this folder get the edition.
            for (std::size_t i = erste; i < d.size(); ++i)
                d[i].Art = art;
        }
    }
    for (LokaleDatei& datei : d) {
        struct stat st {};
        if (::stat(datei.Quelle.c_str(), &st) != 0)
            return Uebertragungsergebnis{Uebertragungsfehler::Lokal, 0,
                                         "Die Datei kann nicht gelesen werden: " +
                                             datei.Quelle.string()};
        datei.Groesse = static_cast<std::uint64_t>(st.st_size);
        // Nanoseconds since the epoch: 1 s and 5 ns give 1000000005.
        datei.Zeit = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                     st.st_mtim.tv_nsec;
        if (stand) {
            const auto it = stand->Dateien.find(datei.Pfad());
            // Both the size and the time must match the record for this path; then the recorded
            // hash is reused and the file is not read, so Gelesen counts only files that were
            // actually hashed.
            if (it != stand->Dateien.end() && it->second.Groesse == datei.Groesse &&
                it->second.LokalZeit == datei.Zeit) {
                datei.Sha256 = it->second.Sha256;
                continue;
            }
        }
        auto sha = DateiSha256(datei.Quelle);
        if (!sha)
            return Uebertragungsergebnis{Uebertragungsfehler::Lokal, 0,
                                         "Die Datei kann nicht gelesen werden: " +
                                             datei.Quelle.string()};
        datei.Sha256 = std::move(*sha);
        ++b.Gelesen;
    }
    return b;
}

} // namespace tf::publish

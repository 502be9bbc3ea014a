/*
 * Speaks the SFTP protocol over a Kanal as a single-threaded pump. Anfragen queues a request
 * packet in ausgang_ and files its callback under a fresh id in offen_; Senden hands queued bytes
 * to the channel within its window; Pumpen receives into eingang_, lets Verteilen match each
 * answer to its callback, and repeats until a caller's predicate says the work is done. Listing,
 * creating folders, uploading and removing are small state machines whose callbacks queue the next
 * requests, with state in Listung and Upload objects that must stay in place until the pump
 * returns. Beginnen must run first to take the server's version and extensions. A connection
 * failure kept in verbindungsfehler_ ends every later pump at once.
 */
#include "core/publish/sftp/sitzung.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/base/systemfehler.h"
#include "core/publish/text.h"

namespace tf::publish::sftp {
namespace {

using Uhr = std::chrono::steady_clock;

// How long one wait for answers lasts at most, so that a cancel and the window are looked at.
constexpr std::chrono::milliseconds kTakt{200};
// Requests are handed to the channel in pieces of at most this size.
constexpr std::size_t kSendestueck = 64 * 1024;
// Rights of uploaded files and created folders: the web server must read them.
constexpr std::uint32_t kDateirechte = 0644;
constexpr std::uint32_t kOrdnerrechte = 0755;

// Wraps a path in German quotation marks for messages.
std::string Zitat(std::string_view s) { return "„" + std::string(s) + "“"; }

// Lower-cases the text with std::tolower before searching, so teil must already be in lower case.
bool EnthaeltKlein(std::string_view text, std::string_view teil) {
    std::string k(text);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return k.find(teil) != std::string::npos;
}

// Servers that say why a step failed name a full disk or a quota in their own words.
bool MeldetVoll(std::string_view meldung) {
    // Example: "Disk quota exceeded" contains "quota" after lower-casing and counts as a full
    // disk.
    for (const std::string_view teil : {"no space", "quota", "disk full", "enospc", "speicherplatz"})
        if (EnthaeltKlein(meldung, teil))
            return true;
    return false;
}

Uebertragungsergebnis Protokollfehler(std::string_view host, const std::string& was) {
    return {Uebertragungsfehler::Protokoll, 0,
            "Der Server " + std::string(host) + " antwortet nicht nach dem Protokoll: " + was};
}

// Attributes that carry only permissions, for OPEN and MKDIR.
Attribute Rechte(std::uint32_t rechte) {
    Attribute a;
    a.Rechte = rechte;
    return a;
}

// Shows a packet type as its number in protocol messages.
std::string ArtText(Typ art) { return std::to_string(static_cast<int>(art)); }

} // namespace

// Formats milliseconds in German, with a decimal comma and no trailing zeros: 1500 gives "1,5
// Sekunden", 250 gives "0,25 Sekunden", 2000 gives "2 Sekunden"; only exactly 1000 takes the
// singular.
std::string Dauertext(std::chrono::milliseconds dauer) {
    const long long ms = dauer.count();
    std::string zahl = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 and dropping the first digit pads the remainder to three digits: 50 ms
        // becomes "1050", then "050", then "05" once trailing zeros go.
        std::string bruch = std::to_string(1000 + ms % 1000).substr(1);
        while (bruch.back() == '0')
            bruch.pop_back();
        zahl += "," + bruch;
    }
    return zahl + (ms == 1000 ? " Sekunde" : " Sekunden");
}

// The words servers send with the status codes (and the system's error texts, which
// SystemfehlerAusText words in German): the German reason says them already.
bool IstStandardmeldung(std::string_view meldung) {
    for (const std::string_view s :
         {"Success", "End of file", "No such file", "Permission denied", "Failure", "Bad message",
          "No connection", "Connection lost", "Operation unsupported"})
        if (meldung == s)
            return true;
    // Texts that SystemfehlerAusText knows also count, since the German reason already says them.
    return !SystemfehlerAusText(meldung).empty();
}

Uebertragungsergebnis StatusFehler(const Antwort& status, std::string_view aktion,
                                   std::string_view pfad, std::string_view host) {
    // KeinZugriff covers permission errors and every status without its own case, unless the
    // message names a full disk.
    Uebertragungsfehler fehler = Uebertragungsfehler::KeinZugriff;
    std::string grund;
    const std::string systemgrund = SystemfehlerAusText(status.Meldung);
    switch (static_cast<Status>(status.Code)) {
    case Status::NoSuchFile:
        fehler = Uebertragungsfehler::Fehlt;
        grund = "Datei oder Ordner nicht vorhanden";
        break;
    case Status::PermissionDenied:
        grund = "keine Berechtigung";
        break;
    case Status::NoConnection:
    case Status::ConnectionLost:
        fehler = Uebertragungsfehler::Unterbrochen;
        grund = "die Verbindung ist unterbrochen";
        break;
    case Status::OpUnsupported:
        fehler = Uebertragungsfehler::Protokoll;
        grund = "der Server kennt diesen Schritt nicht";
        break;
    case Status::BadMessage:
        fehler = Uebertragungsfehler::Protokoll;
        grund = "der Server versteht die Anfrage nicht";
        break;
    default:
        // Only statuses without a specific case look at the server's words for a full disk.
        // Example: Failure with "Quota exceeded" yields Voll and "kein Speicherplatz mehr frei".
        if (MeldetVoll(status.Meldung)) {
            fehler = Uebertragungsfehler::Voll;
            grund = "kein Speicherplatz mehr frei";
        } else {
            grund = systemgrund.empty() ? "der Server meldet einen Fehler" : systemgrund;
        }
        break;
    }
    // Example: a denied removal of "/www/a.html" on host "web" reads "„/www/a.html“ kann auf dem
    // Server web nicht entfernt werden: keine Berechtigung."; the server's "Permission denied" is
    // standard and is not appended.
    std::string text = Zitat(pfad) + " kann auf dem Server " + std::string(host) + " nicht " +
                       std::string(aktion) + " werden: " + grund;
    // The server's own words, filtered, where they say more than the code.
    if (const std::string worte = Anzeigbar(status.Meldung);
        !worte.empty() && !IstStandardmeldung(worte))
        text += " (" + worte + ")";
    return {fehler, 0, text + "."};
}

// One file of an upload batch. Callbacks hold its address, so Hochladen keeps each one in its own
// unique_ptr.
struct Sitzung::Upload {
    std::size_t Index = 0;
    const Hochladeauftrag* Auftrag = nullptr;
    std::string Ziel;
    // The upload is written here and renamed to Ziel only at the end.
    std::string Temp;
    // Closes the local file on destruction; UploadAbschliessen closes it earlier.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> Quelle{nullptr, std::fclose};
    std::string Handle;
    std::uint64_t Gelesen = 0;
    int Offen = 0; // requests of this file still waiting for their answer
    bool QuelleZuEnde = false;
    bool CloseGesendet = false;
    bool TempEntfernt = false;
    bool ZielEntfernt = false;
    bool Umbenannt = false;
    bool Erledigt = false;
    // The default value means success; later failures do not replace the first.
    Uebertragungsergebnis Ergebnis; // the first failure of this file
};

Sitzung::Sitzung(Kanal& kanal, std::string host, std::string basis,
                 std::chrono::milliseconds stillstand, Grenzen grenzen, Listengrenzen liste)
    : kanal_(kanal), host_(std::move(host)), basis_(std::move(basis)), stillstand_(stillstand),
      grenzen_(grenzen), liste_(liste) {
    // Dateien is raised to at least 1 so the pumps can start something, and Stueck to at least 512
    // bytes per WRITE.
    grenzen_.Dateien = std::max(grenzen_.Dateien, 1);
    grenzen_.Stueck = std::max<std::size_t>(grenzen_.Stueck, 512);
}

// Joins basis_, folder and name with single slashes. Empty parts are skipped, and so are leading
// slashes of later parts: "/www", "blog", "a.html" gives "/www/blog/a.html"; "www/" and "/x" give
// "www/x"; all empty gives ".".
std::string Sitzung::Fernpfad(std::string_view ordner, std::string_view name) const {
    std::string pfad;
    for (std::string_view teil : {std::string_view(basis_), ordner, name}) {
        if (teil.empty())
            continue;
        if (!pfad.empty() && pfad.back() != '/')
            pfad += '/';
        if (!pfad.empty())
            while (!teil.empty() && teil.front() == '/')
                teil.remove_prefix(1);
        pfad += teil;
    }
    return pfad.empty() ? "." : pfad;
}

// bauen builds the packet for the new id at once; the callback waits in offen_ until Verteilen
// receives the matching answer.
void Sitzung::Anfragen(const std::function<std::string(std::uint32_t)>& bauen, Rueckruf rueckruf) {
    const std::uint32_t id = naechsteId_++;
    // Ids wrap around but skip 0, which Beginnen uses as a placeholder for the version answer.
    if (naechsteId_ == 0)
        naechsteId_ = 1;
    ausgang_.push_back(bauen(id));
    offen_.emplace(id, std::move(rueckruf));
}

Uebertragungsergebnis Sitzung::Senden() {
    // Queued requests go out together, as much as the window takes (a request may be split).
    std::string stueck;
    while (!ausgang_.empty()) {
        // Each piece is at most the channel's current window and 64 KiB. A zero window stops
        // sending for this round and leaves the rest queued.
        const std::size_t fenster = std::min(kanal_.Sendefenster(), kSendestueck);
        if (fenster == 0)
            break;
        stueck.clear();
        // Example: a window of 100,000 bytes and three queued requests of 40,000 bytes give a
        // 65,536-byte piece: the first request whole and 25,536 bytes of the second, whose other
        // 14,464 bytes stay at the front of the queue.
        while (!ausgang_.empty() && stueck.size() < fenster) {
            std::string& vorn = ausgang_.front();
            const std::size_t n = std::min(fenster - stueck.size(), vorn.size());
            stueck.append(vorn, 0, n);
            if (n == vorn.size())
                ausgang_.pop_front();
            else
                vorn.erase(0, n);
        }
        if (Uebertragungsergebnis e = kanal_.Senden(stueck); !e)
            return e;
    }
    return {};
}

// Hands every complete packet in eingang_ to its callback; an incomplete packet at the end stays
// for the next receive.
Uebertragungsergebnis Sitzung::Verteilen() {
    std::size_t pos = 0;
    Uebertragungsergebnis ergebnis;
    while (ergebnis) {
        // As used here, PaketlaengeImPuffer gives the total length including the 4-byte length
        // field, 0 while the packet is incomplete, and no value for a length that cannot be right.
        const std::optional<std::size_t> n =
            PaketlaengeImPuffer(std::string_view(eingang_).substr(pos));
        if (!n) {
            ergebnis = Protokollfehler(host_, "ein Paket ist zu lang oder leer.");
            break;
        }
        if (*n == 0)
            break;
        // The body after the length field is parsed. pos moves on even if parsing fails, but the
        // failure ends dispatch.
        const Antwortergebnis a = AntwortLesen(std::string_view(eingang_).substr(pos + 4, *n - 4));
        pos += *n;
        if (!a) {
            ergebnis = Protokollfehler(host_, a.Beschreibung);
            break;
        }
        // VERSION has no id and is kept apart; a second one is a protocol failure.
        if (a.Wert.Art == Typ::Version) {
            if (version_) {
                ergebnis = Protokollfehler(host_, "die Versionsangabe kommt doppelt.");
                break;
            }
            version_ = a.Wert;
            continue;
        }
        const auto it = offen_.find(a.Wert.Id);
        if (it == offen_.end()) {
            ergebnis = Protokollfehler(host_, "eine Antwort passt zu keiner Anfrage.");
            break;
        }
        // The callback is taken out of offen_ before it runs, so it can queue new requests into
        // offen_ without touching this entry.
        Rueckruf rueckruf = std::move(it->second);
        offen_.erase(it);
        rueckruf(a.Wert);
        // A callback that recorded a connection failure ends dispatch; the remaining packets are
        // of no more use.
        if (!verbindungsfehler_)
            break;
    }
    // Consumed bytes are dropped once here rather than packet by packet.
    eingang_.erase(0, pos);
    return ergebnis;
}

// Drives requests until fertig() returns true or the connection fails. fertig runs at the top of
// every round, so a predicate can queue new work; Hochladen and Entfernen start files from it.
Uebertragungsergebnis Sitzung::Pumpen(const std::function<bool()>& fertig) {
    Uhr::time_point letzteAntwort = Uhr::now();
    while (verbindungsfehler_) {
        if (fertig())
            return {};
        if (Uebertragungsergebnis e = Senden(); !e) {
            verbindungsfehler_ = e;
            break;
        }
        if (offen_.empty() && ausgang_.empty()) {
            // Nothing under way and not done: a fault of ours, not worth a hang.
            verbindungsfehler_ = Protokollfehler(host_, "es wird auf keine Antwort mehr gewartet.");
            break;
        }
        const std::size_t vorher = eingang_.size();
        const auto bisher =
            std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - letzteAntwort);
        const std::chrono::milliseconds frist =
            std::clamp(stillstand_ - bisher, std::chrono::milliseconds(1), kTakt);
        if (Uebertragungsergebnis e = kanal_.Empfangen(eingang_, frist); !e) {
            verbindungsfehler_ = e;
            break;
        }
        // Only new bytes reset the stall clock; a round that only sent data does not.
        if (eingang_.size() > vorher) {
            letzteAntwort = Uhr::now();
        } else if (Uhr::now() - letzteAntwort >= stillstand_) {
            verbindungsfehler_ = {
                Uebertragungsfehler::Zeitueberschreitung, 0,
                "Der Server " + host_ + " antwortet seit " + Dauertext(stillstand_) +
                    " nicht mehr; die Übertragung wurde abgebrochen."};
            break;
        }
        // A protocol failure from Verteilen is kept only if no connection failure was recorded
        // first.
        if (Uebertragungsergebnis e = Verteilen(); !e && verbindungsfehler_)
            verbindungsfehler_ = e;
    }
    // The connection is of no more use: forget what was under way.
    offen_.clear();
    ausgang_.clear();
    eingang_.clear();
    return verbindungsfehler_;
}

Uebertragungsergebnis Sitzung::Einzeln(const std::function<std::string(std::uint32_t)>& bauen,
                                       Antwort& antwort) {
    bool da = false;
    // Sends one request and pumps until its answer has been copied into antwort.
    Anfragen(bauen, [&](const Antwort& a) {
        antwort = a;
        da = true;
    });
    return Pumpen([&] { return da; });
}

Uebertragungsergebnis Sitzung::Beginnen() {
    ausgang_.push_back(InitPaket());
    // VERSION carries no request id; Verteilen keeps it aside. A placeholder keeps the pump
    // waiting for it.
    offen_.emplace(0, [](const Antwort&) {});
    // Pumps until the version answer has arrived; the placeholder is removed afterwards either
    // way.
    Uebertragungsergebnis e = Pumpen([&] { return version_.has_value(); });
    offen_.erase(0);
    if (!e)
        return e;
    // Versions below kVersion are refused, and the server's own number is quoted.
    if (version_->Version < kVersion)
        return Protokollfehler(host_, "er spricht nur die Version " +
                                          std::to_string(version_->Version) + ".");
    // posix-rename is used only when the server announces the extension with data "1";
    // UploadUmbenennen then replaces files in one step.
    for (const auto& [name, daten] : version_->Erweiterungen)
        if (name == kPosixRename && daten == "1")
            posixRename_ = true;
    return {};
}

struct Sitzung::Listung {
    explicit Listung(std::string pfad, const Listengrenzen& grenzen)
        : Pfad(std::move(pfad)), Zaehler(grenzen) {}
    std::string Pfad;
    Auflistung Liste;
    Listenzaehler Zaehler;
    Listenzaehler* Stapel = nullptr; // the name bytes of the whole batch
    std::string Handle;
    std::size_t Runden = 0; // READDIR requests sent
    int Offen = 0;          // READDIR requests waiting for their answer
    bool Ende = false;      // the end, a failure or a bound: no further READDIR
    bool Fertig = false;
    Uebertragungsergebnis Fehler; // the first failure of this folder
};

// Sends OPENDIR. A missing folder gives a default Auflistung instead of a failure.
void Sitzung::ListungStarten(Listung& l) {
    Anfragen([&](std::uint32_t id) { return OpendirPaket(id, l.Pfad); },
             [this, &l](const Antwort& a) {
                 if (a.Art == Typ::Status) {
                     if (a.Code == static_cast<std::uint32_t>(Status::NoSuchFile))
                         l.Liste = Auflistung();
                     else
                         l.Liste = StatusFehler(a, "aufgelistet", l.Pfad, host_);
                     l.Fertig = true;
                     return;
                 }
                 if (a.Art != Typ::Handle) {
                     l.Liste = Protokollfehler(host_, "OPENDIR beantwortet mit Art " + ArtText(a.Art) + ".");
                     l.Fertig = true;
                     return;
                 }
                 l.Liste.Vorhanden = true;
                 l.Handle = a.Bytes;
                 // After the handle arrives, up to kReaddirVoraus READDIRs go out at once so the
                 // server's answers overlap.
                 for (int i = 0; i < kReaddirVoraus && !l.Ende; ++i)
                     ListungLesen(l);
             });
}

// One more READDIR. Every answer counts against the bounds: an honest answer holds at least
// one name, so a folder within the bound of entries takes at most one answer more (its end).
void Sitzung::ListungLesen(Listung& l) {
    // Example: with a bound of 1000 entries, at most 1001 READDIRs are sent. Beyond that the
    // folder ends with the bound failure once none of its READDIRs is outstanding; otherwise the
    // last answer calls back here and ends it then.
    if (l.Runden > liste_.Eintraege) {
        if (l.Offen == 0)
            ListungBeenden(l, GrenzeUeberschritten(Listengrenze::Eintraege, liste_, 0, host_, l.Pfad));
        return;
    }
    ++l.Runden;
    ++l.Offen;
    Anfragen([&](std::uint32_t id) { return ReaddirPaket(id, l.Handle); },
             [this, &l](const Antwort& a) {
                 --l.Offen;
                 if (l.Ende) {
                     // Answers to requests sent ahead, after the end: nothing more to read.
                 } else if (a.Art == Typ::Status) {
                     // Any status ends reading: Eof is the normal end, and any other status
                     // becomes the folder's failure.
                     l.Ende = true;
                     if (a.Code != static_cast<std::uint32_t>(Status::Eof))
                         l.Fehler = StatusFehler(a, "aufgelistet", l.Pfad, host_);
                 } else if (a.Art != Typ::Name) {
                     l.Ende = true;
                     l.Fehler = Protokollfehler(host_, "READDIR beantwortet mit Art " + ArtText(a.Art) + ".");
                 } else {
                     ListungNamen(l, a);
                     // Each answer with names asks for one more, which keeps the number of
                     // requests ahead steady.
                     if (!l.Ende)
                         ListungLesen(l);
                 }
                 // The folder ends only after every READDIR sent ahead has been answered; Fertig
                 // keeps it from being ended twice.
                 if (l.Ende && l.Offen == 0 && !l.Fertig)
                     ListungBeenden(l, l.Fehler);
             });
}

void Sitzung::ListungNamen(Listung& l, const Antwort& a) {
    for (const Namenseintrag& n : a.Namen) {
        // Every name counts against the folder's bounds and the batch's name bytes before it is
        // filtered, so ".", ".." and dropped names count too.
        const bool einzeln = !l.Zaehler.Zaehlen(n.Name);
        if (einzeln || (l.Stapel && !l.Stapel->Zaehlen(n.Name))) {
            l.Ende = true;
            l.Fehler = GrenzeUeberschritten(einzeln ? l.Zaehler.Grenze() : Listengrenze::Namensbytes,
                                            liste_, 0, host_, l.Pfad);
            return;
        }
        // A name with a slash would lead out of the folder; no server sends one honestly.
        if (n.Name.empty() || n.Name == "." || n.Name == ".." ||
            n.Name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            continue;
        std::optional<std::int64_t> zeit;
        if (n.Attr.AtimeMtime)
            zeit = n.Attr.AtimeMtime->second;
        // A missing size counts as 0; the time comes from the second element of AtimeMtime when
        // present.
        l.Liste.Eintraege.push_back({n.Name, n.Attr.Groesse.value_or(0), n.Attr.IstOrdner(), zeit});
    }
}

// The handle goes without waiting for the answer to CLOSE: a later wait takes it in.
void Sitzung::ListungBeenden(Listung& l, Uebertragungsergebnis fehler) {
    l.Ende = true;
    l.Fertig = true;
    Anfragen([handle = l.Handle](std::uint32_t id) { return ClosePaket(id, handle); },
             [](const Antwort&) {});
    // A failure replaces the names gathered so far; on success Liste keeps them.
    if (!fehler)
        l.Liste = Auflistung(std::move(fehler));
}

Auflistung Sitzung::Auflisten(const std::string& ordner) {
    return std::move(Auflistungen({ordner}).front());
}

std::vector<Auflistung> Sitzung::Auflistungen(const std::vector<std::string>& ordner) {
    std::deque<Listung> listungen;
    // The bound of name bytes holds for the batch as a whole, not per folder.
    Listengrenzen stapelgrenzen = liste_;
    // The largest size_t leaves the entry count unbounded for the batch counter.
    stapelgrenzen.Eintraege = static_cast<std::size_t>(-1);
    Listenzaehler stapel(stapelgrenzen);
    for (const std::string& o : ordner) {
        listungen.emplace_back(Fernpfad(o), liste_);
        listungen.back().Stapel = &stapel;
    }
    // At most grenzen_.Dateien folders are open at once.
    const std::size_t hoechstens = static_cast<std::size_t>(grenzen_.Dateien);
    std::size_t gestartet = 0;
    std::size_t fertig = 0;
    auto weiter = [&] {
        // Finished folders make room for the next ones; true when all are done.
        while (fertig < listungen.size() && listungen[fertig].Fertig)
            ++fertig;
        std::size_t laufend = 0;
        for (std::size_t i = fertig; i < gestartet; ++i)
            laufend += listungen[i].Fertig ? 0 : 1;
        while (gestartet < listungen.size() && laufend < hoechstens) {
            ListungStarten(listungen[gestartet++]);
            ++laufend;
        }
        return fertig == listungen.size();
    };
    const Uebertragungsergebnis e = Pumpen(weiter);
    // The last CLOSE requests go out now rather than with the next step.
    if (e)
        if (Uebertragungsergebnis s = Senden(); !s)
            verbindungsfehler_ = s;
    std::vector<Auflistung> listen;
    listen.reserve(listungen.size());
    // A finished folder keeps its own result. Otherwise it gets the pump's failure, or a generic
    // interruption if the pump ended well.
    for (Listung& l : listungen)
        listen.push_back(l.Fertig ? std::move(l.Liste)
                         : !e     ? Auflistung(e)
                                  : Auflistung(Uebertragungsergebnis{
                                        Uebertragungsfehler::Unterbrochen, 0,
                                        "Die Verbindung zu " + host_ +
                                            " hat nicht jeden Ordner aufgelistet."}));
    return listen;
}

Uebertragungsergebnis Sitzung::OrdnerAnlegen(const std::string& ordner) {
    const std::string pfad = Fernpfad(ordner);
    // Every folder on the way is asked for at once; those that exist fail harmlessly, and the
    // final STAT decides.
    std::optional<Antwort> letzterFehler;
    std::size_t offen = 0;
    // Each prefix ending before a slash is sent as MKDIR, then the full path. A leading slash
    // yields no empty or "/" request: "/www/a/b" sends "/www", "/www/a" and "/www/a/b".
    for (std::size_t pos = pfad.find('/', 1);; pos = pfad.find('/', pos + 1)) {
        const std::string teil = pfad.substr(0, pos);
        if (!teil.empty() && teil != "." && teil != "/") {
            ++offen;
            Anfragen(
                [&](std::uint32_t id) {
                    return MkdirPaket(id, teil, Rechte(kOrdnerrechte));
                },
                [&, letzter = pos == std::string::npos](const Antwort& a) {
                    --offen;
                    if (letzter && a.Code != static_cast<std::uint32_t>(Status::Ok))
                        letzterFehler = a;
                });
        }
        if (pos == std::string::npos)
            break;
    }
    if (Uebertragungsergebnis e = Pumpen([&] { return offen == 0; }); !e)
        return e;
    Antwort a;
    // The STAT result decides, not the MKDIR answers.
    if (Uebertragungsergebnis e = Einzeln([&](std::uint32_t id) { return StatPaket(id, pfad); }, a);
        !e)
        return e;
    if (a.Art == Typ::Attrs) {
        // Attributes without permissions give no type to check and are taken as success.
        if (a.Attr.IstOrdner() || !a.Attr.Rechte)
            return {};
        return {Uebertragungsfehler::KeinZugriff, 0,
                "Der Ordner " + Zitat(pfad) + " kann auf dem Server " + host_ +
                    " nicht angelegt werden: dort steht eine Datei dieses Namens."};
    }
    if (a.Art != Typ::Status)
        return Protokollfehler(host_, "STAT beantwortet mit Art " + ArtText(a.Art) + ".");
    // The last MKDIR's failure says better why the folder is missing; without one, STAT's own
    // status is reported.
    return StatusFehler(letzterFehler.value_or(a), "angelegt", pfad, host_);
}

bool Sitzung::SchreibenErlaubt() const {
    // With nothing in flight, one piece may always go, so a Stueck larger than Bytes still makes
    // progress. Example: with Bytes 1,048,576 and Stueck 262,144, 786,432 bytes in flight still
    // allow a piece, 800,000 do not.
    return unterwegs_ == 0 || unterwegs_ + grenzen_.Stueck <= grenzen_.Bytes;
}

void Sitzung::UploadStarten(Upload& u) {
    const Hochladeauftrag& a = *u.Auftrag;
    u.Ziel = Fernpfad(a.Ordner, a.Name);
    // Data goes to a temporary name first; only the rename at the end makes it appear under Ziel.
    u.Temp = Fernpfad(a.Ordner, Hochladename(a.Name));
    u.Quelle.reset(std::fopen(a.Quelle.c_str(), "rb"));
    // A file that cannot be opened locally finishes at once with a local error, and nothing is
    // sent for it.
    if (!u.Quelle) {
        UploadAbschliessen(u, {Uebertragungsfehler::Lokal, 0,
                               "Die Datei " + a.Quelle.string() + " kann nicht gelesen werden."});
        return;
    }
    ++u.Offen;
    Anfragen(
        [&](std::uint32_t id) {
            // Write, create and truncate, so an earlier file under the temporary name is
            // overwritten.
            return OpenPaket(id, u.Temp, kOeffnenSchreiben | kOeffnenAnlegen | kOeffnenKuerzen,
                             Rechte(kDateirechte));
        },
        [this, &u](const Antwort& antwort) {
            --u.Offen;
            // A status answer fails only this file; any other type is a protocol failure of the
            // whole connection.
            if (antwort.Art == Typ::Handle)
                u.Handle = antwort.Bytes;
            else if (antwort.Art == Typ::Status)
                u.Ergebnis = StatusFehler(antwort, "geschrieben", u.Ziel, host_);
            else
                verbindungsfehler_ =
                    Protokollfehler(host_, "OPEN beantwortet mit Art " + ArtText(antwort.Art) + ".");
            UploadFortsetzen(u);
        });
}

void Sitzung::UploadSchreiben(Upload& u) {
    while (!u.QuelleZuEnde && SchreibenErlaubt()) {
        std::string daten(grenzen_.Stueck, '\0');
        const std::size_t n = std::fread(daten.data(), 1, daten.size(), u.Quelle.get());
        // A short read marks the end of the source. A read error fails the file, and the bytes of
        // this read are not sent.
        if (n < daten.size()) {
            u.QuelleZuEnde = true;
            if (std::ferror(u.Quelle.get())) {
                u.Ergebnis = {Uebertragungsfehler::Lokal, 0,
                              "Die Datei " + u.Auftrag->Quelle.string() +
                                  " kann nicht gelesen werden."};
                return;
            }
        }
        // A source whose length is a multiple of Stueck ends here with an empty read.
        if (n == 0)
            return;
        daten.resize(n);
        // The offset is taken before Gelesen grows, so each WRITE lands right after the previous
        // one even when answers come out of order.
        const std::uint64_t offset = u.Gelesen;
        u.Gelesen += n;
        // unterwegs_ counts unanswered WRITE bytes of all files; SchreibenErlaubt checks it
        // against grenzen_.Bytes.
        unterwegs_ += n;
        ++u.Offen;
        Anfragen([&](std::uint32_t id) { return WritePaket(id, u.Handle, offset, daten); },
                 [this, &u, n](const Antwort& antwort) {
                     --u.Offen;
                     unterwegs_ -= n;
                     if (antwort.Code == static_cast<std::uint32_t>(Status::Ok) &&
                         antwort.Art == Typ::Status) {
                         // bestaetigt_ sums confirmed bytes over the whole batch; Fortschritt
                         // receives that sum with the current file's name.
                         bestaetigt_ += n;
                         if (bericht_ && bericht_->Fortschritt)
                             bericht_->Fortschritt(bestaetigt_, u.Auftrag->Name);
                     } else if (u.Ergebnis) {
                         u.Ergebnis = StatusFehler(antwort, "geschrieben", u.Ziel, host_);
                     }
                     UploadFortsetzen(u);
                 });
    }
}

void Sitzung::UploadUmbenennen(Upload& u) {
    ++u.Offen;
    auto bauen = [&](std::uint32_t id) {
        return posixRename_ ? PosixRenamePaket(id, u.Temp, u.Ziel)
                            : RenamePaket(id, u.Temp, u.Ziel);
    };
    Anfragen(bauen, [this, &u](const Antwort& antwort) {
        --u.Offen;
        if (antwort.Code == static_cast<std::uint32_t>(Status::Ok)) {
            u.Umbenannt = true;
        } else if (!posixRename_ && !u.ZielEntfernt &&
                   antwort.Code == static_cast<std::uint32_t>(Status::Failure)) {
            // A plain rename does not replace an existing file: remove it, then rename again.
            ++u.Offen;
            // The target is removed at most once per file, as ZielEntfernt guards; afterwards
            // UploadFortsetzen finds Umbenannt false and renames again.
            Anfragen([&](std::uint32_t id) { return RemovePaket(id, u.Ziel); },
                     [this, &u](const Antwort& entfernt) {
                         --u.Offen;
                         u.ZielEntfernt = true;
                         // If a target really was removed, the old file was missing for a moment,
                         // so replacement no longer counts as atomic; a target that was already
                         // absent changes nothing.
                         if (entfernt.Code == static_cast<std::uint32_t>(Status::Ok))
                             atomar_ = false;
                         else if (entfernt.Code !=
                                  static_cast<std::uint32_t>(Status::NoSuchFile))
                             u.Ergebnis = StatusFehler(entfernt, "ersetzt", u.Ziel, host_);
                         UploadFortsetzen(u);
                     });
            return;
        } else {
            u.Ergebnis = StatusFehler(antwort, "ersetzt", u.Ziel, host_);
        }
        UploadFortsetzen(u);
    });
}

// Moves a file on after each answer. It writes while there is no failure, closes once the source
// has ended or failed, and waits for all outstanding answers. Then a failure removes the temp file
// and finishes; success renames and finishes.
void Sitzung::UploadFortsetzen(Upload& u) {
    // Answers that arrive after the file finished do nothing.
    if (u.Erledigt)
        return;
    if (u.Ergebnis && !u.Handle.empty())
        UploadSchreiben(u);
    // The handle is closed exactly once, also after a failure.
    if (!u.Handle.empty() && !u.CloseGesendet && (u.QuelleZuEnde || !u.Ergebnis)) {
        u.CloseGesendet = true;
        ++u.Offen;
        Anfragen([&](std::uint32_t id) { return ClosePaket(id, u.Handle); },
                 [this, &u](const Antwort& antwort) {
                     --u.Offen;
                     if (antwort.Code != static_cast<std::uint32_t>(Status::Ok) && u.Ergebnis)
                         u.Ergebnis = StatusFehler(antwort, "geschrieben", u.Ziel, host_);
                     UploadFortsetzen(u);
                 });
    }
    if (u.Offen > 0)
        return;
    if (!u.Ergebnis) {
        if (!u.Handle.empty() && !u.TempEntfernt) {
            // What we began must not stay behind under its temporary name.
            u.TempEntfernt = true;
            ++u.Offen;
            Anfragen([&](std::uint32_t id) { return RemovePaket(id, u.Temp); },
                     [this, &u](const Antwort&) {
                         --u.Offen;
                         UploadFortsetzen(u);
                     });
            return;
        }
        UploadAbschliessen(u, u.Ergebnis);
        return;
    }
    // Success with no CLOSE sent yet means the byte limit held writes back; Hochladen resumes the
    // file when room frees.
    if (!u.CloseGesendet)
        return; // data still waits for room under the byte limit
    if (!u.Umbenannt) {
        UploadUmbenennen(u);
        return;
    }
    UploadAbschliessen(u, {});
}

// Frees the local file and the running slot, then reports the file's index with its result.
void Sitzung::UploadAbschliessen(Upload& u, const Uebertragungsergebnis& ergebnis) {
    u.Erledigt = true;
    u.Quelle.reset();
    --laufend_;
    if (bericht_ && bericht_->Fertig)
        bericht_->Fertig(u.Index, ergebnis);
}

Uebertragungsergebnis Sitzung::Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                         const Stapelbericht& bericht) {
    bericht_ = &bericht;
    laufend_ = 0;
    bestaetigt_ = 0;
    std::vector<std::unique_ptr<Upload>> uploads;
    std::vector<Upload*> aktiv;
    std::size_t naechster = 0;
    bool abgebrochen = false;
    // Starts files while fewer than grenzen_.Dateien run, work is left and the byte limit has
    // room. Halt is asked before each start; a cancel stops new starts, and running files finish.
    auto auffuellen = [&] {
        while (laufend_ < static_cast<std::size_t>(grenzen_.Dateien) &&
               naechster < auftraege.size() && unterwegs_ < grenzen_.Bytes) {
            if (bericht.Halt()) {
                abgebrochen = true;
                naechster = auftraege.size();
                break;
            }
            Upload& u = *uploads.emplace_back(std::make_unique<Upload>());
            u.Index = naechster;
            u.Auftrag = &auftraege[naechster++];
            ++laufend_;
            aktiv.push_back(&u);
            UploadStarten(u);
        }
        // Files held back by the byte limit go on as confirmations free it.
        std::erase_if(aktiv, [](const Upload* u) { return u->Erledigt; });
        for (Upload* u : aktiv)
            if (u->Ergebnis && !u->Handle.empty() && !u->QuelleZuEnde && SchreibenErlaubt())
                UploadFortsetzen(*u);
        return laufend_ == 0 && naechster == auftraege.size();
    };
    Uebertragungsergebnis e = Pumpen(auffuellen);
    bericht_ = nullptr;
    // A cancel is reported only when the connection stayed intact; a connection failure is
    // returned instead.
    if (e && abgebrochen)
        return {Uebertragungsfehler::Abgebrochen, 0, "Das Hochladen wurde abgebrochen."};
    return e;
}

Uebertragungsergebnis Sitzung::Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                         const Stapelbericht& bericht) {
    std::size_t naechster = 0;
    std::size_t laufend = 0;
    bool abgebrochen = false;
    auto auffuellen = [&] {
        // At most grenzen_.Dateien REMOVE requests are unanswered at once.
        while (laufend < static_cast<std::size_t>(grenzen_.Dateien) &&
               naechster < auftraege.size()) {
            if (bericht.Halt()) {
                abgebrochen = true;
                naechster = auftraege.size();
                break;
            }
            const std::size_t index = naechster++;
            const std::string pfad = Fernpfad(auftraege[index].Ordner, auftraege[index].Name);
            ++laufend;
            Anfragen([&](std::uint32_t id) { return RemovePaket(id, pfad); },
                     [&, index, pfad](const Antwort& a) {
                         --laufend;
                         Uebertragungsergebnis ergebnis;
                         // A file that is already missing counts as removed.
                         if (a.Code != static_cast<std::uint32_t>(Status::Ok) &&
                             a.Code != static_cast<std::uint32_t>(Status::NoSuchFile))
                             ergebnis = StatusFehler(a, "entfernt", pfad, host_);
                         if (bericht.Fertig)
                             bericht.Fertig(index, ergebnis);
                     });
        }
        return laufend == 0 && naechster == auftraege.size();
    };
    Uebertragungsergebnis e = Pumpen(auffuellen);
    if (e && abgebrochen)
        return {Uebertragungsfehler::Abgebrochen, 0, "Das Entfernen wurde abgebrochen."};
    return e;
}

} // namespace tf::publish::sftp

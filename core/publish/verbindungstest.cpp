/*
 * Runs the connection test as a fixed sequence over a Gegenstelle. It connects, lists the folder
 * (creating it when the listing reports it absent), uploads a local Probedatei under a leftover
 * name and removes it again. The first step that fails returns at once through Gescheitert, which
 * copies the engine's error fields and builds the German sentence from a prefix naming the steps
 * that worked plus the server's reason. Upload and removal use the batch calls of Gegenstelle
 * through Einzeln, which wraps one job in a one-element batch. The Probedatei lives until the
 * function returns, and its destructor then unlinks it.
 */
#include "core/publish/verbindungstest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tf::publish {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProbeinhalt =
    "Probedatei des Editors für Tagesfunke; sie wird sofort wieder gelöscht.\n";

std::string Ordnername(const Verbindungsangaben& a) {
    return "„" + (a.Ordner.empty() ? std::string(".") : a.Ordner) + "“";
}

std::string Ziel(const Verbindungsangaben& a) {
    return a.Benutzer + "@" + a.Host;
}

// The reason of a failure as the end of a sentence: without its final full stop, which the
// sentence adds itself.
std::string Grund(const std::string& beschreibung) {
    // Example: "Zugriff verweigert. " becomes "Zugriff verweigert", so the full stop that the
    // sentence adds is not doubled.
    std::string s = beschreibung;
    while (!s.empty() && (s.back() == '.' || s.back() == ' '))
        s.pop_back();
    return s;
}

Verbindungstest Gescheitert(Verbindungstest t, const Uebertragungsergebnis& e,
                            const std::string& schritt) {
    t.Fehler = e.Fehler;
    t.Offset = e.Offset;
    t.Beschreibung = e.Beschreibung;
    t.Satz = schritt + Grund(e.Beschreibung) + ".";
    return t;
}

// One file through a batch call; the file's own result, or the batch's when it ended early.
template <class Auftrag, class Aufruf>
Uebertragungsergebnis Einzeln(const Auftrag& auftrag, Aufruf aufruf) {
    Uebertragungsergebnis datei;
    bool gemeldet = false;
    Stapelbericht bericht;
    // The callback captures locals by reference and is only used during the aufruf call below.
    bericht.Fertig = [&](std::size_t, const Uebertragungsergebnis& e) {
        datei = e;
        gemeldet = true;
    };
    const Uebertragungsergebnis stapel = aufruf(std::vector<Auftrag>{auftrag}, bericht);
    // A failure of the batch as a whole takes precedence over any per-file report.
    if (!stapel)
        return stapel;
    // A batch that succeeds without reporting its one file is treated as a protocol error, not as
    // success.
    if (!gemeldet)
        return {Uebertragungsfehler::Protokoll, 0, "Der Server hat die Datei nicht bestätigt."};
    return datei;
}

} // namespace

Probedatei::Probedatei(const fs::path& ordner, std::string name) {
    std::error_code ec;
    const fs::path basis = ordner.empty() ? fs::temp_directory_path(ec) : ordner;
    const bool eigenerName = !name.empty();
    // Only generated names are retried, and only on EEXIST. Each try asks Hochladename for a new
    // name, up to 100 tries. With a given name, any failure leaves Ok() false.
    for (int versuch = 0; versuch < 100 && !angelegt_; ++versuch) {
        pfad_ = basis / (eigenerName ? name : Hochladename("tagesfunke-probe"));
        // O_CREAT with O_EXCL refuses an existing file, and O_NOFOLLOW refuses a symlink as the
        // last path component, so nothing already in a shared folder is written. Mode 0600 keeps
        // the file readable by the user alone.
        const int fd = ::open(pfad_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600);
        if (fd < 0) {
            if (errno == EEXIST && !eigenerName)
                continue;
            return;
        }
        // This is set before writing, so the destructor removes the file even when the write or
        // close fails. It also ends the retry loop, so each object creates at most one file.
        angelegt_ = true;
        std::string_view rest = kProbeinhalt;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            // An interrupted write is repeated. A zero or failed write stops the loop and leaves
            // rest non-empty, so ok_ becomes false.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ok_ = ::close(fd) == 0 && rest.empty();
    }
}

Probedatei::~Probedatei() {
    if (angelegt_)
        ::unlink(pfad_.c_str());
}

std::string Testdateiname() {
    return Hochladename("tagesfunke-verbindungstest");
}

Verbindungstest VerbindungTesten(Gegenstelle& g, const Verbindungsangaben& a,
                                 const fs::path& probeordner) {
    // The test starts from Verbinden's result, so on success its fields carry into every later
    // return.
    Verbindungstest t = g.Verbinden();
    if (!t) {
        t.Satz =
            "Die Verbindung zu " + Ziel(a) + " ist gescheitert: " + Grund(t.Beschreibung) + ".";
        return t;
    }

    // The empty path stands for the profile's folder itself.
    Auflistung liste = g.Auflisten("");
    if (!liste)
        return Gescheitert(std::move(t), liste,
                           "Die Anmeldung als " + Ziel(a) + " hat geklappt, aber der Ordner " +
                               Ordnername(a) + " lässt sich nicht auflisten: ");
    // Vorhanden is false when the listing succeeded but the folder does not exist.
    if (!liste.Vorhanden) {
        const Uebertragungsergebnis e = g.OrdnerAnlegen("");
        if (!e)
            return Gescheitert(std::move(t), e,
                               "Die Anmeldung als " + Ziel(a) + " hat geklappt, aber der Ordner " +
                                   Ordnername(a) + " fehlt und lässt sich nicht anlegen: ");
        t.OrdnerAngelegt = true;
    }
    // This counts the entries listed before the test file, or none when the folder was just
    // created.
    t.Eintraege = liste.Eintraege.size();

    const Probedatei probe(probeordner);
    if (!probe.Ok()) {
        t.Fehler = Uebertragungsfehler::Lokal;
        t.Beschreibung = "Die Probedatei ließ sich nicht anlegen: " + probe.Pfad().string();
        t.Satz = "Die Anmeldung als " + Ziel(a) +
                 " hat geklappt, aber die Probedatei ließ sich "
                 "auf diesem Rechner nicht anlegen (" +
                 probe.Pfad().parent_path().string() + ").";
        return t;
    }
    const std::string name = Testdateiname();
    // The declared size is the number of bytes that the Probedatei constructor wrote.
    const Hochladeauftrag hoch{"", name, probe.Pfad(), kProbeinhalt.size()};
    const Uebertragungsergebnis hochgeladen =
        Einzeln(hoch, [&](const auto& l, const Stapelbericht& b) { return g.Hochladen(l, b); });
    // This part is shared by the later sentences, so they say whether the folder was created or
    // only read.
    const std::string ordnerteil =
        t.OrdnerAngelegt ? ", der fehlende Ordner " + Ordnername(a) + " wurde angelegt"
                         : " und der Ordner " + Ordnername(a) + " ist lesbar";
    if (!hochgeladen)
        return Gescheitert(std::move(t), hochgeladen,
                           "Die Anmeldung als " + Ziel(a) + " hat geklappt" + ordnerteil +
                               ", aber eine Probedatei lässt sich dort nicht ablegen: ");
    const Uebertragungsergebnis entfernt =
        Einzeln(Entfernauftrag{"", name},
                [&](const auto& l, const Stapelbericht& b) { return g.Entfernen(l, b); });
    // The file's leftover upload name is what lets a later sync remove it, as the sentence tells
    // the user.
    if (!entfernt)
        return Gescheitert(std::move(t), entfernt,
                           "Die Anmeldung als " + Ziel(a) + " hat geklappt" + ordnerteil +
                               " und eine Probedatei ließ sich ablegen, aber nicht wieder "
                               "löschen (sie wird beim nächsten Veröffentlichen entfernt): ");

    t.Satz = "Die Verbindung klappt: angemeldet als " + Ziel(a) +
             (t.OrdnerAngelegt ? ", der fehlende Ordner " + Ordnername(a) + " wurde angelegt"
                               : ", der Ordner " + Ordnername(a) + " ist lesbar") +
             ", und eine Probedatei ließ sich dort ablegen und wieder löschen.";
    return t;
}

} // namespace tf::publish

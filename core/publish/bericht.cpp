/*
 * Turns publish results into the German text that both frontends show: sizes with a decimal comma,
 * file counts, durations, the summary lines of a run, the warning for unencrypted connections, the
 * test for whether trust may be asked, and the heute.html address. Zusammenfassung builds its
 * lines from the counters of an Abgleichergebnis and takes the frontend-specific hints from
 * Berichtsworte.
 */
#include "core/publish/bericht.h"

#include <cstdio>

namespace tf::publish {

namespace {

// One decimal with a German comma.
std::string Kommazahl(double wert) {
    // "%.1f" rounds to one decimal, for example 2.46 gives "2.5", and the '.' then becomes ',' to
    // give "2,5".
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%.1f", wert);
    std::string s = puffer;
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

} // namespace

std::string Bytetext(std::uint64_t n) {
    // Steps are decimal, by 1000: 999 gives "999 Bytes", 4200 gives "4,2 kB", 12300000 gives "12,3
    // MB".
    if (n < 1000)
        return std::to_string(n) + " Bytes";
    if (n < 1000 * 1000)
        return Kommazahl(static_cast<double>(n) / 1000) + " kB";
    return Kommazahl(static_cast<double>(n) / 1e6) + " MB";
}

std::string Dateitext(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " Datei" : " Dateien");
}

std::string Dauertext(std::chrono::milliseconds dauer) {
    // For example 2500 ms gives "2,5 s".
    return Kommazahl(static_cast<double>(dauer.count()) / 1000) + " s";
}

std::vector<std::string> Zusammenfassung(const Abgleichergebnis& r, bool probelauf,
                                         const Berichtsworte& worte) {
    std::vector<std::string> zeilen;
    const std::string dauer = Dauertext(r.Dauer);
    // The branches are tried in order. A successful dry run reports the plan. A successful run
    // with nothing uploaded or deleted says there was nothing to do. A real run that got as far as
    // a plan, successful or not, gives the counts. Anything else, a failed dry run or a run that
    // failed before planning, says nothing was uploaded.
    if (probelauf && r) {
        zeilen.push_back("Probelauf: " + std::to_string(r.Hochzuladen.size()) + " hochzuladen, " +
                         std::to_string(r.Zuloeschen.size()) + " zu löschen, " +
                         std::to_string(r.Unveraendert) + " unverändert (" + dauer + ").");
    } else if (r && r.Hochgeladen == 0 && r.Geloescht == 0) {
        zeilen.push_back("Nichts zu tun: alle " + Dateitext(r.Unveraendert) +
                         " sind schon online (" + dauer + ").");
    } else if (r.Geplant && !probelauf) {
        zeilen.push_back(
            "Hochgeladen: " + std::to_string(r.Hochgeladen) + " (" + Bytetext(r.BytesHochgeladen) +
            "), unverändert: " + std::to_string(r.Unveraendert) +
            ", gelöscht: " + std::to_string(r.Geloescht) +
            ", fehlgeschlagen: " + std::to_string(r.Fehlgeschlagen) + " (" + dauer + ").");
    } else {
        zeilen.push_back("Nichts hochgeladen (" + dauer + ").");
    }
    if (r.Wiederaufnahmen > 0)
        zeilen.push_back("Verbindung " + std::to_string(r.Wiederaufnahmen) +
                         "-mal unterbrochen und wieder aufgenommen.");
    if (r.NichtAtomar)
        zeilen.push_back("Hinweis: Der Server kann eine Datei nicht in einem Schritt ersetzen; "
                         "die alte wurde jeweils erst entfernt, so dass eine Seite für einen "
                         "Moment fehlte.");
    if (r.Veraltet > 0)
        zeilen.push_back("Auf dem Server " + std::string(r.Veraltet == 1 ? "liegt " : "liegen ") +
                         Dateitext(r.Veraltet) +
                         " des Programms, die es im Datenordner nicht mehr gibt; " +
                         std::string(worte.VeraltetLoeschen) + " entfernt sie.");
    // Only for a failed run: the first failing file when one is known, the cause, then the files
    // still missing with the frontend's way to continue.
    if (!r) {
        if (r.Fehlgeschlagen > 0 && !r.ErsteFehlerhafteDatei.empty())
            zeilen.push_back("Zuerst fehlgeschlagen: " + r.ErsteFehlerhafteDatei);
        zeilen.push_back(r.Beschreibung);
        if (r.Ausstehend > 0)
            zeilen.push_back("Noch nicht online: " + Dateitext(r.Ausstehend) + ". " +
                             std::string(worte.Fortsetzen));
    }
    return zeilen;
}

std::string UnverschluesseltText(const Profil& p) {
    // Every Art other than Ftp is worded as WebDAV over http.
    return "Achtung: Die Verbindung ist unverschlüsselt (" +
           std::string(p.Art == Protokoll::Ftp ? "FTP" : "WebDAV über http") +
           "); Passwort und Seiten gehen lesbar über das Netz.";
}

bool VertrauenErfragbar(Uebertragungsfehler fehler, const Gegenstellenschluessel& schluessel) {
    // A changed host key is neither of these two errors, so it is never offered; without a
    // fingerprint there is nothing to compare.
    return (fehler == Uebertragungsfehler::HostUnbekannt ||
            fehler == Uebertragungsfehler::Zertifikat) &&
           !schluessel.Fingerabdruck.empty();
}

std::string HeuteAdresse(const Profil& p) {
    if (p.Adresse.empty())
        return {};
    std::string heute = p.Adresse;
    // A missing trailing slash is added, so ".../site" and ".../site/" both give
    // ".../site/heute.html".
    if (heute.back() != '/')
        heute += '/';
    return heute + "heute.html";
}

} // namespace tf::publish

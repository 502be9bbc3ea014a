/*
 * Turns the outcome of one curl step into an Uebertragungsfehler, and that into a German sentence.
 * FtpEinordnen first trusts the server's own reply line and code, HttpEinordnen the status of a
 * complete answer. Both fall back on Transportfehler for curl codes that concern the connection
 * itself. Verbindungsebene splits the categories into those that end a batch and those that
 * concern one file. Fehlersatz words each category with the host, user, activity and server words
 * the caller gathered.
 */
#include "core/publish/curl/curl_fehler.h"

#include "core/publish/curl/servertext.h"

namespace tf::publish {
namespace {

// Faults of the transport itself, whatever the protocol; Keiner when the code says nothing
// about the transport.
Uebertragungsfehler Transportfehler(CURLcode code) {
    // Only the codes listed here count as the transport's. Everything else, CURLE_OK included,
    // gives Keiner, so each caller picks its own fallback: FtpEinordnen looks at further codes,
    // HttpEinordnen answers Protokoll.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return Uebertragungsfehler::Adresse;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
        return Uebertragungsfehler::Verbindung;
    case CURLE_OPERATION_TIMEDOUT:
        return Uebertragungsfehler::Zeitueberschreitung;
    case CURLE_PEER_FAILED_VERIFICATION:
        return Uebertragungsfehler::Zertifikat;
    case CURLE_LOGIN_DENIED:
        return Uebertragungsfehler::Anmeldung;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
        return Uebertragungsfehler::Unterbrochen;
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        return Uebertragungsfehler::Lokal;
    case CURLE_ABORTED_BY_CALLBACK:
        return Uebertragungsfehler::Abgebrochen;
    case CURLE_REMOTE_DISK_FULL:
        return Uebertragungsfehler::Voll;
    default:
        return Uebertragungsfehler::Keiner;
    }
}

} // namespace

Uebertragungsfehler FtpEinordnen(CURLcode code, long antwort, std::string_view worte,
                                 bool angemeldet) {
    // Success wins over any reply code, even if a 4xx or 5xx line was read on the way.
    if (code == CURLE_OK)
        return Uebertragungsfehler::Keiner;
    // "500 OOPS: ..." is how a widespread server ends a session on a fault of its own (e.g. a
    // helper process of the session gone under load): it closes the connection after it, and
    // a new connection carries on. Before the login it names a setting of the server that
    // stays wrong however often the run connects.
    if (worte.substr(0, 8) == "500 OOPS")
        return angemeldet ? Uebertragungsfehler::Unterbrochen : Uebertragungsfehler::Anmeldung;
    // The server's reply code says more than curl's summary where there is one; curl reports
    // a 421 (the server closes the connection) as a time-out.
    switch (antwort) {
    // Example: CURLE_OPERATION_TIMEDOUT with reply 421 becomes Unterbrochen here, not
    // Zeitueberschreitung, so the sentence says the connection broke off.
    case 421:
    case 425:
    case 426:
        return Uebertragungsfehler::Unterbrochen;
    case 430:
    case 530:
        return Uebertragungsfehler::Anmeldung;
    // Example: 550 with CURLE_REMOTE_ACCESS_DENIED is KeinZugriff, but 550 with CURLE_RECV_ERROR
    // breaks out to Transportfehler and becomes Unterbrochen, so a failure on the wire is named
    // instead of the refusal.
    case 450:
    case 550:
    case 553:
        if (code != CURLE_OPERATION_TIMEDOUT && code != CURLE_COULDNT_CONNECT &&
            code != CURLE_SEND_ERROR && code != CURLE_RECV_ERROR)
            return Uebertragungsfehler::KeinZugriff;
        break;
    case 452:
    case 552:
        return Uebertragungsfehler::Voll;
    default:
        break;
    }
    if (const Uebertragungsfehler t = Transportfehler(code); t != Uebertragungsfehler::Keiner)
        return t;
    // Without a reply code there is no refusal of the server to name, so these count as Protokoll.
    // With one, e.g. CURLE_UPLOAD_FAILED after a 451, they count as KeinZugriff.
    if (code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_UPLOAD_FAILED || code == CURLE_QUOTE_ERROR)
        return antwort == 0 ? Uebertragungsfehler::Protokoll : Uebertragungsfehler::KeinZugriff;
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return Uebertragungsfehler::Fehlt;
    return Uebertragungsfehler::Protokoll;
}

Uebertragungsfehler HttpEinordnen(CURLcode code, long status) {
    // A failed curl step never looks at the status. Failures that Transportfehler does not claim
    // are Protokoll.
    if (code != CURLE_OK) {
        const Uebertragungsfehler t = Transportfehler(code);
        return t == Uebertragungsfehler::Keiner ? Uebertragungsfehler::Protokoll : t;
    }
    if (status >= 200 && status < 300)
        return Uebertragungsfehler::Keiner;
    // In WebDAV a PUT or MKCOL whose parent collection is missing is answered with 409, hence
    // Fehlt. Unlisted statuses, 3xx included since redirects are not followed, are Protokoll.
    switch (status) {
    case 401:
    case 407:
        return Uebertragungsfehler::Anmeldung;
    case 403:
    case 405:
        return Uebertragungsfehler::KeinZugriff;
    case 404:
    case 409:
    case 410:
        return Uebertragungsfehler::Fehlt;
    case 413:
    case 507:
        return Uebertragungsfehler::Voll;
    case 502:
    case 503:
    case 504:
        return Uebertragungsfehler::Unterbrochen;
    default:
        return Uebertragungsfehler::Protokoll;
    }
}

// The categories not listed (file-level ones such as Fehlt or Voll, and Keiner) give false and do
// not by themselves stop the batch.
bool Verbindungsebene(Uebertragungsfehler fehler) {
    switch (fehler) {
    case Uebertragungsfehler::Adresse:
    case Uebertragungsfehler::Verbindung:
    case Uebertragungsfehler::Zeitueberschreitung:
    case Uebertragungsfehler::HostUnbekannt:
    case Uebertragungsfehler::HostGeaendert:
    case Uebertragungsfehler::Zertifikat:
    case Uebertragungsfehler::Anmeldung:
    case Uebertragungsfehler::Unterbrochen:
        return true;
    default:
        return false;
    }
}

std::string Fehlersatz(Uebertragungsfehler fehler, const Fehlerumstand& u) {
    // `bei` carries its own leading space, so an empty Taetigkeit leaves no double space. Example:
    // "Keine Verbindung zu host:21 beim Hochladen von „2026/0101.html“: …".
    const std::string bei = u.Taetigkeit.empty() ? std::string() : " " + u.Taetigkeit;
    std::string satz;
    switch (fehler) {
    case Uebertragungsfehler::Keiner:
        return {};
    case Uebertragungsfehler::Adresse:
        satz = "Der Server „" + u.Host + "“ ist unbekannt: sein Name lässt sich nicht auflösen.";
        break;
    case Uebertragungsfehler::Verbindung:
        satz = "Keine Verbindung zu " + u.Host + bei + ": der Server nimmt keine Verbindung an.";
        break;
    case Uebertragungsfehler::Zeitueberschreitung:
        satz = "Zeitüberschreitung" + bei + ": " + u.Host + " antwortet seit " + std::to_string(u.Frist) +
               " s nicht.";
        break;
    case Uebertragungsfehler::HostUnbekannt:
    case Uebertragungsfehler::HostGeaendert:
    case Uebertragungsfehler::Zertifikat:
        satz = "Dem Server " + u.Host + " wird nicht vertraut" + bei + ".";
        break;
    case Uebertragungsfehler::Anmeldung:
        satz = "Die Anmeldung als „" + u.Benutzer + "“ bei " + u.Host +
               " wurde abgelehnt: Benutzername oder Passwort sind falsch.";
        break;
    case Uebertragungsfehler::KeinZugriff:
        satz = u.Host + " verweigert den Zugriff" + bei + ".";
        break;
    case Uebertragungsfehler::Fehlt:
        satz = "Nicht vorhanden" + bei + " auf " + u.Host + ".";
        break;
    case Uebertragungsfehler::Voll:
        satz = "Auf " + u.Host + " ist kein Platz mehr frei" + bei + " (Speicher oder Kontingent erschöpft).";
        break;
    case Uebertragungsfehler::Unterbrochen:
        satz = "Die Verbindung zu " + u.Host + " ist" + bei + " abgebrochen.";
        break;
    case Uebertragungsfehler::Protokoll:
        satz = u.Host + " hat" + bei + " unerwartet geantwortet.";
        break;
    case Uebertragungsfehler::Abgebrochen:
        satz = "Abgebrochen" + bei + ".";
        break;
    case Uebertragungsfehler::Lokal:
        satz = "Eine lokale Datei kann nicht gelesen werden" + bei + ".";
        break;
    }
    const std::string worte = Anzeigbar(u.Serverworte);
    if (!worte.empty())
        satz += " Der Server meldet: „" + worte + "“.";
    return satz;
}

} // namespace tf::publish

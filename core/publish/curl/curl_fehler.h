#pragma once
// What a failed step on an FTP or WebDAV server means (from curl's code and the server's reply
// code), and the German sentence that says so.
#include <curl/curl.h>

#include <string>
#include <string_view>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

// A step of FTP: curl's code, the server's last reply code (0: none) and that reply's line;
// `angemeldet`: the session had logged in (a connection used again, or a 230 in this step).
// "500 OOPS" ends a session that stood like a lost connection, but before the login it is a
// fault of the server's configuration that no new attempt cures (Anmeldung).
Uebertragungsfehler FtpEinordnen(CURLcode code, long antwort, std::string_view worte = {},
                                 bool angemeldet = true);
// A step of HTTP: curl's code, and for a complete answer its status (e.g. 403).
Uebertragungsfehler HttpEinordnen(CURLcode code, long status);

// Faults that concern the connection, not one file: the batch stops at them.
bool Verbindungsebene(Uebertragungsfehler fehler);

// What the sentence names.
struct Fehlerumstand {
    std::string Host;       // "host:port"
    std::string Benutzer;
    std::string Taetigkeit; // "beim Hochladen von „2026/0101.html“"
    std::string Serverworte; // the server's own words (its last reply), shown as they are
    long Frist = 0;         // seconds, for Zeitueberschreitung
};

std::string Fehlersatz(Uebertragungsfehler fehler, const Fehlerumstand& u);

} // namespace tf::publish

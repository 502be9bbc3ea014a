/*
 * Turns a system error into German words for messages, either from its errno value through a
 * switch or from a library's English text by searching that text for known phrases.
 * SystemfehlerAusText maps most phrases to an errno value and then calls Systemfehlertext, so both
 * paths word the same error alike. Phrases without an errno value carry their own German words.
 */
#include "core/base/systemfehler.h"

#include <cerrno>

namespace tf {
namespace {

// The C library's English words for the errno values worded below, and the resolver's words
// for a name that cannot be found (fehlernummer 0: `deutsch` is used).
struct EnglischerText {
    std::string_view Englisch;
    int Fehlernummer;
    std::string_view Deutsch;
};

// Rows are searched from the first on, and the first phrase found anywhere in the text wins, so a
// phrase that contains another phrase must come before it. "No such file or directory" carries its
// own words because Systemfehlertext words ENOENT as a missing folder.
constexpr EnglischerText kEnglisch[] = {
    {"Connection refused", ECONNREFUSED, {}},
    {"Connection reset by peer", ECONNRESET, {}},
    {"Connection timed out", ETIMEDOUT, {}},
    {"Software caused connection abort", ECONNABORTED, {}},
    {"No route to host", EHOSTUNREACH, {}},
    {"Host is down", EHOSTDOWN, {}},
    {"Network is unreachable", ENETUNREACH, {}},
    {"Network is down", ENETDOWN, {}},
    {"Broken pipe", EPIPE, {}},
    {"Cannot assign requested address", EADDRNOTAVAIL, {}},
    {"Permission denied", EACCES, {}},
    {"Operation not permitted", EPERM, {}},
    {"No space left on device", ENOSPC, {}},
    {"Disk quota exceeded", EDQUOT, {}},
    {"Read-only file system", EROFS, {}},
    {"No such file or directory", 0, "Datei oder Ordner nicht vorhanden"},
    {"Too many open files", EMFILE, {}},
    {"Input/output error", EIO, {}},
    {"Name or service not known", 0, "Servername nicht gefunden"},
    {"No address associated with hostname", 0, "Servername nicht gefunden"},
    {"Temporary failure in name resolution", 0,
     "Namensauflösung gescheitert (kein Netz oder kein Namensdienst erreichbar)"},
};

} // namespace

// EACCES and EPERM share one text, and so do EMFILE and ENFILE.
std::string Systemfehlertext(int fehlernummer) {
    switch (fehlernummer) {
    case ENOSPC:
        return "kein Platz mehr auf dem Datenträger";
    case EDQUOT:
        return "Speicherkontingent erschöpft";
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EROFS:
        return "Datenträger ist schreibgeschützt";
    case ENOENT:
        return "Ordner nicht vorhanden";
    case ENOTDIR:
        return "ein Teil des Pfades ist kein Ordner";
    case EISDIR:
        return "ein Ordner steht an dieser Stelle";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    case ENAMETOOLONG:
        return "Name zu lang";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ECONNREFUSED:
        return "Verbindung abgelehnt";
    case ECONNRESET:
        return "Verbindung von der Gegenseite zurückgesetzt";
    case ETIMEDOUT:
        return "Zeitüberschreitung";
    case ECONNABORTED:
        return "Verbindung abgebrochen";
    case EHOSTUNREACH:
        return "Rechner nicht erreichbar";
    case EHOSTDOWN:
        return "Rechner nicht in Betrieb";
    case ENETUNREACH:
        return "Netz nicht erreichbar";
    case ENETDOWN:
        return "Netz nicht verfügbar";
    case EPIPE:
        return "Verbindung unterbrochen";
    case EADDRNOTAVAIL:
        return "Adresse nicht verfügbar";
    default:
        // Unlisted values, 0 included, keep their number, e.g. "Systemfehler 0".
        return "Systemfehler " + std::to_string(fehlernummer);
    }
}

std::string SystemfehlerAusText(std::string_view englisch) {
    for (const EnglischerText& t : kEnglisch)
        if (englisch.find(t.Englisch) != std::string_view::npos)
            return t.Fehlernummer ? Systemfehlertext(t.Fehlernummer) : std::string(t.Deutsch);
    // Empty when no phrase occurs, which is also the result for an empty text.
    return {};
}

} // namespace tf

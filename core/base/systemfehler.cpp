#include "core/base/systemfehler.h"

#include <cerrno>

namespace tf {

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
    default:
        return "Systemfehler " + std::to_string(fehlernummer);
    }
}

} // namespace tf

#pragma once
// Why the system refused a file operation, in German words for the user's messages.
#include <string>

namespace tf {

// The cause behind an errno value, e.g. "kein Platz mehr auf dem Datenträger" for ENOSPC or
// "keine Berechtigung" for EACCES; other values as "Systemfehler N".
std::string Systemfehlertext(int fehlernummer);

} // namespace tf

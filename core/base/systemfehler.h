#pragma once
// Why the system refused a file operation or a connection, in German words for the user's
// messages. The one place where system errors are worded: the file code and every protocol
// (from errno, or from the English words a library reports) go through here.
#include <string>
#include <string_view>

namespace tf {

// The cause behind an errno value, e.g. "kein Platz mehr auf dem Datenträger" for ENOSPC,
// "keine Berechtigung" for EACCES or "Verbindung abgelehnt" for ECONNREFUSED; other values as
// "Systemfehler N".
std::string Systemfehlertext(int fehlernummer);

// The German words for the system error that an English text of a library names: the C
// library's words for an errno value ("Connection refused", "No space left on device") or the
// resolver's ("Name or service not known"), also inside a longer text ("Socket error:
// Connection reset by peer"). Empty when the text names none of them.
std::string SystemfehlerAusText(std::string_view englisch);

} // namespace tf

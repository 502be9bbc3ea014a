#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace/arbeitsbereich.h"

namespace tf::cli {

inline constexpr int kErfolg = 0;
inline constexpr int kAbgelehnt = 1;    // the system refuses (precondition, data file)
inline constexpr int kAufruffehler = 2; // usage error

struct Kontext {
    Arbeitsbereich Bereich;
    std::vector<std::string> Argumente; // arguments after the command name
    std::ostream& Aus;
    std::ostream& Fehler;
};

using Befehl = int (*)(Kontext&);

// Commands register themselves from their own source file:
//   static const bool registriert = tf::cli::BefehlRegistrieren("years", "years", &Years);
bool BefehlRegistrieren(std::string_view name, std::string_view aufruf, Befehl befehl);

// Writes "Aufruf: tagesfunke <aufruf>" to the error stream and returns kAufruffehler.
int Aufruffehler(Kontext& k, std::string_view aufruf);

// A message of the engine for the terminal: its CR LF line ends become plain line ends.
std::string Terminaltext(std::string_view meldung);

} // namespace tf::cli

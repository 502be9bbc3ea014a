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
inline constexpr int kGesperrt = 3;     // publish: another run holds the destination
inline constexpr int kUnterbrochen = 4; // publish: cancelled by a signal

struct Kontext {
    Arbeitsbereich Bereich;
    std::vector<std::string> Argumente; // arguments after the command name
    std::ostream& Aus;
    std::ostream& Fehler;
    // The folder of the running `tagesfunke` (the editor is installed beside it).
    fs::path Programmdateiordner = {};
};

using Befehl = int (*)(Kontext&);

// One way to call a command, e.g. {"generate JAHR [--preset NAME]", "schreibt ..."}.
struct Aufrufform {
    std::string_view Aufruf; // without the leading "tagesfunke "
    std::string_view Kurz;   // one line for the overview of `tagesfunke --help`
};

// What `tagesfunke --help` and `tagesfunke NAME --help` say about a command (German).
struct Befehlsbeschreibung {
    std::string_view Name;
    std::vector<Aufrufform> Formen;
    std::string_view Hilfe; // paragraphs after the usage lines of the command's own help
};

// Commands register themselves from their own source file:
//   const bool registriert = tf::cli::BefehlRegistrieren(kBeschreibung, &Years);
bool BefehlRegistrieren(const Befehlsbeschreibung& beschreibung, Befehl befehl);

// The usage lines "Aufruf: tagesfunke ..." of one command.
void AufrufAusgeben(std::ostream& os, const Befehlsbeschreibung& beschreibung);

// Writes the command's usage lines and where to read more to the error stream; returns kAufruffehler.
int Aufruffehler(Kontext& k, const Befehlsbeschreibung& beschreibung);

// A message of the engine for the terminal: its CR LF line ends become plain line ends.
std::string Terminaltext(std::string_view meldung);

} // namespace tf::cli

// Command line of the editor: the same engine as the window, without questions.
#include <iostream>
#include <map>
#include <optional>

#include "cli/befehle.h"
#include "core/version.h"
#include "core/workspace/ordnerlage.h"

namespace tf::cli {
namespace {

// Runs the command line. Each command file registers its description and entry function in a
// name-sorted table during static initialisation. main reads the global options, looks up the
// command word and calls its function with a Kontext built from the workspace and the remaining
// arguments. Help, version and call errors are handled before any command runs, and a --help or -h
// anywhere after the command word shows that command's help instead of running it.
struct Eintrag {
    const Befehlsbeschreibung* Beschreibung;
    Befehl Ausfuehren;
};

// A function-local static, so registrations from other files during their static initialisation
// find the table constructed, whatever order the files are initialised in.
std::map<std::string, Eintrag, std::less<>>& Tabelle() {
    static std::map<std::string, Eintrag, std::less<>> t;
    return t;
}

// The program's folder is the parent of /proc/self/exe's target. If that link cannot be read,
// argv0 made absolute against the current directory is used.
fs::path EigenerOrdner(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

void Hilfe(std::ostream& os) {
    os << "Aufruf: tagesfunke [--program-dir ORDNER] [--data-dir ORDNER] BEFEHL [ARGUMENTE]\n"
          "       tagesfunke BEFEHL --help\n"
          "       tagesfunke --help | --version\n"
          "\n"
          "Erstellt aus den Jahresdateien der Herrnhuter Losungen die Tagesfunke, eine\n"
          "Internetausgabe mit einer Seite je Tag, ohne Fenster und ohne Rückfragen.\n"
          "\n"
          "Befehle:\n";
    // Every form of every registered command is listed, in name order.
    for (const auto& [name, e] : Tabelle())
        for (const Aufrufform& f : e.Beschreibung->Formen)
            os << "  " << f.Aufruf << "\n      " << f.Kurz << "\n";
    os << "\n"
          "Optionen:\n"
          "  --program-dir ORDNER  Programmordner, in dem Hilfe/ und System/ liegen (statt\n"
          "                        der Ordner neben dem Programm bzw. im Benutzerordner)\n"
          "  --data-dir ORDNER     Datenordner für die erstellten Seiten (statt\n"
          "                        ~/.local/share/Kolvander/Editor für "
          "Tagesfunke/Internet/losung)\n"
          "  -h, --help            zeigt diese Hilfe; nach einem Befehl die Hilfe des Befehls\n"
          "  --version             gibt die Versionsnummer aus\n"
          "\n"
          "Exit-Status: 0 bei Erfolg, 1 wenn das Programm ablehnt (eine Voraussetzung fehlt\n"
          "oder die Datendatei ist fehlerhaft), 2 bei einem Aufruffehler.\n"
          "Ausführlich: man tagesfunke\n";
}

bool IstHilfe(std::string_view a) {
    return a == "--help" || a == "-h";
}

void BefehlHilfe(std::ostream& os, const Befehlsbeschreibung& b) {
    AufrufAusgeben(os, b);
    os << "\n" << b.Hilfe << "\n";
}

} // namespace

bool BefehlRegistrieren(const Befehlsbeschreibung& beschreibung, Befehl befehl) {
    // A second registration under the same name replaces the first. The table keeps only a pointer
    // to the description, so the description must live as long as the table, as the file-scope
    // constants do.
    Tabelle()[std::string(beschreibung.Name)] = Eintrag{&beschreibung, befehl};
    return true;
}

void AufrufAusgeben(std::ostream& os, const Befehlsbeschreibung& beschreibung) {
    // Only the first form gets the Aufruf: prefix; later forms get eight spaces of the same width,
    // so the forms line up.
    std::string_view anfang = "Aufruf: ";
    for (const Aufrufform& f : beschreibung.Formen) {
        os << anfang << "tagesfunke " << f.Aufruf << "\n";
        anfang = "        ";
    }
}

// Prints the usage and a pointer to the command's help, then returns kAufruffehler, which is exit
// status 2.
int Aufruffehler(Kontext& k, const Befehlsbeschreibung& beschreibung) {
    AufrufAusgeben(k.Fehler, beschreibung);
    k.Fehler << "Mehr dazu: tagesfunke " << beschreibung.Name << " --help\n";
    return kAufruffehler;
}

// Turns CRLF line ends into LF by dropping each CR that comes directly before an LF. A lone CR is
// kept, e.g. a\r\nb\rc becomes a\nb\rc.
std::string Terminaltext(std::string_view meldung) {
    std::string s;
    s.reserve(meldung.size());
    for (std::size_t i = 0; i < meldung.size(); ++i) {
        if (meldung[i] == '\r' && i + 1 < meldung.size() && meldung[i + 1] == '\n')
            continue;
        s += meldung[i];
    }
    return s;
}

} // namespace tf::cli

int main(int argc, char** argv) {
    using namespace tf::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<tf::fs::path> programmordner;
    std::optional<tf::fs::path> datenordner;
    std::size_t i = 0;
    // Global options are read up to the first word that does not start with a dash, and that word
    // is taken as the command. -h, --help and --version act at once, even after other options.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (IstHilfe(a)) {
            Hilfe(std::cout);
            return kErfolg;
        }
        if (a == "--version") {
            std::cout << "tagesfunke " << tf::kVersion << "\n";
            return kErfolg;
        }
        if (a == "--program-dir" || a == "--data-dir") {
            if (i + 1 >= args.size()) {
                std::cerr << "Die Option " << a << " braucht einen Ordner.\n\n";
                Hilfe(std::cerr);
                return kAufruffehler;
            }
            (a == "--program-dir" ? programmordner : datenordner) = tf::fs::path(args[++i]);
            continue;
        }
        if (!a.empty() && a[0] == '-') {
            std::cerr << "Unbekannte Option: " << a << "\n\n";
            Hilfe(std::cerr);
            return kAufruffehler;
        }
        break;
    }
    // No command word at all prints the help to the error stream and counts as a call error.
    if (i >= args.size()) {
        Hilfe(std::cerr);
        return kAufruffehler;
    }
    const auto it = Tabelle().find(args[i]);
    if (it == Tabelle().end()) {
        std::cerr << "Unbekannter Befehl: " << args[i] << "\n\n";
        Hilfe(std::cerr);
        return kAufruffehler;
    }
    // Everything after the command word belongs to the command, including words that look like
    // global options.
    std::vector<std::string> befehlsargumente(args.begin() + static_cast<long>(i) + 1, args.end());
    for (const std::string& a : befehlsargumente)
        if (IstHilfe(a)) {
            BefehlHilfe(std::cout, *it->second.Beschreibung);
            return kErfolg;
        }
    // EigenerOrdner is computed twice: once for the workspace setup and once to be stored in the
    // Kontext.
    Kontext k{
        tf::ProgrammArbeitsbereichEinrichten(EigenerOrdner(argv[0]), programmordner, datenordner),
        std::move(befehlsargumente), std::cout, std::cerr, EigenerOrdner(argv[0])};
    return it->second.Ausfuehren(k);
}

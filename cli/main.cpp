// Command line of the editor: the same engine as the window, without questions.
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

#include "cli/befehle.h"
#include "core/version.h"

namespace tf::cli {
namespace {

struct Eintrag {
    std::string Aufruf;
    Befehl Ausfuehren;
};

std::map<std::string, Eintrag, std::less<>>& Tabelle() {
    static std::map<std::string, Eintrag, std::less<>> t;
    return t;
}

fs::path EigenerOrdner(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

void Hilfe(std::ostream& os) {
    os << "Aufruf: tagesfunke [--program-dir DIR] [--data-dir DIR] <Befehl> [Argumente]\n"
          "       tagesfunke --help | --version\n\nBefehle:\n";
    for (const auto& [name, e] : Tabelle())
        os << "  " << e.Aufruf << "\n";
}

} // namespace

bool BefehlRegistrieren(std::string_view name, std::string_view aufruf, Befehl befehl) {
    Tabelle()[std::string(name)] = Eintrag{std::string(aufruf), befehl};
    return true;
}

int Aufruffehler(Kontext& k, std::string_view aufruf) {
    k.Fehler << "Aufruf: tagesfunke " << aufruf << "\n";
    return kAufruffehler;
}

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
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            Hilfe(std::cout);
            return kErfolg;
        }
        if (a == "--version") {
            std::cout << "tagesfunke " << tf::kVersion << "\n";
            return kErfolg;
        }
        if (a == "--program-dir" || a == "--data-dir") {
            if (i + 1 >= args.size()) {
                std::cerr << "Option " << a << " braucht einen Ordner.\n";
                return kAufruffehler;
            }
            (a == "--program-dir" ? programmordner : datenordner) = tf::fs::path(args[++i]);
            continue;
        }
        break;
    }
    if (i >= args.size()) {
        Hilfe(std::cerr);
        return kAufruffehler;
    }
    const auto it = Tabelle().find(args[i]);
    if (it == Tabelle().end()) {
        std::cerr << "Unbekannter Befehl: " << args[i] << "\n";
        Hilfe(std::cerr);
        return kAufruffehler;
    }
    Kontext k{
        tf::ArbeitsbereichEinrichten(programmordner.value_or(EigenerOrdner(argv[0])), datenordner),
        std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()), std::cout,
        std::cerr};
    return it->second.Ausfuehren(k);
}

#pragma once
// The command line's publish in a home folder of the test's own: ~/.netrc with the profile's
// password, the program run there without a keyring or a terminal, and what its summary and
// the edition's trees are asked for.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ausgabe/jahrgang.h"
#include "tests/support/hilfen.h"

namespace tf::publish::test {

// ~/.netrc below `heim` with the password of `benutzer` at 127.0.0.1, readable by the user alone
// (a ~/.netrc that others may read is not used).
inline void NetrcAnlegen(const std::filesystem::path& heim, const std::string& benutzer,
                         const std::string& passwort) {
    const std::filesystem::path netrc = heim / ".netrc";
    tf::test::DateiAnlegen(netrc,
                           "machine 127.0.0.1 login " + benutzer + " password " + passwort + "\n");
    std::filesystem::permissions(netrc, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
}

// The program with `heim` as home on the edition of `jahrgang`, without a keyring (no session
// bus) and without XDG_CONFIG_HOME; the command's words follow.
inline std::vector<std::string> AufrufImHeim(const std::filesystem::path& heim,
                                             const tf::test::Demojahrgang& jahrgang) {
    return {"env",
            "-u",
            "DBUS_SESSION_BUS_ADDRESS",
            "-u",
            "XDG_CONFIG_HOME",
            "HOME=" + heim.string(),
            "XDG_RUNTIME_DIR=" + heim.string(),
            std::string(TF_BINARY_DIR) + "/tagesfunke",
            "--program-dir",
            jahrgang.Programm().string(),
            "--data-dir",
            jahrgang.Daten().string()};
}

// AufrufImHeim through the shell with no input: `argumente` is shell text (quote paths with
// ShellWort); `vorne` goes before the program (e.g. "timeout -s KILL 0.5").
inline tf::test::Ausgabe BefehlImHeim(const std::filesystem::path& heim,
                                      const tf::test::Demojahrgang& jahrgang,
                                      const std::string& argumente,
                                      const std::string& vorne = {}) {
    std::string zeile = vorne;
    for (const std::string& wort : AufrufImHeim(heim, jahrgang))
        zeile += " " + tf::test::ShellWort(wort);
    return tf::test::ProzessAusfuehren(zeile + " " + argumente + " </dev/null");
}

// The line of `text` from the first `anfang` to its end; empty when there is none.
inline std::string Zeile(const std::string& text, std::string_view anfang) {
    const std::size_t p = text.find(anfang);
    return p == std::string::npos ? std::string() : text.substr(p, text.find('\n', p) - p);
}

// How many files of `nachher` are new or hold other bytes than in `vorher`.
inline std::size_t GeaenderteDateien(const std::map<std::string, std::string>& vorher,
                                     const std::map<std::string, std::string>& nachher) {
    std::size_t n = 0;
    for (const auto& [pfad, bytes] : nachher) {
        const auto it = vorher.find(pfad);
        n += it == vorher.end() || it->second != bytes;
    }
    return n;
}

} // namespace tf::publish::test

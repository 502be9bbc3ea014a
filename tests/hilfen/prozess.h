#pragma once
// Running the executables from tests: a shell command with its exit code and both outputs.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/hilfen/dateien.h"

namespace tf::test {

struct Prozesslauf {
    int code = -1; // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// `s` as one single-quoted shell word.
inline std::string ShellWort(std::string_view s) {
    std::string w = "'";
    for (const char c : s) {
        if (c == '\'')
            w += "'\\''";
        else
            w += c;
    }
    return w + "'";
}

// Runs `befehl` through /bin/sh; stdout and stderr go through two files in `ablage`.
inline Prozesslauf ProzessAusfuehren(const std::string& befehl,
                                     const std::filesystem::path& ablage) {
    const auto out = ablage / "prozess.out";
    const auto err = ablage / "prozess.err";
    const int status = std::system(
        (befehl + " >" + ShellWort(out.string()) + " 2>" + ShellWort(err.string())).c_str());
    Prozesslauf l;
    l.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    l.out = DateiInhalt(out);
    l.err = DateiInhalt(err);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    std::filesystem::remove(err, ec);
    return l;
}

} // namespace tf::test

#pragma once
// Running the executables from tests: a shell command with its exit code and both outputs,
// and whole files read and written.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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

inline std::string DateiGanz(const std::filesystem::path& p) {
    std::string s;
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        char b[8192];
        std::size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0)
            s.append(b, n);
        std::fclose(f);
    }
    return s;
}

inline bool DateiGanzSchreiben(const std::filesystem::path& p, std::string_view inhalt) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
    return std::fclose(f) == 0 && ok;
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
    l.out = DateiGanz(out);
    l.err = DateiGanz(err);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    std::filesystem::remove(err, ec);
    return l;
}

} // namespace tf::test

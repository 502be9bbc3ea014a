#pragma once
// Helpers every test folder shares: temporary folders, files, the command line as a process,
// the lines of a page and little-endian integers. Independent of the engine, so that tests
// check the engine's bytes with their own means.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf::test {

namespace fs = std::filesystem;

// The one case-name generator of the parameterised tests: a row names itself (a member `Name`,
// `name` or `Bezeichnung`).
struct NachName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        const T& fall = info.param;
        if constexpr (requires { fall.Name; })
            return std::string(fall.Name);
        else if constexpr (requires { fall.name; })
            return std::string(fall.name);
        else
            return std::string(fall.Bezeichnung);
    }
};

// A fresh folder below the temporary directory, named after the process and the test,
// removed with the object.
class TempOrdner {
  public:
    TempOrdner();
    ~TempOrdner();
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;
    const fs::path& Pfad() const { return pfad_; }

  private:
    fs::path pfad_;
};

// Sets an environment variable (nullptr: removes it) for the object's lifetime and restores the
// value of before afterwards. Create it on the test's main thread before other threads start.
class Umgebungsvariable {
  public:
    Umgebungsvariable(const char* name, const char* wert);
    Umgebungsvariable(const char* name, const std::string& wert)
        : Umgebungsvariable(name, wert.c_str()) {}
    ~Umgebungsvariable();
    Umgebungsvariable(const Umgebungsvariable&) = delete;
    Umgebungsvariable& operator=(const Umgebungsvariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> alt_;
};

// The bytes of a file; empty when it cannot be read.
std::string DateiInhalt(const fs::path& p);
// Writes a file; false when it cannot be written.
bool DateiAnlegen(const fs::path& p, std::string_view bytes);
// Relative path → bytes of every file below `wurzel`.
std::map<std::string, std::string> Baum(const fs::path& wurzel);
// The bytes of tests/fixtures/<pfad>.
std::string Fixture(std::string_view pfad);

// Copies the installation files of resources/System into `systemordner` (created).
void InstallationsdateienKopieren(const fs::path& systemordner);

// Copies the folder `von` with everything below it into `nach` (made when missing; files
// there are replaced). False when `von` is missing or a part cannot be copied.
bool OrdnerKopieren(const fs::path& von, const fs::path& nach);

// Lays out a program folder at `programmordner` as the build has it: System/ and, unless
// `mitHilfe` is false, Hilfe/ copied from the build folder. False when copying failed.
bool ProgrammordnerAnlegen(const fs::path& programmordner, bool mitHilfe = true);

// One run of a process: exit code (-1 when it did not exit normally), stdout and stderr.
struct Ausgabe {
    int Code = -1;
    std::string Aus;
    std::string Fehler;
};
// `s` as one single-quoted shell word.
std::string ShellWort(std::string_view s);
// Runs `befehl` (shell text) through /bin/sh.
Ausgabe ProzessAusfuehren(std::string_view befehl);
// Runs the built `tagesfunke --program-dir <programmordner> --data-dir <datenordner>
// <argumente>`; `argumente` is shell text (quote paths with ShellWort).
Ausgabe TagesfunkeAufrufen(const fs::path& programmordner, const fs::path& datenordner,
                           std::string_view argumente);
// The shell text of that call, to run it inside another command.
std::string TagesfunkeBefehl(const fs::path& programmordner, const fs::path& datenordner,
                             std::string_view argumente);

// A program killed in the middle of its work (strace's fault injection, Debian package strace).
// Why such a kill cannot be made here (strace missing, tracing not allowed); empty when it can.
// Probed once with the built `tagesfunke`.
std::string AbbruchNichtMoeglichGrund();
// Runs `befehl` (shell text of one program) under strace, which kills it with SIGKILL when it
// calls rename for the n-th time (1-based), before that rename happens. At most 60 s.
Ausgabe BeimRenameAbbrechen(int n, std::string_view befehl);
// The exit code the shell reports for a program killed with SIGKILL.
inline constexpr int kGetoetet = 128 + 9;
// How often `befehl` calls rename when it runs to its end (-1 when that cannot be traced).
int RenamesZaehlen(std::string_view befehl);
// The calls of rename, fsync and fdatasync that `befehl` makes, one line each as strace writes
// them with the paths of the file descriptors, e.g. `fsync(3</tmp/x/.a.tf-7-abcdef>) = 0` and
// `rename("/tmp/x/.a.tf-7-abcdef", "/tmp/x/a") = 0` (no process id, no escapes).
std::vector<std::string> Schreibspur(std::string_view befehl);
// In such a trace: the temporary file was flushed before its rename over `ziel`, and the folder
// of `ziel` after it.
::testing::AssertionResult GesichertErsetzt(const std::vector<std::string>& spur,
                                            const fs::path& ziel);
// Relative paths of the temporary files of a replace below `wurzel` ("." + name + ".tf-" +
// process id + "-" + six letters or digits), found with the test's own pattern.
std::vector<std::string> Zwischendateien(const fs::path& wurzel);

// The font list of the standard style in the pages.
inline constexpr std::string_view kArial = "Arial,Helvetica,Geneva,Swiss,SunSans-Regular";

// Lines of a page split at CR LF (the text after the last CR LF is the last element).
std::vector<std::string> Zeilen(std::string_view seite);
// Lines of a terminal text split at LF (no element after a final LF).
std::vector<std::string> Textzeilen(std::string_view text);
bool HatZeile(std::string_view seite, std::string_view zeile);
// Index of the first line equal to `zeile`; z.size() when there is none.
std::size_t Index(const std::vector<std::string>& z, std::string_view zeile);
// `n` lines from index `ab` on, each followed by CR LF.
std::string Block(const std::vector<std::string>& z, std::size_t ab, std::size_t n);
// How often `teil` occurs in `text` (overlapping occurrences count).
std::size_t Anzahl(std::string_view text, std::string_view teil);
// Only CR LF line ends, and only ASCII: fixed texts and encoded data need no other byte.
::testing::AssertionResult SaubereSeite(std::string_view seite);

// Little-endian integers at a byte offset.
std::int32_t Int32An(std::string_view bytes, std::size_t offset);
std::int16_t Int16An(std::string_view bytes, std::size_t offset);
void Int32Setzen(std::string& bytes, std::size_t offset, std::int64_t wert);
void Int16Setzen(std::string& bytes, std::size_t offset, std::int16_t wert);
// Four bytes of a little-endian int32.
std::string Le32(std::int64_t wert);

// The id of a process that has ended.
pid_t BeendeterProzess();

} // namespace tf::test

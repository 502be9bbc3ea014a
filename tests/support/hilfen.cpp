/*
 * Support routines for tests: temporary folders and environment variables that undo themselves on
 * destruction, file and folder helpers, shell commands with captured output, and strace-based
 * checks of how a program renames and flushes files. Command lines are built from ShellWort-quoted
 * parts and run through ProzessAusfuehren, which all the command-running helpers here use. The
 * strace helpers trace rename and flush calls and can kill the program on its nth rename.
 * GesichertErsetzt checks the traced order of a replacement made through a temporary file. The
 * rest splits text into lines and reads or writes little-endian integers in byte strings.
 */
#include "tests/support/hilfen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace tf::test {

TempOrdner::TempOrdner() {
    // The process id, a per-process counter and the test name keep apart the folders of parallel
    // test processes and of several folders within one test.
    static std::atomic<int> zaehler{0};
    std::string name = "tf_test_" + std::to_string(::getpid()) + "_" + std::to_string(zaehler++);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("_") + info->name();
    // Parameterised test names contain '/', which would otherwise create subfolders.
    std::replace(name.begin(), name.end(), '/', '_');
    pfad_ = fs::temp_directory_path() / name;
    // Removes a leftover folder of the same name before creating the new one.
    fs::remove_all(pfad_);
    fs::create_directories(pfad_);
}

TempOrdner::~TempOrdner() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(pfad_, ec);
}

Umgebungsvariable::Umgebungsvariable(const char* name, const char* wert) : name_(name) {
    // The old value is copied before setenv, which may overwrite the string that getenv returned.
    // A null wert unsets the variable.
    if (const char* alt = std::getenv(name))
        alt_ = alt;
    if (wert)
        ::setenv(name, wert, 1);
    else
        ::unsetenv(name);
}

Umgebungsvariable::~Umgebungsvariable() {
    // Restores the saved value, or removes the variable if it did not exist before.
    if (alt_)
        ::setenv(name_, alt_->c_str(), 1);
    else
        ::unsetenv(name_);
}

std::string DateiInhalt(const fs::path& p) {
    // A file that cannot be opened yields an empty string.
    std::ifstream ein(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

bool DateiAnlegen(const fs::path& p, std::string_view bytes) {
    std::ofstream aus(p, std::ios::binary | std::ios::trunc);
    aus.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    aus.close();
    // The stream state after close reflects failures in opening, writing and the final flush.
    return static_cast<bool>(aus);
}

// Keys are paths relative to wurzel, so two trees in different places compare with one map
// comparison. Folders without files do not appear.
std::map<std::string, std::string> Baum(const fs::path& wurzel) {
    std::map<std::string, std::string> b;
    for (const auto& e : fs::recursive_directory_iterator(wurzel))
        if (e.is_regular_file())
            b[fs::relative(e.path(), wurzel).string()] = DateiInhalt(e.path());
    return b;
}

std::string Fixture(std::string_view pfad) {
    return DateiInhalt(fs::path(TF_SOURCE_DIR) / "tests" / "fixtures" / pfad);
}

void InstallationsdateienKopieren(const fs::path& systemordner) {
    // The throwing overload of fs::copy, so a missing source folder fails the test at once.
    fs::copy(fs::path(TF_SOURCE_DIR) / "resources" / "System", systemordner,
             fs::copy_options::recursive);
}

bool OrdnerKopieren(const fs::path& von, const fs::path& nach) {
    std::error_code ec;
    if (!fs::is_directory(von, ec))
        return false;
    fs::create_directories(nach, ec);
    // Files already in nach are overwritten, and any error yields false instead of an exception.
    fs::copy(von, nach, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool ProgrammordnerAnlegen(const fs::path& programmordner, bool mitHilfe) {
    const fs::path gebaut(TF_BINARY_DIR);
    // The Hilfe folder is copied only if mitHilfe is set, and not at all when copying System
    // fails.
    return OrdnerKopieren(gebaut / "System", programmordner / "System") &&
           (!mitHilfe || OrdnerKopieren(gebaut / "Hilfe", programmordner / "Hilfe"));
}

// Wraps s in single quotes for the shell, turning each quote inside into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string ShellWort(std::string_view s) {
    std::string w = "'";
    for (const char c : s) {
        if (c == '\'')
            w += "'\\''";
        else
            w += c;
    }
    return w + "'";
}

Ausgabe ProzessAusfuehren(std::string_view befehl) {
    // The folder lives until the function returns, which is after both output files have been
    // read.
    const TempOrdner ablage;
    const fs::path aus = ablage.Pfad() / "aus.txt";
    const fs::path fehler = ablage.Pfad() / "fehler.txt";
    const std::string zeile =
        std::string(befehl) + " >" + ShellWort(aus.string()) + " 2>" + ShellWort(fehler.string());
    const int status = std::system(zeile.c_str());
    Ausgabe a;
    // A shell that does not end normally, for example one killed by a signal, reports -1 instead
    // of an exit code.
    a.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    a.Aus = DateiInhalt(aus);
    a.Fehler = DateiInhalt(fehler);
    return a;
}

std::string TagesfunkeBefehl(const fs::path& programmordner, const fs::path& datenordner,
                             std::string_view argumente) {
    // The binary path and both folders are quoted, while argumente is appended unquoted so callers
    // can pass several words.
    return ShellWort(std::string(TF_BINARY_DIR) + "/tagesfunke") + " --program-dir " +
           ShellWort(programmordner.string()) + " --data-dir " + ShellWort(datenordner.string()) +
           " " + std::string(argumente);
}

Ausgabe TagesfunkeAufrufen(const fs::path& programmordner, const fs::path& datenordner,
                           std::string_view argumente) {
    return ProzessAusfuehren(TagesfunkeBefehl(programmordner, datenordner, argumente));
}

namespace {

// strace for one program and its children, bounded in time.
std::string Strace(std::string_view optionen, std::string_view befehl) {
    // -f follows child processes and -qq suppresses strace's own attach and exit messages; timeout
    // ends a hanging run after 60 seconds.
    return "timeout 60 strace -f -qq " + std::string(optionen) + " " +
           std::string(befehl);
}

} // namespace

Ausgabe BeimRenameAbbrechen(int n, std::string_view befehl) {
    // Traces only rename and sends SIGKILL on the nth rename call; the trace output itself is
    // discarded.
    return ProzessAusfuehren(Strace("-o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=" +
                                        std::to_string(n),
                                    befehl));
}

int RenamesZaehlen(std::string_view befehl) {
    const TempOrdner ablage;
    const fs::path spur = ablage.Pfad() / "spur.txt";
    const Ausgabe a =
        ProzessAusfuehren(Strace("-o " + ShellWort(spur.string()) + " -e trace=rename", befehl));
    // A failed run returns -1, so it cannot be confused with a run that made no renames.
    if (a.Code != 0)
        return -1;
    return static_cast<int>(Anzahl(DateiInhalt(spur), "rename("));
}

std::string AbbruchNichtMoeglichGrund() {
    // Computed once per test process. An empty string means that injecting a kill works here;
    // anything else is the reason it does not.
    static const std::string grund = [] {
        if (ProzessAusfuehren("command -v strace").Code != 0)
            return std::string("strace ist nicht installiert (Debian-Paket strace)");
        // One rename: the settings file. Killed before it, the program leaves no settings file.
        const TempOrdner t;
        const Ausgabe a = BeimRenameAbbrechen(1, TagesfunkeBefehl(t.Pfad(), t.Pfad() / "daten",
                                                                  "settings reset"));
        // Any other exit code, or a settings file left behind, means the kill did not land before
        // the rename; the reason then carries the exit code and stderr.
        if (a.Code != kGetoetet || fs::exists(t.Pfad() / "System" / "ilOptions3.dat"))
            return "strace kann hier keinen Abbruch einspeisen (Exit-Status " +
                   std::to_string(a.Code) + "): " + a.Fehler;
        return std::string();
    }();
    return grund;
}

namespace {

// strace's "\xHH" escapes (option -xx) back to bytes.
std::string HexEscapesAufloesen(std::string_view zeile) {
    std::string aus;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        // An escape needs all four characters of \xHH; an incomplete escape at the end is copied
        // as it is.
        if (zeile[i] == '\\' && i + 3 < zeile.size() && zeile[i + 1] == 'x') {
            aus += static_cast<char>(std::stoi(std::string(zeile.substr(i + 2, 2)), nullptr, 16));
            // Skips the rest of the escape, and the loop's ++i then steps past its last digit.
            i += 3;
        } else {
            aus += zeile[i];
        }
    }
    return aus;
}

} // namespace

std::vector<std::string> Schreibspur(std::string_view befehl) {
    const TempOrdner ablage;
    const fs::path spur = ablage.Pfad() / "spur.txt";
    // -xx prints every string byte as \xHH, and -y adds the path of each file descriptor in angle
    // brackets, which GesichertErsetzt matches against.
    const Ausgabe a = ProzessAusfuehren(
        Strace("-o " + ShellWort(spur.string()) + " -xx -y -e trace=rename,fsync,fdatasync",
               befehl));
    std::vector<std::string> zeilen;
    // A failed run yields no lines.
    if (a.Code != 0)
        return zeilen;
    for (std::string zeile : Textzeilen(DateiInhalt(spur))) {
        // "4711  fsync(...)": without the process id
        const std::size_t anfang = zeile.find_first_not_of("0123456789 ");
        // A line made only of digits and spaces is kept whole.
        zeilen.push_back(HexEscapesAufloesen(zeile.substr(anfang == std::string::npos ? 0 : anfang)));
    }
    return zeilen;
}

::testing::AssertionResult GesichertErsetzt(const std::vector<std::string>& spur,
                                            const fs::path& ziel) {
    std::string alles;
    for (const std::string& zeile : spur)
        alles += zeile + "\n";
    // The tail of a successful rename onto ziel; for ziel /d/x it is ", "/d/x") = 0.
    const std::string nachZiel = "\", \"" + ziel.string() + "\") = 0";
    const auto rename = std::find_if(spur.begin(), spur.end(), [&](const std::string& z) {
        return z.starts_with("rename(\"") && z.ends_with(nachZiel);
    });
    if (rename == spur.end())
        return ::testing::AssertionFailure() << "kein rename auf " << ziel << ":\n" << alles;
    // Skips the 8 characters of rename(" and drops that tail, so rename("/d/.x.t", "/d/x") = 0
    // yields /d/.x.t as the temporary file.
    const std::string temp = rename->substr(8, rename->size() - 8 - nachZiel.size());
    // A flush counts only if it succeeded on a descriptor that -y shows as exactly this path.
    const auto flush = [](const std::string& z, const std::string& pfad) {
        return (z.starts_with("fsync(") || z.starts_with("fdatasync(")) &&
               z.find("<" + pfad + ">) = 0") != std::string::npos;
    };
    // The temporary file must be flushed before the rename, and the target's folder from the
    // rename onwards, so that both the data and the new directory entry are on disk.
    if (std::none_of(spur.begin(), rename, [&](const auto& z) { return flush(z, temp); }))
        return ::testing::AssertionFailure() << temp << " vor dem rename nicht gesichert:\n"
                                             << alles;
    if (std::none_of(rename, spur.end(),
                     [&](const auto& z) { return flush(z, ziel.parent_path().string()); }))
        return ::testing::AssertionFailure()
               << "Ordner " << ziel.parent_path() << " nach dem rename nicht gesichert:\n"
               << alles;
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Zwischendateien(const fs::path& wurzel) {
    // Matches names like .NAME.tf-N-XXXXXX, where N is a positive number without a leading zero
    // and XXXXXX is six letters or digits. Sorting the relative paths makes the result comparable
    // to an expected list.
    static const std::regex muster(R"(\..+\.tf-[1-9][0-9]*-[A-Za-z0-9]{6})");
    std::vector<std::string> gefunden;
    for (const auto& e : fs::recursive_directory_iterator(wurzel))
        if (std::regex_match(e.path().filename().string(), muster))
            gefunden.push_back(fs::relative(e.path(), wurzel).string());
    std::sort(gefunden.begin(), gefunden.end());
    return gefunden;
}

namespace {

// The pieces of `text` between the separators (the last one also when it is empty).
std::vector<std::string> Teile(std::string_view text, std::string_view trenner) {
    std::vector<std::string> teile;
    // Splitting "a\r\nb\r\n" at CRLF gives a, b and an empty last piece, and empty text gives one
    // empty piece.
    std::size_t start = 0;
    for (std::size_t p; (p = text.find(trenner, start)) != std::string_view::npos;
         start = p + trenner.size())
        teile.emplace_back(text.substr(start, p - start));
    teile.emplace_back(text.substr(start));
    return teile;
}

} // namespace

std::vector<std::string> Zeilen(std::string_view seite) {
    return Teile(seite, "\r\n");
}

std::vector<std::string> Textzeilen(std::string_view text) {
    std::vector<std::string> z = Teile(text, "\n");
    // Teile always returns at least one piece, so back() is valid. Dropping one trailing empty
    // piece makes "a\nb\n" give two lines and "" give none.
    if (z.back().empty())
        z.pop_back();
    return z;
}

bool HatZeile(std::string_view seite, std::string_view zeile) {
    const auto z = Zeilen(seite);
    // Index returns z.size() when the line is missing.
    return Index(z, zeile) < z.size();
}

std::size_t Index(const std::vector<std::string>& z, std::string_view zeile) {
    return static_cast<std::size_t>(std::find(z.begin(), z.end(), zeile) - z.begin());
}

std::string Block(const std::vector<std::string>& z, std::size_t ab, std::size_t n) {
    std::string s;
    // Stops at the end of z, so a block that would run past the last line is shortened; each line
    // gets its CRLF back.
    for (std::size_t i = ab; i < ab + n && i < z.size(); ++i)
        s += z[i] + "\r\n";
    return s;
}

std::size_t Anzahl(std::string_view text, std::string_view teil) {
    std::size_t n = 0;
    // Searching again from p + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
    for (std::size_t p = text.find(teil); p != std::string_view::npos; p = text.find(teil, p + 1))
        ++n;
    return n;
}

::testing::AssertionResult SaubereSeite(std::string_view seite) {
    for (std::size_t i = 0; i < seite.size(); ++i) {
        const auto c = static_cast<unsigned char>(seite[i]);
        // Every LF must follow a CR, every CR must precede an LF, and all bytes must be ASCII; the
        // first offending position is reported.
        if (c == '\n' && (i == 0 || seite[i - 1] != '\r'))
            return ::testing::AssertionFailure() << "lone LF at " << i;
        if (c == '\r' && (i + 1 >= seite.size() || seite[i + 1] != '\n'))
            return ::testing::AssertionFailure() << "lone CR at " << i;
        if (c >= 0x80)
            return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i;
    }
    return ::testing::AssertionSuccess();
}

// Little-endian, and bytes offset to offset+3 must exist; 01 00 00 00 reads as 1 and FF FF FF FF
// as -1.
std::int32_t Int32An(std::string_view bytes, std::size_t offset) {
    std::uint32_t wert = 0;
    for (std::size_t i = 0; i < 4; ++i)
        wert |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                << (8 * i);
    return static_cast<std::int32_t>(wert);
}

std::int16_t Int16An(std::string_view bytes, std::size_t offset) {
    // The same little-endian order, over two bytes.
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                     (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

void Int32Setzen(std::string& bytes, std::size_t offset, std::int64_t wert) {
    // Keeps only the low 32 bits of wert, so -1 writes FF FF FF FF and 2^32 + 1 writes 01 00 00
    // 00.
    const auto v = static_cast<std::uint32_t>(wert);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Int16Setzen(std::string& bytes, std::size_t offset, std::int16_t wert) {
    bytes[offset] = static_cast<char>(static_cast<std::uint16_t>(wert) & 0xFF);
    bytes[offset + 1] = static_cast<char>(static_cast<std::uint16_t>(wert) >> 8);
}

std::string Le32(std::int64_t wert) {
    std::string s(4, '\0');
    Int32Setzen(s, 0, wert);
    return s;
}

pid_t BeendeterProzess() {
    // _exit in the child skips exit handlers and any buffered output copied from the parent.
    // Waiting reaps the child, so the returned pid belongs to a process that has ended.
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(kind, &status, 0);
    return kind;
}

} // namespace tf::test

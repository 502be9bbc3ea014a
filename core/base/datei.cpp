#include "core/base/datei.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/base/systemfehler.h"

namespace tf {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kMarke = ".tf-";
constexpr std::string_view kZufallszeichen =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kZufallslaenge = 6;

std::string Zufallsendung() {
    thread_local std::mt19937 zufall{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> zeichen(0, kZufallszeichen.size() - 1);
    std::string s(kZufallslaenge, ' ');
    for (char& c : s)
        c = kZufallszeichen[zeichen(zufall)];
    return s;
}

constexpr mode_t kPrivateDatei = 0600;
constexpr mode_t kPrivaterOrdner = 0700;

// Creates a new temporary file beside `ziel` and opens it for writing; -1 when none could be
// made. `temp` names the last file tried. A private file is created 0600 and set to exactly
// that (a umask may take away more), before anything is written into it.
int ZwischendateiAnlegen(const fs::path& ziel, fs::path& temp, Dateirechte rechte) {
    const bool privat = rechte == Dateirechte::Privat;
    const std::string anfang =
        "." + ziel.filename().string() + std::string(kMarke) + std::to_string(::getpid()) + "-";
    for (int versuch = 0; versuch < 100; ++versuch) {
        temp = ziel.parent_path() / (anfang + Zufallsendung());
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              privat ? kPrivateDatei : 0666);
        if (fd >= 0 && privat && ::fchmod(fd, kPrivateDatei) != 0) {
            const int grund = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = grund;
            return -1;
        }
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// False with `fehlernummer` set when the system refused the write.
bool AllesSchreiben(int fd, std::string_view inhalt, int& fehlernummer) {
    while (!inhalt.empty()) {
        const ssize_t n = ::write(fd, inhalt.data(), inhalt.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that makes no progress is a full device.
            fehlernummer = n < 0 ? errno : ENOSPC;
            return false;
        }
        inhalt.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Flushen(int fd) {
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Flushes the folder's entries (a rename or a new file in it) to the device. A file system
// that cannot flush folders (EINVAL) keeps its entries by its own rules: that counts as done.
bool OrdnerFlushen(const fs::path& ordner, std::string& grund) {
    const fs::path p = ordner.empty() ? fs::path(".") : ordner;
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && (Flushen(fd) || errno == EINVAL);
    if (!ok)
        grund = Systemfehlertext(errno);
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Whether `ziel` is a plain file (not a link, not a pipe) holding exactly `inhalt`. Reads it
// only when the size matches, block by block up to the first difference.
bool HatInhalt(const fs::path& ziel, std::string_view inhalt) {
    const int fd = ::open(ziel.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool gleich = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  static_cast<std::uintmax_t>(st.st_size) == inhalt.size();
    char block[16384];
    while (gleich) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            gleich = n == 0 && inhalt.empty(); // a file that shrank while it was read differs
            break;
        }
        const auto k = static_cast<std::size_t>(n);
        gleich = k <= inhalt.size() && std::memcmp(block, inhalt.data(), k) == 0;
        inhalt.remove_prefix(std::min(k, inhalt.size()));
    }
    ::close(fd);
    return gleich;
}

// DateiErsetzen; `sichern` flushes the file before and its folder after the rename.
Dateiergebnis Ersetzen(const fs::path& ziel, std::string_view inhalt, bool sichern,
                       Dateirechte rechte) {
    fs::path temp;
    const int fd = ZwischendateiAnlegen(ziel, temp, rechte);
    if (fd < 0)
        return {Dateifehler::NichtAngelegt, 0,
                "Die Datei " + temp.string() +
                    " kann nicht angelegt werden: " + Systemfehlertext(errno)};
    int fehlernummer = 0;
    bool geschrieben = AllesSchreiben(fd, inhalt, fehlernummer);
    if (geschrieben && sichern && !Flushen(fd)) {
        fehlernummer = errno;
        geschrieben = false;
    }
    if (::close(fd) != 0 && geschrieben)
        fehlernummer = errno;
    if (fehlernummer != 0) {
        ::unlink(temp.c_str());
        return {Dateifehler::NichtGeschrieben, 0,
                "Die Datei " + temp.string() +
                    " kann nicht geschrieben werden: " + Systemfehlertext(fehlernummer)};
    }
    std::error_code ec;
    fs::rename(temp, ziel, ec);
    if (ec) {
        ::unlink(temp.c_str());
        return {Dateifehler::NichtErsetzt, 0,
                "Die Datei " + ziel.string() +
                    " kann nicht ersetzt werden: " + Systemfehlertext(ec.value())};
    }
    if (std::string grund; sichern && !OrdnerFlushen(ziel.parent_path(), grund))
        return {Dateifehler::NichtGesichert, 0,
                "Die Datei " + ziel.string() +
                    " wurde ersetzt, aber nicht sicher auf den Datenträger geschrieben: " + grund};
    return {};
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

bool IstZufallszeichen(char c) {
    return kZufallszeichen.find(c) != std::string_view::npos;
}

// The process id in a temporary file name of DateiErsetzen; 0 when the name does not follow
// the scheme ".<target>.tf-<pid>-<six letters or digits>".
pid_t SchreiberVon(std::string_view name) {
    if (name.size() < 1 + 1 + kMarke.size() + 1 + 1 + kZufallslaenge || name.front() != '.')
        return 0;
    const std::string_view zufall = name.substr(name.size() - kZufallslaenge);
    for (const char c : zufall)
        if (!IstZufallszeichen(c))
            return 0;
    name.remove_suffix(kZufallslaenge);
    if (name.back() != '-')
        return 0;
    name.remove_suffix(1);
    const std::size_t marke = name.rfind(kMarke);
    if (marke == std::string_view::npos || marke < 2)
        return 0;
    const std::string_view ziffern = name.substr(marke + kMarke.size());
    if (ziffern.empty() || ziffern.size() > 9 || ziffern.front() == '0')
        return 0;
    pid_t pid = 0;
    for (const char c : ziffern) {
        if (!IstZiffer(c))
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

std::string NichtLesbar(const fs::path& pfad) {
    return "Die Datei " + pfad.string() + " kann nicht gelesen werden.";
}

// Opens the regular file `pfad` for reading and tells its size; a file larger than `grenze`
// is not opened.
Dateiergebnis Oeffnen(const fs::path& pfad, std::uintmax_t grenze, std::uintmax_t& groesse,
                      std::FILE*& datei) {
    std::error_code ec;
    const fs::file_status status = fs::status(pfad, ec);
    if (ec || !fs::exists(status))
        return {Dateifehler::Fehlt, 0, "Die Datei " + pfad.string() + " ist nicht vorhanden."};
    if (!fs::is_regular_file(status))
        return {Dateifehler::KeineDatei, 0, pfad.string() + " ist keine Datei."};
    groesse = fs::file_size(pfad, ec);
    if (ec)
        return {Dateifehler::NichtLesbar, 0, NichtLesbar(pfad)};
    if (groesse > grenze)
        return {Dateifehler::ZuGross, 0,
                "Die Datei " + pfad.string() + " ist größer als " + std::to_string(grenze) +
                    " Bytes."};
    datei = std::fopen(pfad.c_str(), "rb");
    if (!datei)
        return {Dateifehler::NichtLesbar, 0, NichtLesbar(pfad)};
    return {};
}

bool ProzessLaeuft(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

// A temporary file of DateiErsetzen (a plain file) whose writing process no longer runs.
bool IstVerwaist(std::string_view name, bool datei) {
    const pid_t pid = SchreiberVon(name);
    return pid > 0 && datei && !ProzessLaeuft(pid);
}

// The stand of `ziel`'s folder when it lists that folder, else nullptr; `name` is the target's
// name in it.
Ordnerstand* StandZu(Ordnerstand* stand, const fs::path& ziel, std::string& name) {
    if (!stand || !stand->Betrifft(ziel))
        return nullptr;
    name = ziel.filename().string();
    return stand;
}

} // namespace

Ordnerstand Ordnerstand::Lesen(const fs::path& ordner) {
    Ordnerstand stand;
    stand.ordner_ = ordner;
    const fs::path p = ordner.empty() ? fs::path(".") : ordner;
    DIR* d = ::opendir(p.c_str());
    if (!d)
        return stand;
    const int fd = ::dirfd(d);
    bool vollstaendig = true;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            vollstaendig = errno == 0;
            break;
        }
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        Eintrag eintrag{e->d_type == DT_REG};
        if (e->d_type == DT_UNKNOWN) {
            // A file system that does not tell the kind while listing is asked per entry.
            struct stat st {};
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                eintrag.Datei = S_ISREG(st.st_mode);
            } else if (errno != ENOENT) {
                // There, but of unknown kind: not listed as missing either.
                vollstaendig = false;
                break;
            } else {
                continue; // removed meanwhile
            }
        }
        stand.eintraege_.emplace(std::string(name), eintrag);
    }
    ::closedir(d);
    stand.bekannt_ = vollstaendig;
    if (!vollstaendig)
        stand.eintraege_.clear();
    return stand;
}

bool Ordnerstand::Betrifft(const fs::path& pfad) const {
    return bekannt_ && pfad.has_filename() && pfad.parent_path() == ordner_;
}

const Ordnerstand::Eintrag* Ordnerstand::Finden(std::string_view name) const {
    const auto it = eintraege_.find(name);
    return it == eintraege_.end() ? nullptr : &it->second;
}

void Ordnerstand::Vermerken(std::string_view name) {
    if (!bekannt_)
        return;
    const auto it = eintraege_.find(name);
    if (it != eintraege_.end())
        it->second = Eintrag{true};
    else
        eintraege_.emplace(std::string(name), Eintrag{true});
}

void Ordnerstand::Vergessen(std::string_view name) {
    if (const auto it = eintraege_.find(name); it != eintraege_.end())
        eintraege_.erase(it);
}

Dateiergebnis DateiLesen(const fs::path& pfad, std::string& inhalt, std::uintmax_t grenze) {
    inhalt.clear();
    std::uintmax_t groesse = 0;
    std::FILE* datei = nullptr;
    if (Dateiergebnis offen = Oeffnen(pfad, grenze, groesse, datei); !offen)
        return offen;
    try {
        inhalt.resize(static_cast<std::size_t>(groesse));
    } catch (const std::bad_alloc&) {
        std::fclose(datei);
        return {Dateifehler::NichtLesbar, 0, NichtLesbar(pfad)};
    }
    const std::size_t gelesen = std::fread(inhalt.data(), 1, inhalt.size(), datei);
    const bool mehr = std::fgetc(datei) != EOF; // the file grew while it was read
    const bool fehler = std::ferror(datei) != 0;
    std::fclose(datei);
    if (gelesen != inhalt.size() || mehr || fehler) {
        inhalt.clear();
        return {Dateifehler::NichtLesbar, gelesen, NichtLesbar(pfad)};
    }
    return {};
}

Dateianfang DateianfangLesen(const fs::path& pfad, std::size_t n) {
    Dateianfang anfang;
    std::FILE* datei = nullptr;
    if (Dateiergebnis offen = Oeffnen(pfad, kOhneGrenze, anfang.Groesse, datei); !offen)
        return offen;
    anfang.Bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(n, anfang.Groesse)));
    const std::size_t gelesen = std::fread(anfang.Bytes.data(), 1, anfang.Bytes.size(), datei);
    const bool fehler = std::ferror(datei) != 0;
    std::fclose(datei);
    if (gelesen != anfang.Bytes.size() || fehler)
        return Dateiergebnis{Dateifehler::NichtLesbar, gelesen, NichtLesbar(pfad)};
    return anfang;
}

Dateiergebnis DateiErsetzen(const fs::path& ziel, std::string_view inhalt, Dateirechte rechte) {
    return Ersetzen(ziel, inhalt, false, rechte);
}

Dateiergebnis DateiAktualisieren(const fs::path& ziel, std::string_view inhalt,
                                 Ordnerstand* stand) {
    std::string name;
    stand = StandZu(stand, ziel, name);
    if (stand) {
        // Only a plain file can hold these bytes already.
        const Ordnerstand::Eintrag* alt = stand->Finden(name);
        if (alt && alt->Datei && HatInhalt(ziel, inhalt))
            return {};
    } else if (HatInhalt(ziel, inhalt)) {
        return {};
    }
    Dateiergebnis r = Ersetzen(ziel, inhalt, false, Dateirechte::Ueblich);
    // A failure leaves the target as it was.
    if (stand && r)
        stand->Vermerken(name);
    return r;
}

Dateiergebnis DateiSicherErsetzen(const fs::path& ziel, std::string_view inhalt,
                                  Dateirechte rechte) {
    return Ersetzen(ziel, inhalt, true, rechte);
}

Dateiergebnis PrivatenOrdnerAnlegen(const fs::path& ordner) {
    const fs::path ziel = ordner.has_filename() ? ordner : ordner.parent_path();
    auto nichtAngelegt = [](const fs::path& p, int grund) {
        return Dateiergebnis{Dateifehler::NichtAngelegt, 0,
                             "Der Ordner " + p.string() +
                                 " kann nicht angelegt werden: " + Systemfehlertext(grund)};
    };
    // The missing folders, from the innermost outwards.
    std::vector<fs::path> fehlend;
    struct stat st {};
    for (fs::path p = ziel; !p.empty(); p = p.parent_path()) {
        if (::stat(p.c_str(), &st) == 0)
            break;
        if (errno != ENOENT)
            return nichtAngelegt(p, errno);
        fehlend.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = fehlend.rbegin(); it != fehlend.rend(); ++it) {
        // Another process may create it at the same moment; the checks below hold for both.
        if (::mkdir(it->c_str(), kPrivaterOrdner) != 0 && errno != EEXIST)
            return nichtAngelegt(*it, errno);
        if (it + 1 != fehlend.rend())
            ::chmod(it->c_str(), kPrivaterOrdner); // a umask may have taken the owner's bits
    }
    if (::stat(ziel.c_str(), &st) != 0)
        return nichtAngelegt(ziel, errno);
    if (!S_ISDIR(st.st_mode))
        return {Dateifehler::NichtAngelegt, 0, ziel.string() + " ist kein Ordner."};
    // Another user's folder (a shared one set up by an administrator) is left as it is.
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != kPrivaterOrdner &&
        ::chmod(ziel.c_str(), kPrivaterOrdner) != 0)
        return {Dateifehler::NichtAngelegt, 0,
                "Die Rechte des Ordners " + ziel.string() +
                    " können nicht auf den Benutzer allein beschränkt werden: " +
                    Systemfehlertext(errno)};
    return {};
}

Dateiergebnis DateiKopieren(const fs::path& quelle, const fs::path& ziel, Ordnerstand* stand) {
    std::string inhalt;
    if (Dateiergebnis gelesen = DateiLesen(quelle, inhalt); !gelesen)
        return gelesen;
    return DateiAktualisieren(ziel, inhalt, stand);
}

Dateiergebnis DateiEntfernen(const fs::path& ziel, Ordnerstand* stand) {
    std::string name;
    stand = StandZu(stand, ziel, name);
    if (stand && !stand->Finden(name))
        return {};
    std::error_code ec;
    fs::remove(ziel, ec);
    if (ec)
        return {Dateifehler::NichtEntfernt, 0,
                "Die Datei " + ziel.string() +
                    " kann nicht entfernt werden: " + Systemfehlertext(ec.value())};
    if (stand)
        stand->Vergessen(name);
    return {};
}

int VerwaisteZwischendateienEntfernen(const fs::path& ordner) {
    // Listed without the sizes of a whole Ordnerstand: the kind while listing is enough here.
    int entfernt = 0;
    std::error_code ec;
    for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        // The kind is asked only of names that follow the scheme.
        const std::string name = it->path().filename().string();
        std::error_code ec2;
        if (SchreiberVon(name) > 0 &&
            IstVerwaist(name, fs::is_regular_file(it->symlink_status(ec2))) &&
            fs::remove(it->path(), ec2))
            ++entfernt;
    }
    return entfernt;
}

int VerwaisteZwischendateienEntfernen(Ordnerstand& stand) {
    std::vector<std::string> verwaist;
    for (const auto& [name, eintrag] : stand.Eintraege())
        if (IstVerwaist(name, eintrag.Datei))
            verwaist.push_back(name);
    int entfernt = 0;
    for (const std::string& name : verwaist) {
        const fs::path p = stand.Ordner() / name;
        const bool weg = ::unlink(p.c_str()) == 0;
        if (weg)
            ++entfernt;
        if (weg || errno == ENOENT)
            stand.Vergessen(name);
    }
    return entfernt;
}

} // namespace tf

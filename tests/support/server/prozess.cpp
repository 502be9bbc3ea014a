/*
 * Process and port helpers for the test servers. Ausfuehren runs a short tool to the end under a
 * deadline and captures its output. Kindprozess keeps a long-running server in its own process
 * group and adds a watcher process that kills the group if the test process disappears. Both paths
 * start the program through Abspalten, which resolves it on PATH, builds its environment, forks
 * and execs it with stdout and stderr on a given descriptor. Process trees are read from
 * /proc/<pid>/stat, so stopping, continuing and ending reach a server's forked workers as well.
 * The remaining functions find free ports, read listening sockets from /proc, and handle folders,
 * files, accounts and ownership.
 */
#include "tests/support/server/prozess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

// Read by Umgebung to copy the test's current environment.
extern char** environ;

namespace tf::testserver {

// Names containing a slash are returned unchanged. Otherwise PATH is searched, followed by the
// sbin and bin folders, so servers in /usr/sbin are found even when PATH lacks them. Empty entries
// are skipped and the first executable candidate wins.
std::string Programmpfad(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    std::string suchpfad = std::getenv("PATH") ? std::getenv("PATH") : "";
    suchpfad += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream teile(suchpfad);
    std::string ordner;
    while (std::getline(teile, ordner, ':')) {
        if (ordner.empty())
            continue;
        const std::string kandidat = ordner + "/" + name;
        if (::access(kandidat.c_str(), X_OK) == 0)
            return kandidat;
    }
    throw std::runtime_error("Programm nicht gefunden: " + name +
                             " (die Debian-Pakete der Tests installiert ./test)");
}

namespace {

// The environment of the child: ours with the call's variables set.
std::vector<std::string> Umgebung(const Aufruf& aufruf) {
    // Entries are compared by their "NAME=" prefix, so overriding PATH does not drop
    // "PATHEXT=...". The call's own variables are appended after the copied ones.
    std::vector<std::string> umgebung;
    for (char** e = environ; e && *e; ++e) {
        const std::string eintrag = *e;
        const bool ersetzt = std::any_of(
            aufruf.Umgebung.begin(), aufruf.Umgebung.end(),
            [&](const auto& v) { return eintrag.compare(0, v.first.size() + 1, v.first + "=") == 0; });
        if (!ersetzt)
            umgebung.push_back(eintrag);
    }
    for (const auto& [name, wert] : aufruf.Umgebung)
        umgebung.push_back(name + "=" + wert);
    return umgebung;
}

// The pointers point into the strings of `texte`, which must stay unchanged while they are used.
// The trailing null pointer ends the list, as execve requires.
std::vector<char*> Zeiger(std::vector<std::string>& texte) {
    std::vector<char*> z;
    for (auto& t : texte)
        z.push_back(t.data());
    z.push_back(nullptr);
    return z;
}

// Starts the call with stdout and stderr on `ausgabe`; writes the input to its stdin. The
// child is killed when the thread that started it ends.
pid_t Abspalten(const Aufruf& aufruf, int ausgabe) {
    if (aufruf.Argumente.empty())
        throw std::runtime_error("Aufruf ohne Programm");
    // Every allocation happens before fork, because the child may only make async-signal-safe
    // calls.
    std::vector<std::string> argumente = aufruf.Argumente;
    argumente[0] = Programmpfad(argumente[0]);
    std::vector<std::string> umgebung = Umgebung(aufruf);
    std::vector<char*> argv = Zeiger(argumente);
    std::vector<char*> envp = Zeiger(umgebung);

    int eingabe[2];
    // O_CLOEXEC keeps both pipe ends out of any other program started at the same time. The
    // child's dup2 copies do not carry the flag.
    if (::pipe2(eingabe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    // Recorded before fork. If the parent died before the child set PR_SET_PDEATHSIG, getppid
    // differs, and the child exits with 126 instead of running on as an orphan.
    const pid_t eltern = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(eingabe[0]);
        ::close(eingabe[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != eltern)
            ::_exit(126);
        ::dup2(eingabe[0], 0);
        ::dup2(ausgabe, 1);
        ::dup2(ausgabe, 2);
        ::close_range(3, ~0U, 0);
        // The signal mask and ignored signal dispositions survive execve, so both are reset to the
        // defaults for the started program.
        sigset_t leer;
        sigemptyset(&leer);
        ::sigprocmask(SIG_SETMASK, &leer, nullptr);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (int s = 1; s < NSIG; ++s)
            ::sigaction(s, &standard, nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. The message goes to the output descriptor, and exit code
        // 127 tells the caller.
        const char text[] = "execve fehlgeschlagen\n";
        [[maybe_unused]] auto n = ::write(2, text, sizeof text - 1);
        ::_exit(127);
    }
    // A group of its own before anyone looks for it (the child does the same, whoever is first).
    ::setpgid(pid, pid);
    ::close(eingabe[0]);
    // The inputs are a few lines: they fit into the pipe, so this never blocks.
    const std::string& text = aufruf.Eingabe;
    // Partial writes continue at the offset reached, and EINTR retries the write.
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = ::write(eingabe[1], text.data() + geschrieben, text.size() - geschrieben);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            geschrieben += static_cast<std::size_t>(n);
    }
    ::close(eingabe[1]);
    return pid;
}

// The watcher of a started program's process group `gruppe`: once the process that forked it
// is gone (ended or killed, so that no destructor ran), it kills the whole group. The started
// program itself dies by PR_SET_PDEATHSIG, but the processes it forked would live on (a web
// server's workers). It ends by itself when the group is gone. -1 when it could not be forked.
pid_t WaechterAbspalten(pid_t gruppe) {
    // The watcher compares getppid against this pid. Once the parent is gone, the watcher is
    // reparented and getppid changes.
    const pid_t eltern = ::getpid();
    const pid_t pid = ::fork();
    // The parent gets the watcher's pid, or -1 when fork failed.
    if (pid != 0)
        return pid;
    // Only async-signal-safe calls from here on. Outside the test's process group, so that a
    // kill of that group leaves the watcher its work; no descriptor of the test kept open.
    ::setpgid(0, 0);
    ::close_range(0, ~0U, 0);
    // Polls every 100 ms.
    const struct timespec pause {0, 100'000'000};
    while (::getppid() == eltern) {
        // kill with signal 0 on the negative group id only probes; ESRCH means no member of the
        // group is left.
        if (::kill(-gruppe, 0) != 0 && errno == ESRCH)
            ::_exit(0);
        ::nanosleep(&pause, nullptr);
    }
    ::kill(-gruppe, SIGKILL);
    ::_exit(0);
}

struct Prozesseintrag {
    pid_t Eltern = 0;
    char Zustand = '?';
};

// pid → parent and state, from /proc/<pid>/stat.
std::optional<Prozesseintrag> Eintrag(pid_t pid) {
    // Parsing starts after the last ')' because the command name inside the parentheses may
    // contain spaces or ')' itself. For "1234 (nginx: worker) S 1200 ...", this yields Zustand 'S'
    // and Eltern 1200. A missing file reads as empty and gives nullopt.
    const std::string stat = Lesen("/proc/" + std::to_string(pid) + "/stat");
    const auto klammer = stat.rfind(')');
    if (klammer == std::string::npos)
        return std::nullopt;
    std::istringstream rest(stat.substr(klammer + 1));
    Prozesseintrag e;
    rest >> e.Zustand >> e.Eltern;
    if (!rest)
        return std::nullopt;
    return e;
}

// Maps each parent pid to its live children, leaving out zombies. Non-numeric /proc entries and
// processes that vanish during the scan are skipped, and a failed directory listing gives an empty
// map.
std::map<pid_t, std::vector<pid_t>> Kinder() {
    std::map<pid_t, std::vector<pid_t>> kinder;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
            continue;
        const pid_t pid = std::stoi(name);
        if (const auto eintrag = Eintrag(pid); eintrag && eintrag->Zustand != 'Z')
            kinder[eintrag->Eltern].push_back(pid);
    }
    return kinder;
}

} // namespace

// Joins the arguments with single spaces, without quoting; it is used only in messages.
std::string Befehlstext(const Aufruf& aufruf) {
    std::string t;
    for (const auto& a : aufruf.Argumente)
        t += (t.empty() ? "" : " ") + a;
    return t;
}

void KurzSchlafen() { std::this_thread::sleep_for(10ms); }

Ergebnis Ausfuehren(const Aufruf& aufruf, std::chrono::milliseconds frist) {
    int ausgabe[2];
    // The write end is handed to the child and then closed here, so EOF arrives once the child and
    // everything it forked have closed their copies.
    if (::pipe2(ausgabe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    pid_t pid = -1;
    try {
        pid = Abspalten(aufruf, ausgabe[1]);
    } catch (...) {
        ::close(ausgabe[0]);
        ::close(ausgabe[1]);
        throw;
    }
    ::close(ausgabe[1]);
    Ergebnis ergebnis;
    // A single deadline for the whole run; each poll waits only for the time that is left.
    const auto ende = std::chrono::steady_clock::now() + frist;
    bool abgelaufen = false;
    for (;;) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            ende - std::chrono::steady_clock::now());
        if (rest.count() <= 0) {
            abgelaufen = true;
            break;
        }
        pollfd p{ausgabe[0], POLLIN, 0};
        const int bereit = ::poll(&p, 1, static_cast<int>(rest.count()));
        if (bereit < 0 && errno == EINTR)
            continue;
        // A poll timeout, or an error other than EINTR, loops back to the deadline check.
        if (bereit <= 0)
            continue;
        char puffer[4096];
        const ssize_t n = ::read(ausgabe[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        // EOF, or a read error other than EINTR, ends collection.
        if (n <= 0)
            break;
        ergebnis.Ausgabe.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(ausgabe[0]);
    if (abgelaufen)
        ::kill(pid, SIGKILL);
    int status = 0;
    // After EOF the tool is ending; bound the wait anyway (a child that closed its output).
    if (!Warten([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, abgelaufen ? 5s : frist)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        abgelaufen = true;
    }
    if (abgelaufen)
        ergebnis.Ausgabe += "\n[abgebrochen nach " + std::to_string(frist.count()) + " ms]";
    // A process ended by a signal, such as a SIGKILL after the deadline, reports -1.
    ergebnis.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ergebnis;
}

// Any code other than 0 throws, with the command and its full output in the message.
std::string Pflicht(const Aufruf& aufruf, std::chrono::milliseconds frist) {
    Ergebnis e = Ausfuehren(aufruf, frist);
    if (e.Code != 0)
        throw std::runtime_error(Befehlstext(aufruf) + " endete mit " + std::to_string(e.Code) +
                                 ":\n" + e.Ausgabe);
    return e.Ausgabe;
}

Kindprozess::~Kindprozess() { Beenden(); }

void Kindprozess::Starten(const Aufruf& aufruf, const fs::path& protokoll) {
    // Each object holds at most one running child.
    if (pid_ > 0)
        throw std::runtime_error("Kindprozess läuft schon: " + Befehlstext(aufruf));
    // Opened for appending, so a restart adds to the same log. It is closed here after fork,
    // because the child holds its own dup2 copies.
    const int log = ::open(protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        throw std::runtime_error("Protokoll nicht anlegbar: " + protokoll.string());
    try {
        pid_ = Abspalten(aufruf, log);
    } catch (...) {
        ::close(log);
        throw;
    }
    ::close(log);
    angehalten_ = false;
    // Because the child's pid is also its process group id, the watcher guards exactly that group.
    // If its fork fails, waechter_ is -1 and no watcher runs.
    waechter_ = WaechterAbspalten(pid_);
}

// Reaps the child when it has exited, keeping its status in status_ and clearing pid_.
bool Kindprozess::Laeuft() {
    if (pid_ <= 0)
        return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

// Empty when no child is running. The loop walks the snapshot from Kinder, appending each
// process's children, so the list grows as it is read.
std::vector<pid_t> Kindprozess::Prozesse() const {
    if (pid_ <= 0 || !ProzessLebt(pid_))
        return {};
    const auto kinder = Kinder();
    std::vector<pid_t> baum{pid_};
    // Breadth first, so parents come before their children; bounded by the process count.
    for (std::size_t i = 0; i < baum.size() && i < 100000; ++i)
        if (const auto k = kinder.find(baum[i]); k != kinder.end())
            baum.insert(baum.end(), k->second.begin(), k->second.end());
    return baum;
}

void Kindprozess::Anhalten() {
    // A process may fork while its parent is being stopped: stop until no new one shows up.
    std::set<pid_t> angehaltene;
    // At most five rounds. A worker forked while its parent was being stopped shows up in the next
    // round, and the loop stops at the first round without a new pid.
    for (int runde = 0; runde < 5; ++runde) {
        bool neu = false;
        for (const pid_t p : Prozesse())
            if (angehaltene.insert(p).second) {
                ::kill(p, SIGSTOP);
                neu = true;
            }
        if (!neu)
            break;
    }
    angehalten_ = true;
}

// Resumes the processes the tree holds now.
void Kindprozess::Fortsetzen() {
    for (const pid_t p : Prozesse())
        ::kill(p, SIGCONT);
    angehalten_ = false;
}

// The watcher is killed and reaped afterwards, so it leaves no zombie behind.
std::vector<pid_t> Kindprozess::Beenden(std::chrono::milliseconds frist, int erstesSignal) {
    std::vector<pid_t> alle = BaumBeenden(frist, erstesSignal);
    if (waechter_ > 0) {
        ::kill(waechter_, SIGKILL);
        ::waitpid(waechter_, nullptr, 0);
        waechter_ = -1;
    }
    return alle;
}

std::vector<pid_t> Kindprozess::BaumBeenden(std::chrono::milliseconds frist, int erstesSignal) {
    if (pid_ <= 0)
        return {};
    std::vector<pid_t> alle;
    // Each round adds pids not yet seen, and every pid gathered so far is signalled again.
    auto signalisieren = [&](int signal) {
        // Children forked meanwhile are added while the started process still has them.
        for (const pid_t p : Prozesse())
            if (std::find(alle.begin(), alle.end(), p) == alle.end())
                alle.push_back(p);
        for (const pid_t p : alle) {
            ::kill(p, signal);
            // A stopped process cannot act on the first signal, so it is continued right away.
            if (angehalten_)
                ::kill(p, SIGCONT);
        }
    };
    // Reaping pid_ fills status_. Processes that are already gone or are zombies count as dead
    // through ProzessLebt.
    auto alleTot = [&] {
        if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_)
            pid_ = -1;
        return std::none_of(alle.begin(), alle.end(), [](pid_t p) { return ProzessLebt(p); });
    };
    // The first signal gets `frist` to work; after that comes SIGKILL with five more seconds.
    signalisieren(erstesSignal);
    if (!Warten(alleTot, frist)) {
        signalisieren(SIGKILL);
        Warten(alleTot, 5s);
    }
    // If the started process has still not been reaped, it is killed and waited for without a time
    // limit.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
    angehalten_ = false;
    return alle;
}

// A missing /proc entry, a zombie ('Z') and a dead process ('X') all count as not alive.
bool ProzessLebt(pid_t pid) {
    const auto e = Eintrag(pid);
    return e && e->Zustand != 'Z' && e->Zustand != 'X';
}

namespace {

sockaddr_in Adresse4(const std::string& adresse, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // Only dotted IPv4 text is accepted; anything else throws.
    if (::inet_pton(AF_INET, adresse.c_str(), &a.sin_addr) != 1)
        throw std::runtime_error("keine IPv4-Adresse: " + adresse);
    return a;
}

// A socket bound to the address and port, or -1.
int Binden(const std::string& adresse, std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    const sockaddr_in a = Adresse4(adresse, port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Binds the port on every address at the same time and stops at the first failure, so the port
// counts as free only if all of them succeed. An empty list returns true.
bool PortFrei(const std::vector<std::string>& adressen, std::uint16_t port) {
    std::vector<int> belegt;
    for (const auto& adresse : adressen) {
        const int s = Binden(adresse, port);
        if (s < 0)
            break;
        belegt.push_back(s);
    }
    for (const int s : belegt)
        ::close(s);
    return belegt.size() == adressen.size();
}

} // namespace

std::uint16_t FreierPort(const std::vector<std::string>& adressen) {
    for (int versuch = 0; versuch < 100; ++versuch) {
        // Binding port 0 lets the kernel pick a port on the first address; that port is then
        // checked on every address. An empty list throws from at().
        const int s = Binden(adressen.at(0), 0);
        if (s < 0)
            throw std::runtime_error("kein freier Port auf " + adressen[0] + ": " +
                                     std::strerror(errno));
        sockaddr_in a{};
        socklen_t laenge = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge);
        ::close(s);
        const std::uint16_t port = ntohs(a.sin_port);
        if (PortFrei(adressen, port))
            return port;
    }
    throw std::runtime_error("kein Port frei auf allen Adressen");
}

std::uint16_t FreiePortreihe(int anzahl, const std::vector<std::string>& adressen) {
    // Below the kernel's range for outgoing connections, so none of them takes a port later.
    int untergrenze = 32768;
    std::istringstream(Lesen("/proc/sys/net/ipv4/ip_local_port_range")) >> untergrenze;
    const int von = 10000;
    // With a local range starting at 32768 and anzahl 16, bis is 32752, so a range never reaches
    // 32768. The floor of von+1000 keeps at least 1000 candidate starts.
    const int bis = std::max(von + 1000, untergrenze) - anzahl;
    std::mt19937 zufall{std::random_device{}()};
    std::uniform_int_distribution<int> wahl(von, bis);
    for (int versuch = 0; versuch < 100; ++versuch) {
        const int erster = wahl(zufall);
        bool frei = true;
        for (int i = 0; i < anzahl && frei; ++i)
            frei = PortFrei(adressen, static_cast<std::uint16_t>(erster + i));
        if (frei)
            return static_cast<std::uint16_t>(erster);
    }
    throw std::runtime_error("keine " + std::to_string(anzahl) + " freien Ports in Folge");
}

// Finds the listening TCP sockets of the given processes. Links such as "socket:[12345]" give
// inode 12345. Rows of /proc/net/tcp and tcp6 in state 0A (listen) whose inode matches are then
// turned into "address:port" text, sorted and without duplicates.
std::vector<std::string> LauschendeAdressen(const std::vector<pid_t>& prozesse) {
    std::set<std::string> inodes;
    for (const pid_t p : prozesse) {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(p) + "/fd", ec)) {
            const std::string ziel = fs::read_symlink(fd.path(), ec).string();
            if (ziel.rfind("socket:[", 0) == 0)
                inodes.insert(ziel.substr(8, ziel.size() - 9));
        }
    }
    std::set<std::string> adressen;
    for (const bool v6 : {false, true}) {
        std::istringstream tabelle(Lesen(v6 ? "/proc/net/tcp6" : "/proc/net/tcp"));
        std::string zeile;
        std::getline(tabelle, zeile); // header
        while (std::getline(tabelle, zeile)) {
            std::istringstream felder(zeile);
            std::string nr, lokal, fern, zustand, w[5], inode;
            felder >> nr >> lokal >> fern >> zustand;
            for (auto& x : w)
                felder >> x;
            felder >> inode;
            if (zustand != "0A" || !inodes.count(inode))
                continue;
            const auto doppelpunkt = lokal.find(':');
            const std::string hex = lokal.substr(0, doppelpunkt);
            const unsigned port = std::stoul(lokal.substr(doppelpunkt + 1), nullptr, 16);
            // The kernel prints the address as 32-bit words in host order.
            unsigned char bytes[16];
            for (std::size_t i = 0; i * 8 < hex.size() && i < 4; ++i) {
                const std::uint32_t wort =
                    static_cast<std::uint32_t>(std::stoul(hex.substr(i * 8, 8), nullptr, 16));
                std::memcpy(bytes + i * 4, &wort, 4);
            }
            char text[INET6_ADDRSTRLEN] = {};
            ::inet_ntop(v6 ? AF_INET6 : AF_INET, bytes, text, sizeof text);
            adressen.insert(v6 ? "[" + std::string(text) + "]:" + std::to_string(port)
                               : std::string(text) + ":" + std::to_string(port));
        }
    }
    return {adressen.begin(), adressen.end()};
}

// Uses TMPDIR, or /tmp when TMPDIR is unset or empty. mkdtemp replaces XXXXXX and creates the
// folder with mode 0700.
fs::path NeuerOrdner(const std::string& art) {
    const char* tmp = std::getenv("TMPDIR");
    std::string vorlage =
        (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/tf-" + art + "-XXXXXX";
    if (!::mkdtemp(vorlage.data()))
        throw std::runtime_error("Ordner nicht anlegbar: " + vorlage + ": " + std::strerror(errno));
    // Servers that drop their privileges must reach their files below it.
    ::chmod(vorlage.c_str(), 0755);
    return vorlage;
}

// An empty path is ignored. When removal fails, owner rights are added to every reachable
// directory and removal is tried once more. Errors are not reported.
void OrdnerEntfernen(const fs::path& ordner) {
    if (ordner.empty())
        return;
    std::error_code ec;
    fs::remove_all(ordner, ec);
    if (!ec)
        return;
    // A read-only folder of a test: give the owner its rights back, then remove.
    for (auto it = fs::recursive_directory_iterator(
             ordner, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(ordner, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(ordner, ec);
}

// A missing file also gives an empty string, because the stream throws no exceptions by default.
std::string Lesen(const fs::path& datei) {
    // A file below /proc can vanish while it is read (the process ended): that is an empty
    // answer, not an exception.
    try {
        std::ifstream ein(datei, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(ein), {});
    } catch (const std::exception&) {
        return {};
    }
}

void Schreiben(const fs::path& datei, const std::string& text, fs::perms rechte) {
    {
        // Truncates any existing file. The inner scope closes the stream before the rights are
        // set, and those rights are set exactly, regardless of the umask.
        std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
        aus << text;
        if (!aus.flush())
            throw std::runtime_error("nicht schreibbar: " + datei.string());
    }
    fs::permissions(datei, rechte);
}

std::string Zufallstext(std::size_t laenge) {
    static const char zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device quelle;
    // sizeof includes the terminating NUL, so the valid indices are 0 to 61 over 62 characters.
    std::uniform_int_distribution<std::size_t> wahl(0, sizeof zeichen - 2);
    std::string t;
    for (std::size_t i = 0; i < laenge; ++i)
        t += zeichen[wahl(quelle)];
    return t;
}

bool AlsRoot() { return ::geteuid() == 0; }

Konto Dienstkonto() {
    // As root, the servers' account is "nobody"; otherwise it is the test's own account. The group
    // falls back to the numeric gid when it has no name.
    const passwd* pw = AlsRoot() ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    if (!pw)
        throw std::runtime_error("Benutzerkonto für die Testserver nicht gefunden");
    Konto k{pw->pw_uid, pw->pw_gid, pw->pw_name, {}};
    if (const group* gr = ::getgrgid(pw->pw_gid))
        k.Gruppe = gr->gr_name;
    else
        k.Gruppe = std::to_string(pw->pw_gid);
    return k;
}

std::string Benutzername() {
    const passwd* pw = ::getpwuid(::geteuid());
    if (!pw)
        throw std::runtime_error("eigener Benutzername nicht gefunden");
    return pw->pw_name;
}

// Does nothing without root. lchown changes symlinks themselves rather than their targets, and
// folders are walked recursively. Errors are ignored.
void Uebergeben(const fs::path& pfad, const Konto& konto) {
    if (!AlsRoot())
        return;
    ::lchown(pfad.c_str(), konto.Uid, konto.Gid);
    std::error_code ec;
    if (!fs::is_directory(pfad, ec))
        return;
    for (auto it = fs::recursive_directory_iterator(pfad, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        ::lchown(it->path().c_str(), konto.Uid, konto.Gid);
}

} // namespace tf::testserver

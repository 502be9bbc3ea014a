// A TCP forwarder that delays every chunk of bytes by a fixed time in each direction, so that
// servers on the loopback interface behave like servers across the internet (20 ms each way
// costs a round trip of 40 ms). Byte order is kept per direction and half-closes are passed
// on after the same delay. One thread, poll, any number of connections.
//
//   verzoegerer [--verzoegerung MS] [--hoechstens SEKUNDEN] ZUORDNUNG...
//
// A ZUORDNUNG is  [LAUSCHADRESSE:]PORT[-PORT]=ZIELADRESSE[:ZIELPORT]:
//   2222=127.0.0.1:2200       127.0.0.1:2222 to 127.0.0.1:2200
//   2121=127.0.0.2            127.0.0.1:2121 to 127.0.0.2:2121 (the same port)
//   30000-30015=127.0.0.2     each port of the range to the same port on 127.0.0.2
// The last two forms serve FTP: the server listens on 127.0.0.2 and announces 127.0.0.1 as its
// passive address, so control and data connections both pass the delay.
//
// Only loopback addresses (127.0.0.0/8) are accepted on either side. The TCP handshake itself
// is not delayed (the kernel completes it before the forwarder sees the connection); the first
// bytes in each direction are. Port 0 lets the kernel choose. On stdout a line
// "lauscht ADDRESS:PORT -> TARGET:PORT" per port, then "bereit" when every port listens.
// The forwarder ends on SIGTERM or SIGINT, and by itself after --hoechstens seconds (default
// 3600).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;
using Zeitpunkt = Uhr::time_point;

// Bytes waiting in one direction before the forwarder stops reading from its source.
constexpr std::size_t kHoechstensGepuffert = 8 * 1024 * 1024;

volatile sig_atomic_t beenden = 0;
void Signal(int) { beenden = 1; }

struct Weiterleitung {
    sockaddr_in Lauschen{};
    sockaddr_in Ziel{};
    int Fd = -1;
};

struct Stueck {
    Zeitpunkt Faellig;
    std::string Daten; // empty: the source closed its side (pass the half-close on)
    std::size_t Gesendet = 0;
};

struct Richtung {
    std::deque<Stueck> Warteschlange;
    std::size_t Gepuffert = 0;
    bool QuelleZu = false; // end of stream read from the source
    bool ZielZu = false;   // the half-close was passed on
};

struct Verbindung {
    int Kunde = -1;
    int Server = -1;
    bool Verbunden = false;
    Richtung Hin;  // client to server
    Richtung Rueck; // server to client
    bool Fertig = false;
};

bool Loopback(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

bool AdresseLesen(const std::string& text, in_addr& a) {
    return ::inet_pton(AF_INET, text.c_str(), &a) == 1 && Loopback(a);
}

[[noreturn]] void Abbruch(const std::string& text) {
    std::cerr << "verzoegerer: " << text << "\n";
    std::exit(2);
}

// "[ADDRESS:]PORT[-PORT]=TARGET[:PORT]" as one forwarding per listening port.
std::vector<Weiterleitung> ZuordnungLesen(const std::string& text) {
    const auto gleich = text.find('=');
    if (gleich == std::string::npos)
        Abbruch("Zuordnung ohne '=': " + text);
    std::string links = text.substr(0, gleich), rechts = text.substr(gleich + 1);
    in_addr lauschAdresse{};
    ::inet_pton(AF_INET, "127.0.0.1", &lauschAdresse);
    if (const auto dp = links.find(':'); dp != std::string::npos) {
        if (!AdresseLesen(links.substr(0, dp), lauschAdresse))
            Abbruch("keine Loopback-Adresse: " + links.substr(0, dp));
        links = links.substr(dp + 1);
    }
    int von = 0, bis = 0;
    try {
        const auto strich = links.find('-');
        von = std::stoi(links.substr(0, strich));
        bis = strich == std::string::npos ? von : std::stoi(links.substr(strich + 1));
    } catch (...) {
        Abbruch("Port unlesbar: " + text);
    }
    int zielPort = -1;
    std::string zielText = rechts;
    if (const auto dp = rechts.find(':'); dp != std::string::npos) {
        zielText = rechts.substr(0, dp);
        try {
            zielPort = std::stoi(rechts.substr(dp + 1));
        } catch (...) {
            Abbruch("Zielport unlesbar: " + text);
        }
    }
    in_addr ziel{};
    if (!AdresseLesen(zielText, ziel))
        Abbruch("keine Loopback-Adresse: " + zielText);
    if (von < 0 || (von == 0 && bis != 0) || bis > 65535 || bis < von || (zielPort >= 0 && bis != von) || zielPort == 0 ||
        zielPort > 65535)
        Abbruch("Ports ungültig: " + text);
    std::vector<Weiterleitung> w;
    for (int port = von; port <= bis; ++port) {
        Weiterleitung e;
        e.Lauschen.sin_family = AF_INET;
        e.Lauschen.sin_addr = lauschAdresse;
        e.Lauschen.sin_port = htons(static_cast<std::uint16_t>(port));
        e.Ziel.sin_family = AF_INET;
        e.Ziel.sin_addr = ziel;
        e.Ziel.sin_port = htons(static_cast<std::uint16_t>(zielPort > 0 ? zielPort : port));
        w.push_back(e);
    }
    return w;
}

void OhneVerzoegerung(int fd) {
    const int an = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &an, sizeof an);
}

void Lauschen(Weiterleitung& w) {
    w.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int an = 1;
    ::setsockopt(w.Fd, SOL_SOCKET, SO_REUSEADDR, &an, sizeof an);
    if (w.Fd < 0 || ::bind(w.Fd, reinterpret_cast<sockaddr*>(&w.Lauschen), sizeof w.Lauschen) != 0 ||
        ::listen(w.Fd, 128) != 0)
        Abbruch("kann nicht lauschen auf Port " + std::to_string(ntohs(w.Lauschen.sin_port)) +
                ": " + std::strerror(errno));
    // Port 0: the kernel's choice, reported below.
    socklen_t laenge = sizeof w.Lauschen;
    ::getsockname(w.Fd, reinterpret_cast<sockaddr*>(&w.Lauschen), &laenge);
}

std::string Text(const sockaddr_in& a) {
    char t[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, t, sizeof t);
    return std::string(t) + ":" + std::to_string(ntohs(a.sin_port));
}

void Schliessen(Verbindung& v) {
    if (v.Kunde >= 0)
        ::close(v.Kunde);
    if (v.Server >= 0)
        ::close(v.Server);
    v.Kunde = v.Server = -1;
    v.Fertig = true;
}

// Reads what the source has into the direction's queue. False when the connection broke.
bool Lesen(int quelle, Richtung& r, std::chrono::nanoseconds verzoegerung) {
    char puffer[65536];
    const ssize_t n = ::recv(quelle, puffer, sizeof puffer, 0);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    const Zeitpunkt faellig = Uhr::now() + verzoegerung;
    if (n == 0) {
        r.QuelleZu = true;
        r.Warteschlange.push_back({faellig, {}, 0});
        return true;
    }
    r.Warteschlange.push_back({faellig, std::string(puffer, static_cast<std::size_t>(n)), 0});
    r.Gepuffert += static_cast<std::size_t>(n);
    return true;
}

// Sends what is due. False when the connection broke; `blockiert` when the target is full.
bool Senden(int ziel, Richtung& r, Zeitpunkt jetzt, bool& blockiert) {
    blockiert = false;
    while (!r.Warteschlange.empty() && r.Warteschlange.front().Faellig <= jetzt) {
        Stueck& s = r.Warteschlange.front();
        if (s.Daten.empty()) {
            ::shutdown(ziel, SHUT_WR);
            r.ZielZu = true;
            r.Warteschlange.pop_front();
            continue;
        }
        const ssize_t n = ::send(ziel, s.Daten.data() + s.Gesendet, s.Daten.size() - s.Gesendet,
                                 MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                blockiert = true;
                return true;
            }
            return false;
        }
        s.Gesendet += static_cast<std::size_t>(n);
        r.Gepuffert -= static_cast<std::size_t>(n);
        if (s.Gesendet == s.Daten.size())
            r.Warteschlange.pop_front();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    long verzoegerungMs = 20;
    long hoechstens = 3600;
    std::vector<Weiterleitung> weiterleitungen;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--verzoegerung" || a == "--hoechstens") && i + 1 < argc) {
            char* ende = nullptr;
            const long wert = std::strtol(argv[++i], &ende, 10);
            if (*ende || wert < 0)
                Abbruch("Zahl erwartet: " + std::string(argv[i]));
            (a == "--verzoegerung" ? verzoegerungMs : hoechstens) = wert;
        } else if (a == "--help" || a == "-h") {
            std::cout << "verzoegerer [--verzoegerung MS] [--hoechstens SEKUNDEN] "
                         "[LAUSCHADRESSE:]PORT[-PORT]=ZIELADRESSE[:ZIELPORT]...\n";
            return 0;
        } else {
            const auto w = ZuordnungLesen(a);
            weiterleitungen.insert(weiterleitungen.end(), w.begin(), w.end());
        }
    }
    if (weiterleitungen.empty())
        Abbruch("keine Zuordnung (--help)");
    const std::chrono::nanoseconds verzoegerung = std::chrono::milliseconds(verzoegerungMs);
    const Zeitpunkt schluss = Uhr::now() + std::chrono::seconds(hoechstens);

    struct sigaction aktion {};
    aktion.sa_handler = Signal;
    ::sigaction(SIGTERM, &aktion, nullptr);
    ::sigaction(SIGINT, &aktion, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    for (auto& w : weiterleitungen) {
        Lauschen(w);
        std::cout << "lauscht " << Text(w.Lauschen) << " -> " << Text(w.Ziel) << "\n";
    }
    std::cout << "bereit" << std::endl;

    std::list<Verbindung> verbindungen;
    std::uint64_t anzahl = 0;
    while (!beenden && Uhr::now() < schluss) {
        const Zeitpunkt jetzt = Uhr::now();
        // Send what is due; find the next moment something becomes due.
        Zeitpunkt naechstes = schluss;
        std::vector<pollfd> fds;
        std::vector<Verbindung*> zuordnung; // per pollfd: its connection (null: a listener)
        for (auto& w : weiterleitungen) {
            fds.push_back({w.Fd, POLLIN, 0});
            zuordnung.push_back(nullptr);
        }
        for (auto& v : verbindungen) {
            bool hinBlockiert = false, rueckBlockiert = false;
            if (v.Verbunden && (!Senden(v.Server, v.Hin, jetzt, hinBlockiert) ||
                                !Senden(v.Kunde, v.Rueck, jetzt, rueckBlockiert))) {
                Schliessen(v);
                continue;
            }
            if (v.Hin.ZielZu && v.Rueck.ZielZu) {
                Schliessen(v);
                continue;
            }
            for (const Richtung* r : {&v.Hin, &v.Rueck})
                if (!r->Warteschlange.empty() && r->Warteschlange.front().Faellig > jetzt &&
                    r->Warteschlange.front().Faellig < naechstes)
                    naechstes = r->Warteschlange.front().Faellig;
            short kunde = 0, server = 0;
            if (!v.Hin.QuelleZu && v.Hin.Gepuffert < kHoechstensGepuffert)
                kunde |= POLLIN;
            if (v.Verbunden && !v.Rueck.QuelleZu && v.Rueck.Gepuffert < kHoechstensGepuffert)
                server |= POLLIN;
            if (!v.Verbunden || hinBlockiert)
                server |= POLLOUT;
            if (rueckBlockiert)
                kunde |= POLLOUT;
            // A socket with nothing to wait for stays out of poll (a closed peer would report
            // POLLHUP at once, again and again); a broken one shows at the next send.
            fds.push_back({kunde ? v.Kunde : -1, kunde, 0});
            zuordnung.push_back(&v);
            fds.push_back({server ? v.Server : -1, server, 0});
            zuordnung.push_back(&v);
        }
        verbindungen.remove_if([](const Verbindung& v) { return v.Fertig; });

        const auto warten = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(naechstes - Uhr::now(), Uhr::duration::zero()));
        timespec frist{static_cast<time_t>(warten.count() / 1000000000),
                       static_cast<long>(warten.count() % 1000000000)};
        const int bereit = ::ppoll(fds.data(), fds.size(), &frist, nullptr);
        if (bereit < 0 && errno != EINTR)
            Abbruch(std::string("poll: ") + std::strerror(errno));
        if (bereit <= 0)
            continue;

        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            Verbindung* v = zuordnung[i];
            if (!v) {
                const Weiterleitung& w = weiterleitungen[i];
                for (;;) {
                    const int kunde =
                        ::accept4(w.Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (kunde < 0)
                        break;
                    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                    OhneVerzoegerung(kunde);
                    OhneVerzoegerung(server);
                    if (server < 0 ||
                        (::connect(server, reinterpret_cast<const sockaddr*>(&w.Ziel),
                                   sizeof w.Ziel) != 0 &&
                         errno != EINPROGRESS)) {
                        ::close(kunde);
                        if (server >= 0)
                            ::close(server);
                        continue;
                    }
                    verbindungen.push_back({});
                    verbindungen.back().Kunde = kunde;
                    verbindungen.back().Server = server;
                    ++anzahl;
                }
                continue;
            }
            if (v->Fertig)
                continue;
            const bool istServer = fds[i].fd == v->Server;
            if ((fds[i].revents & POLLERR) && !(fds[i].events & POLLOUT)) {
                Schliessen(*v);
                continue;
            }
            if (istServer && !v->Verbunden && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP))) {
                int fehler = 0;
                socklen_t laenge = sizeof fehler;
                ::getsockopt(v->Server, SOL_SOCKET, SO_ERROR, &fehler, &laenge);
                if (fehler != 0) {
                    Schliessen(*v);
                    continue;
                }
                v->Verbunden = true;
            }
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                Richtung& r = istServer ? v->Rueck : v->Hin;
                if (!r.QuelleZu && (!istServer || v->Verbunden) &&
                    !Lesen(fds[i].fd, r, verzoegerung))
                    Schliessen(*v);
            }
        }
        verbindungen.remove_if([](const Verbindung& v) { return v.Fertig; });
    }
    for (auto& v : verbindungen)
        Schliessen(v);
    for (auto& w : weiterleitungen)
        ::close(w.Fd);
    std::cerr << "verzoegerer: " << anzahl << " Verbindungen weitergeleitet\n";
    return 0;
}

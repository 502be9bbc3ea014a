// Starts the test servers for a benchmark script and keeps them running: the same sshd, FTP
// server (explicit TLS) and WebDAV server (https) the tests use, below a temporary folder,
// stopped and removed when this program ends (SIGTERM, SIGINT, or after --hoechstens seconds).
//
//   testserver_starten --angaben DATEI [--sftp] [--ftp] [--webdav] [--ftp-adresse A]
//                      [--ftp-passiv-adresse B] [--ftp-passiv-ports N] [--hoechstens SEKUNDEN]
//
// When every server listens, DATEI (mode 0600, it holds the passwords) receives their
// details as shell assignments (SFTP_PORT=..., FTP_PASSWORT=..., *_STARTZEIT_MS=...).
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/server/ftpserver.h"
#include "tests/support/server/prozess.h"
#include "tests/support/server/sftpserver.h"
#include "tests/support/server/webdavserver.h"

namespace {

using namespace tf::testserver;

// A value in single quotes for the shell.
std::string Wort(const std::string& s) {
    std::string w = "'";
    for (const char c : s)
        w += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return w + "'";
}

template <class Server, class Optionen>
std::unique_ptr<Server> Starten(Optionen optionen, long& millisekunden) {
    const auto anfang = std::chrono::steady_clock::now();
    auto server = std::make_unique<Server>(std::move(optionen));
    millisekunden = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - anfang)
                                          .count());
    return server;
}

} // namespace

int main(int argc, char** argv) {
    std::string angaben;
    bool sftp = false, ftp = false, webdav = false;
    FtpOptionen ftpOptionen;
    long hoechstens = 3600;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool mitWert = i + 1 < argc;
        if (a == "--angaben" && mitWert)
            angaben = argv[++i];
        else if (a == "--sftp")
            sftp = true;
        else if (a == "--ftp")
            ftp = true;
        else if (a == "--webdav")
            webdav = true;
        else if (a == "--ftp-adresse" && mitWert)
            ftpOptionen.Adresse = argv[++i];
        else if (a == "--ftp-passiv-adresse" && mitWert)
            ftpOptionen.PassivAdresse = argv[++i];
        else if (a == "--ftp-passiv-ports" && mitWert)
            ftpOptionen.PassivPorts = std::atoi(argv[++i]);
        else if (a == "--hoechstens" && mitWert)
            hoechstens = std::atol(argv[++i]);
        else {
            std::cerr << "testserver_starten: unbekanntes Argument " << a << "\n";
            return 2;
        }
    }
    if (angaben.empty() || (!sftp && !ftp && !webdav) || hoechstens <= 0 || ftpOptionen.PassivPorts < 1) {
        std::cerr << "testserver_starten --angaben DATEI [--sftp] [--ftp] [--webdav] [--ftp-adresse A] "
                     "[--ftp-passiv-adresse B] [--ftp-passiv-ports N] [--hoechstens SEKUNDEN]\n";
        return 2;
    }

    // Signals are taken below with sigtimedwait; the servers get a clean mask.
    sigset_t ende;
    sigemptyset(&ende);
    sigaddset(&ende, SIGTERM);
    sigaddset(&ende, SIGINT);
    sigaddset(&ende, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &ende, nullptr);

    try {
        std::ostringstream t;
        std::unique_ptr<SftpServer> sftpServer;
        std::unique_ptr<FtpServer> ftpServer;
        std::unique_ptr<WebdavServer> webdavServer;
        if (sftp) {
            long ms = 0;
            sftpServer = Starten<SftpServer>(SftpOptionen{}, ms);
            t << "SFTP_PORT=" << sftpServer->Port() << "\n"
              << "SFTP_BENUTZER=" << Wort(sftpServer->Benutzer()) << "\n"
              << "SFTP_SCHLUESSEL=" << Wort(sftpServer->Clientschluessel().string()) << "\n"
              << "SFTP_BEKANNTER_HOST=" << Wort(sftpServer->BekannterHost()) << "\n"
              << "SFTP_WURZEL=" << Wort(sftpServer->Wurzel().string()) << "\n"
              << "SFTP_STARTZEIT_MS=" << ms << "\n";
        }
        if (ftp) {
            long ms = 0;
            ftpServer = Starten<FtpServer>(ftpOptionen, ms);
            t << "FTP_ADRESSE=" << Wort(ftpServer->Adresse()) << "\n"
              << "FTP_PORT=" << ftpServer->Port() << "\n"
              << "FTP_PASSIV_ERSTER=" << ftpServer->Passivbereich() << "\n"
              << "FTP_PASSIV_LETZTER="
              << ftpServer->Passivbereich() + ftpServer->PassivPorts() - 1 << "\n"
              << "FTP_BENUTZER=" << Wort(ftpServer->Benutzer()) << "\n"
              << "FTP_PASSWORT=" << Wort(ftpServer->Passwort()) << "\n"
              << "FTP_CA=" << Wort(ftpServer->Zertifikate().Zertifizierungsstelle().string())
              << "\n"
              << "FTP_WURZEL=" << Wort(ftpServer->Wurzel().string()) << "\n"
              << "FTP_STARTZEIT_MS=" << ms << "\n";
        }
        if (webdav) {
            long ms = 0;
            webdavServer = Starten<WebdavServer>(WebdavOptionen{}, ms);
            t << "WEBDAV_PORT=" << webdavServer->Port() << "\n"
              << "WEBDAV_BENUTZER=" << Wort(webdavServer->Benutzer()) << "\n"
              << "WEBDAV_PASSWORT=" << Wort(webdavServer->Passwort()) << "\n"
              << "WEBDAV_CA="
              << Wort(webdavServer->Zertifikate().Zertifizierungsstelle().string()) << "\n"
              << "WEBDAV_WURZEL=" << Wort(webdavServer->Wurzel().string()) << "\n"
              << "WEBDAV_STARTZEIT_MS=" << ms << "\n";
        }
        // Written under another name and renamed, so a reader never sees half of it.
        const std::string vorlaeufig = angaben + ".neu";
        Schreiben(vorlaeufig, t.str(), fs::perms::owner_read | fs::perms::owner_write);
        fs::rename(vorlaeufig, angaben);

        timespec frist{static_cast<time_t>(hoechstens), 0};
        const int signal = ::sigtimedwait(&ende, nullptr, &frist);
        if (signal < 0)
            std::cerr << "testserver_starten: nach " << hoechstens << " s beendet\n";
    } catch (const std::exception& e) {
        std::cerr << "testserver_starten: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

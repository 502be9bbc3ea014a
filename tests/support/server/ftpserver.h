#pragma once
// pure-ftpd as the FTP server for tests: one virtual user with a random password from a
// puredb file of its own, locked into its home folder, plain FTP and explicit TLS (AUTH TLS)
// with a temporary certificate, passive mode on a small range of free ports, MLSD and LIST,
// files starting with a dot listed.
//
// The server switches to the virtual user's account for every session, which needs root:
// the user is "nobody", to whom the home folder belongs. So file modes apply to the sessions,
// and the read-only mode is a home folder that belongs to root. As a normal user the server
// cannot run (Verfuegbar() says so).
//
// RNFR/RNTO replaces an existing target file.
//
// pure-ftpd logs only to syslog; Serverlog() holds what it printed and its transfer log.
#include <memory>
#include <string>

#include "tests/support/server/testserver.h"
#include "tests/support/server/zertifikate.h"

namespace tf::testserver {

struct FtpOptionen {
    // Explicit TLS offered (plain FTP still allowed); false: no AUTH TLS at all.
    bool Tls = true;
    // The home folder belongs to root: every write is refused.
    bool NurLesen = false;
    // The address the server listens on, and the one it announces for passive data
    // connections (empty: the same). Behind a forwarding proxy the server listens on another
    // loopback address (127.0.0.2) and announces the proxy's (127.0.0.1); the control port and
    // the passive ports are then free on both.
    std::string Adresse = "127.0.0.1";
    std::string PassivAdresse = {};
    int PassivPorts = 16;
    Zertifikatsart Zertifikat = Zertifikatsart::Server;
    std::shared_ptr<const Testzertifikate> Zertifikate = {};
    // Sessions at once from one client address; further logins are refused with 421, as
    // web hosts limit the connections per user.
    int HoechstensProAdresse = 100;
};

class FtpServer : public Testserver {
  public:
    explicit FtpServer(FtpOptionen optionen = {});

    // Whether the server can run here (it needs root, see above).
    static bool Verfuegbar();

    const std::string& Benutzer() const { return benutzer_; }
    const std::string& Passwort() const { return passwort_; }
    // "ftp://ADDRESS:PORT/", the virtual user's home folder (which is "/" for the client).
    std::string Url() const;
    bool Tls() const { return optionen_.Tls; }
    // The passive ports: Passivbereich() .. Passivbereich() + PassivPorts - 1.
    std::uint16_t Passivbereich() const { return passiv_; }
    int PassivPorts() const { return optionen_.PassivPorts; }
    // The user's home folder (absolute, below the server's folder; empty at start).
    fs::path Wurzel() const { return Datei("fern"); }
    // The certificates of a TLS server (throws when TLS is off).
    const Testzertifikate& Zertifikate() const;
    // Hands what the test itself put below the home folder to the server's account (not in
    // the read-only mode, where it all stays root's).
    void WurzelUebergeben() const;

  protected:
    void PortsWaehlen() override;
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;

  private:
    std::vector<std::string> Adressen() const;

    FtpOptionen optionen_;
    std::string benutzer_ = "tester";
    std::string passwort_;
    std::uint16_t passiv_ = 0;
};

} // namespace tf::testserver

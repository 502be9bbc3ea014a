#pragma once
// The servers web hosts run, at their stock settings, for tests: vsftpd (FTP and FTPS),
// proftpd with mod_tls (FTPS), nginx with its WebDAV modules and lighttpd with mod_webdav.
// Each has its own folder, listens on a free loopback port in the foreground and holds the
// client's files below Wurzel(); the folder the client writes to is "/htdocs" (Webordner() on
// disk), as at a web host. Only what a test needs is configured (addresses, ports, files,
// accounts, the certificate); in particular TLS is as shipped: TLS 1.3, and the FTP servers
// require every data connection to reuse the control connection's TLS session.
//
// vsftpd and proftpd conflict with the installed FTP server as Debian packages: tools/setup.sh
// unpacks them below build/fremd/ (their libraries are installed as usual). All four need
// root, as they change to an unprivileged account for the sessions:
// - vsftpd: anonymous login ("anonymous" with any password) with write rights, as its virtual
//   users would need a PAM file in /etc. Its sessions run as "daemon" (Debian's account whose
//   home folder exists, which vsftpd enters before its chroot); the chroot "/" belongs to root
//   (vsftpd refuses a writable one), "/htdocs" to "daemon". LIST hides names starting with a
//   dot unless asked with "LIST -a"; there is no MLSD.
// - proftpd: one virtual user from an AuthUserFile, running as "nobody", locked into its home
//   folder; AllowOverwrite on (rename over a file), as every host sets it.
// - nginx: PUT, DELETE, MKCOL, COPY, MOVE and PROPFIND, OPTIONS; Basic authentication; https.
//   Its PROPFIND does not list names starting with a dot.
// - lighttpd: mod_webdav with Basic authentication over http.
#include <memory>
#include <string>

#include "tests/support/server/testserver.h"
#include "tests/support/server/zertifikate.h"

namespace tf::testserver {

// What the tests use of each of these servers.
class Hosterserver : public Testserver {
  public:
    const std::string& Benutzer() const { return benutzer_; }
    const std::string& Passwort() const { return passwort_; }
    // "ftp://127.0.0.1:PORT/", "https://..." or "http://...": the client's "/".
    virtual std::string Url() const = 0;
    // Whether the client talks TLS (FTPS or https), and the certificates then.
    bool Tls() const { return tls_; }
    const Testzertifikate& Zertifikate() const;
    // The client's "/" on disk, and "/htdocs" below it, where the client may write.
    fs::path Wurzel() const { return Datei("fern"); }
    fs::path Webordner() const { return Wurzel() / "htdocs"; }
    // Hands what the test itself put below the web folder to the server's account.
    void WurzelUebergeben() const;
    // Whether the servers can run here (root, and vsftpd and proftpd unpacked).
    static bool Verfuegbar();

  protected:
    Hosterserver(const std::string& art, bool tls,
                 std::shared_ptr<const Testzertifikate> zertifikate, std::string benutzer,
                 Konto konto);
    const Zertifikat& Serverzertifikat() const { return zertifikate_->Server(); }
    const Konto& Sitzungskonto() const { return konto_; }

  private:
    bool tls_;
    std::shared_ptr<const Testzertifikate> zertifikate_;
    std::string benutzer_;
    std::string passwort_;
    Konto konto_;
};

// The folder below the build tree that holds the unpacked FTP servers.
fs::path FremdOrdner();

class VsftpdServer : public Hosterserver {
  public:
    explicit VsftpdServer(bool tls, std::shared_ptr<const Testzertifikate> zertifikate = {});
    std::string Url() const override;

  protected:
    void PortsWaehlen() override;
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;

  private:
    std::uint16_t passiv_ = 0;
};

class ProftpdServer : public Hosterserver {
  public:
    // `nurTls12`: TLS 1.2 only, as older hosts still run it.
    explicit ProftpdServer(std::shared_ptr<const Testzertifikate> zertifikate = {},
                           bool nurTls12 = false);
    std::string Url() const override;

  protected:
    void PortsWaehlen() override;
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;

  private:
    std::uint16_t passiv_ = 0;
    bool nurTls12_ = false;
};

class NginxServer : public Hosterserver {
  public:
    explicit NginxServer(std::shared_ptr<const Testzertifikate> zertifikate = {});
    std::string Url() const override;

  protected:
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;
};

class LighttpdServer : public Hosterserver {
  public:
    LighttpdServer();
    std::string Url() const override;

  protected:
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;
};

} // namespace tf::testserver

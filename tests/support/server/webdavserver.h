#pragma once
// Apache httpd with mod_dav as a WebDAV server for tests: its own configuration file, modules
// from Debian's module folder, Basic authentication of one test user against an htpasswd
// file, a DAV lock database and a DAV root folder below the temporary folder, https with a
// temporary certificate or plain http.
//
// As root, Apache's workers run as the unprivileged "nobody", to whom the DAV root belongs;
// files a test puts there itself go to that account with WurzelUebergeben().
#include <memory>
#include <string>

#include "tests/support/server/testserver.h"
#include "tests/support/server/zertifikate.h"

namespace tf::testserver {

struct WebdavOptionen {
    bool Https = true;
    // Reading (GET, HEAD, OPTIONS, PROPFIND) is allowed, every write is refused with 403.
    bool NurLesen = false;
    // The certificate the server shows, from `Zertifikate` (a set of its own when empty).
    Zertifikatsart Zertifikat = Zertifikatsart::Server;
    std::shared_ptr<const Testzertifikate> Zertifikate = {};
};

class WebdavServer : public Testserver {
  public:
    explicit WebdavServer(WebdavOptionen optionen = {});

    const std::string& Benutzer() const { return benutzer_; }
    const std::string& Passwort() const { return passwort_; }
    // The address of the DAV root, "https://127.0.0.1:PORT/" (or http).
    std::string Url() const;
    bool Https() const { return optionen_.Https; }
    // The served folder (absolute, below the server's folder; empty at start).
    fs::path Wurzel() const { return Datei("fern"); }
    // The certificates of an https server (throws for plain http).
    const Testzertifikate& Zertifikate() const;
    // Hands what the test itself put below the DAV root to the server's account.
    void WurzelUebergeben() const;

  protected:
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;

  private:
    WebdavOptionen optionen_;
    std::string benutzer_ = "tester";
    std::string passwort_;
};

} // namespace tf::testserver

#pragma once
// A stand-in for the publisher's web server: nginx at its stock settings, over https with the
// test CA, serving the files a test puts below Webordner(), plus the answers a download must
// survive:
//   /NAME                 a file of the web folder (404 when it is not there)
//   /seite/NAME           an HTML page with status 200, whatever NAME is
//   /nach-http/NAME       a redirect to http://…/NAME
//   /nach-https/NAME      a redirect to https://…/NAME (the same server)
//   /langsam/NAME         the file NAME at 64 kB/s, so that a test can break or freeze the
//                         server in the middle of its body (Abstuerzen(), Anhalten())
#include <memory>
#include <string>

#include "tests/support/server/testserver.h"
#include "tests/support/server/zertifikate.h"

namespace tf::testserver {

class Herausgeberserver : public Testserver {
  public:
    explicit Herausgeberserver(std::shared_ptr<const Testzertifikate> zertifikate = {});

    // "https://127.0.0.1:PORT/"
    std::string Url() const;
    const Testzertifikate& Zertifikate() const { return *zertifikate_; }
    fs::path Webordner() const { return Datei("web"); }
    // Puts a file below the web folder, readable by the server.
    void Ablegen(const std::string& name, const std::string& inhalt) const;
    // A file of `groesse` bytes (sparse, all zero) below the web folder.
    void GrosseDateiAblegen(const std::string& name, std::uintmax_t groesse) const;
    // The requests the server answered, one access log line each.
    std::string Zugriffe() const;

  protected:
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;
    std::vector<fs::path> Logdateien() const override;

  private:
    std::shared_ptr<const Testzertifikate> zertifikate_;
};

} // namespace tf::testserver

/*
 * Starts one test server for each kind and fills the connection details that reach it. Erzeugen
 * picks the WebDAV or FTP connection from the protocol in those details. FernDateiAnlegen writes
 * straight into the server's folder on disk, then passes that folder back to whichever server type
 * is running. HatHochladenamen walks that folder looking for temporary upload names.
 */
#include "tests/curl/gegenstellen.h"

#include "core/publish/curl/curl_gegenstelle.h"
#include "tests/support/server/ftpserver.h"
#include "tests/support/server/webdavserver.h"

namespace tf::publish::test {

using namespace tf::testserver;

const char* Artname(Art art) {
    switch (art) {
    case Art::Ftps:
        return "Ftps";
    case Art::Ftp:
        return "Ftp";
    case Art::WebdavHttps:
        return "WebdavHttps";
    case Art::WebdavHttp:
        return "WebdavHttp";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

Aufbau Aufbauen(Art art, const fs::path& ablage, Serveroptionen optionen) {
    Aufbau a;
    Verbindungsangaben& v = a.Angaben;
    // The pin file sits under the test's own folder, so each test starts without pins.
    v.Zertifikatsnadeln = ablage / "zertifikate";
    // Default stall deadline of 30 s; tests that stop the server set shorter ones.
    v.Stillstandsfrist = std::chrono::milliseconds(30000);
    switch (art) {
    case Art::Ftps:
    case Art::Ftp: {
        auto s = std::make_unique<FtpServer>(FtpOptionen{.Tls = art == Art::Ftps,
                                                         .NurLesen = optionen.NurLesen,
                                                         .Zertifikat = optionen.Zertifikat,
                                                         .Zertifikate = optionen.Zertifikate,
                                                         .HoechstensProAdresse = optionen.HoechstensProAdresse});
        v.Art = art == Art::Ftps ? Protokoll::Ftps : Protokoll::Ftp;
        v.Benutzer = s->Benutzer();
        a.Passwort = s->Passwort();
        a.Wurzel = s->Wurzel();
        a.Tls = s->Tls();
        // Only the test server's own authority is trusted, so TLS tests do not depend on the
        // system's certificate store.
        if (a.Tls)
            v.Zertifizierungsstellen = s->Zertifikate().Zertifizierungsstelle();
        // The login folder is "/": FTPS names it absolutely, plain FTP relative to the login.
        if (a.Tls)
            v.Ordner.push_back('/');
        a.Server = std::move(s);
        break;
    }
    case Art::WebdavHttps:
    case Art::WebdavHttp: {
        auto s = std::make_unique<WebdavServer>(WebdavOptionen{.Https = art == Art::WebdavHttps,
                                                               .NurLesen = optionen.NurLesen,
                                                               .Zertifikat = optionen.Zertifikat,
                                                               .Zertifikate = optionen.Zertifikate});
        v.Art = Protokoll::Webdav;
        v.Https = s->Https();
        v.Benutzer = s->Benutzer();
        a.Passwort = s->Passwort();
        a.Wurzel = s->Wurzel();
        a.Tls = s->Https();
        if (a.Tls)
            v.Zertifizierungsstellen = s->Zertifikate().Zertifizierungsstelle();
        a.Server = std::move(s);
        break;
    }
    }
    // Address and port are read from the server only after the switch has started it.
    v.Host = a.Server->Adresse();
    v.Port = a.Server->Port();
    v.Passwort = a.Passwort;
    return a;
}

std::unique_ptr<Gegenstelle> Erzeugen(const Verbindungsangaben& angaben) {
    return angaben.Art == Protokoll::Webdav ? WebdavGegenstelleErzeugen(angaben) : FtpGegenstelleErzeugen(angaben);
}

std::unique_ptr<Gegenstelle> Erzeugen(const Aufbau& a) { return Erzeugen(a.Angaben); }

void FernDateiAnlegen(const Aufbau& a, const std::string& pfad, const std::string& inhalt) {
    fs::create_directories((a.Wurzel / pfad).parent_path());
    tf::test::DateiAnlegen(a.Wurzel / pfad, inhalt);
    // Only one of the two casts matches the running server, so exactly one WurzelUebergeben call
    // happens.
    if (auto* dav = dynamic_cast<WebdavServer*>(a.Server.get()))
        dav->WurzelUebergeben();
    if (auto* ftp = dynamic_cast<FtpServer*>(a.Server.get()))
        ftp->WurzelUebergeben();
}

bool HatHochladenamen(const fs::path& wurzel) {
    std::error_code ec;
    // The error_code overloads end the walk on a missing or unreadable folder, so the function
    // returns false instead of throwing.
    for (auto it = fs::recursive_directory_iterator(wurzel, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (IstHochladename(it->path().filename().string()))
            return true;
    return false;
}

} // namespace tf::publish::test

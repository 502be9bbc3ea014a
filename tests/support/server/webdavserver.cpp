/*
 * Sets up an Apache httpd WebDAV server in the test server's folder. The constructor prepares the
 * certificate set, the served and lock folders and a one-user htpasswd file, then starts through
 * Hochfahren, which calls back KonfigurationSchreiben and Befehl. KonfigurationSchreiben turns the
 * options into httpd.conf, adding TLS directives only for https and a method restriction only for
 * read-only servers. The error and access logs feed the base class's Serverlog.
 */
#include "tests/support/server/webdavserver.h"

#include <sstream>
#include <stdexcept>

namespace tf::testserver {

namespace {
const char* const kModulordner = "/usr/lib/apache2/modules";
} // namespace

WebdavServer::WebdavServer(WebdavOptionen optionen)
    : Testserver("apache2"), optionen_(std::move(optionen)), passwort_(Zufallstext(16)) {
    // An https server needs a certificate set; one made here is shared through the options and
    // removed with its last holder.
    if (optionen_.Https && !optionen_.Zertifikate)
        optionen_.Zertifikate = std::make_shared<const Testzertifikate>();
    // These folders must exist before the start: the configuration points the document root, the
    // lock database, the pid file and the TLS session cache into them.
    fs::create_directory(Wurzel());
    fs::create_directory(Datei("sperren"));
    fs::create_directory(Datei("laufzeit"));
    // Cheap bcrypt rounds: every request checks the password.
    Pflicht({{"htpasswd", "-c", "-B", "-C", "4", "-i", Datei("htpasswd").string(), benutzer_},
             passwort_ + "\n"});
    // Readable by group and others, so that workers running under the service account rather than
    // the folder's owner can read the user list.
    fs::permissions(Datei("htpasswd"), fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
    const Konto konto = Dienstkonto();
    Uebergeben(Wurzel(), konto);
    Uebergeben(Datei("sperren"), konto);
    // Called last, because it calls the virtual KonfigurationSchreiben and Befehl, which reach
    // this class's versions and members only once the object is fully constructed.
    Hochfahren();
}

std::string WebdavServer::Url() const {
    return std::string(optionen_.Https ? "https" : "http") + "://" + Adresse() + ":" +
           std::to_string(Port()) + "/";
}

const Testzertifikate& WebdavServer::Zertifikate() const {
    if (!optionen_.Zertifikate)
        throw std::logic_error("WebDAV über http hat keine Zertifikate");
    return *optionen_.Zertifikate;
}

void WebdavServer::WurzelUebergeben() const { Uebergeben(Wurzel(), Dienstkonto()); }

void WebdavServer::KonfigurationSchreiben() {
    const Konto konto = Dienstkonto();
    std::ostringstream k;
    // Writes one LoadModule line; for example, modul("dav_fs", "dav_fs") gives "LoadModule
    // dav_fs_module /usr/lib/apache2/modules/mod_dav_fs.so".
    auto modul = [&](const std::string& name, const std::string& datei) {
        k << "LoadModule " << name << "_module " << kModulordner << "/mod_" << datei << ".so\n";
    };
    k << "ServerRoot \"" << Ordner().string() << "\"\n"
      << "ServerName " << Adresse() << "\n"
      << "Listen " << Adresse() << ":" << Port() << "\n"
      << "PidFile \"" << Datei("laufzeit/apache2.pid").string() << "\"\n"
      << "DefaultRuntimeDir \"" << Datei("laufzeit").string() << "\"\n"
      << "ErrorLog \"" << Datei("error.log").string() << "\"\n"
      << "LogLevel info\n";
    modul("mpm_event", "mpm_event");
    modul("authn_core", "authn_core");
    modul("authn_file", "authn_file");
    modul("auth_basic", "auth_basic");
    modul("authz_core", "authz_core");
    modul("authz_user", "authz_user");
    modul("dav", "dav");
    modul("dav_fs", "dav_fs");
    modul("mime", "mime");
    // Only a root process can switch its workers to another account, so User and Group are written
    // only in that case.
    if (AlsRoot())
        k << "User " << konto.Name << "\nGroup " << konto.Gruppe << "\n";
    k << "StartServers 1\nServerLimit 2\nThreadsPerChild 16\nMinSpareThreads 4\n"
      << "MaxSpareThreads 32\nMaxRequestWorkers 32\n"
      << "TypesConfig /etc/mime.types\n"
      << "LogFormat \"%h %u \\\"%r\\\" %>s %b\" kurz\n"
      << "CustomLog \"" << Datei("access.log").string() << "\" kurz\n"
      << "DAVLockDB \"" << Datei("sperren/lockdb").string() << "\"\n"
      << "DocumentRoot \"" << Wurzel().string() << "\"\n";
    if (optionen_.Https) {
        const Zertifikat& z = optionen_.Zertifikate->Art(optionen_.Zertifikat);
        // Loaded before the SSL directives that follow, since httpd knows those directives only
        // after their module is loaded.
        modul("ssl", "ssl");
        modul("socache_shmcb", "socache_shmcb");
        k << "SSLEngine on\n"
          << "SSLCertificateFile \"" << z.Datei.string() << "\"\n"
          << "SSLCertificateKeyFile \"" << z.Schluessel.string() << "\"\n"
          << "SSLSessionCache \"shmcb:" << Datei("laufzeit/ssl_scache").string() << "(512000)\"\n";
    }
    k << "<Directory \"" << Wurzel().string() << "\">\n"
      << "  Dav On\n"
      << "  AuthType Basic\n"
      << "  AuthName \"Tagesfunke Test\"\n"
      << "  AuthUserFile \"" << Datei("htpasswd").string() << "\"\n"
      << "  <RequireAll>\n"
      << "    Require valid-user\n";
    // Inside RequireAll both lines must hold, so a valid user who sends any other method is
    // refused.
    if (optionen_.NurLesen)
        k << "    Require method GET HEAD OPTIONS PROPFIND\n";
    k << "  </RequireAll>\n"
      << "</Directory>\n";
    Schreiben(Datei("httpd.conf"), k.str(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

Aufruf WebdavServer::Befehl() const {
    // -DFOREGROUND keeps httpd from detaching, so the child process the base class waits on and
    // stops is the server itself.
    return {{"apache2", "-f", Datei("httpd.conf").string(), "-DFOREGROUND"}};
}

std::vector<fs::path> WebdavServer::Logdateien() const {
    return {Datei("error.log"), Datei("access.log")};
}

} // namespace tf::testserver

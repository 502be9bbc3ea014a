/*
 * Sets up the host servers for tests. The Hosterserver base requires root, creates the client's
 * root and its htdocs folder, and hands htdocs to the session account. Each subclass then writes
 * its extra files, writes its configuration and command line, and starts through Hochfahren at the
 * end of its constructor. vsftpd and proftpd run from binaries below FremdOrdner(), located by
 * Fremdprogramm, while nginx and lighttpd are looked up by name. Every server gets a random
 * 16-character password, and the servers that check a password get it as an openssl passwd hash.
 */
#include "tests/support/server/hosterserver.h"

#include <grp.h>
#include <pwd.h>

#include <sstream>
#include <stdexcept>

namespace tf::testserver {

namespace {

// Used for configuration and password files: readable by every account, writable only by the
// owner.
constexpr auto kKonfigurationsrechte = fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read;
// The width of each FTP server's passive range: a range starting at 20000 covers 20000 to 20015.
constexpr int kPassivPorts = 16;

// An account of the system by name (vsftpd's sessions run as "daemon").
Konto Systemkonto(const std::string& name) {
    const passwd* pw = ::getpwnam(name.c_str());
    if (!pw)
        throw std::runtime_error("Benutzerkonto „" + name + "“ fehlt");
    // The group name starts out as the numeric gid and is replaced below only when the group
    // database has a name for it.
    Konto k{pw->pw_uid, pw->pw_gid, name, std::to_string(pw->pw_gid)};
    if (const group* gr = ::getgrgid(pw->pw_gid))
        k.Gruppe = gr->gr_name;
    return k;
}

// A program unpacked below the build tree; throws when it is missing.
std::string Fremdprogramm(const std::string& name) {
    // The binaries live at the sbin path of the unpacked package tree.
    const fs::path pfad = FremdOrdner() / "usr" / "sbin" / name;
    if (!fs::exists(pfad))
        throw std::runtime_error(pfad.string() + " fehlt: tools/setup.sh (./test) entpackt " + name +
                                 " unter " + FremdOrdner().string() + ".");
    return pfad.string();
}

std::string Portreihe(std::uint16_t erster) {
    // For example, 20000 gives "20000 20015", the form proftpd's PassivePorts expects.
    return std::to_string(erster) + " " + std::to_string(erster + kPassivPorts - 1);
}

// An htpasswd line in Apache's MD5 form, which nginx and lighttpd both read.
std::string HtpasswdZeile(const std::string& benutzer, const std::string& passwort) {
    // The password goes to openssl on stdin rather than in the argument list. Only the first line
    // of the output is kept, which drops the trailing newline.
    const std::string hash = Pflicht({{"openssl", "passwd", "-apr1", "-stdin"}, passwort + "\n"});
    return benutzer + ":" + hash.substr(0, hash.find('\n')) + "\n";
}

} // namespace

// Comes from a compile-time definition.
fs::path FremdOrdner() { return fs::path(TF_FREMD_ORDNER); }

// ---- Hosterserver ----

Hosterserver::Hosterserver(const std::string& art, bool tls,
                           std::shared_ptr<const Testzertifikate> zertifikate,
                           std::string benutzer, Konto konto)
    : Testserver(art), tls_(tls), zertifikate_(std::move(zertifikate)),
      benutzer_(std::move(benutzer)), passwort_(Zufallstext(16)), konto_(std::move(konto)) {
    // Checked before anything is created, because each server changes to an unprivileged account
    // for its sessions.
    if (!AlsRoot())
        throw std::runtime_error(art + " braucht als Testserver Root-Rechte: er wechselt für die "
                                       "Sitzungen zu einem unprivilegierten Konto.");
    // Without TLS, zertifikate_ can stay null, and Zertifikate() then throws. With TLS and no set
    // passed in, a default set is made here.
    if (tls_ && !zertifikate_)
        zertifikate_ = std::make_shared<const Testzertifikate>();
    // Wurzel stays root's, because vsftpd refuses a writable chroot. Only htdocs is handed to the
    // session account.
    fs::create_directory(Wurzel());
    fs::create_directory(Webordner());
    Uebergeben(Webordner(), konto_);
}

const Testzertifikate& Hosterserver::Zertifikate() const {
    if (!zertifikate_)
        throw std::logic_error("ohne TLS gibt es keine Zertifikate");
    return *zertifikate_;
}

// Call this after putting files below the web folder, so the server's account may change or delete
// them. It walks the whole tree.
void Hosterserver::WurzelUebergeben() const { Uebergeben(Webordner(), konto_); }

// True exactly when the effective user is root.
bool Hosterserver::Verfuegbar() { return AlsRoot(); }

// ---- vsftpd ----

VsftpdServer::VsftpdServer(bool tls, std::shared_ptr<const Testzertifikate> zertifikate)
    : Hosterserver("vsftpd", tls, std::move(zertifikate), "anonymous", Systemkonto("daemon")) {
    // Called only for its check: construction fails early, with a hint to tools/setup.sh, when the
    // binary is not unpacked.
    Fremdprogramm("vsftpd");
    // The secure chroot folder of the unprivileged helper: empty, root's, not writable.
    fs::create_directory(Datei("leer"));
    // Starts only after the empty chroot folder exists, because the configuration names it.
    Hochfahren();
}

std::string VsftpdServer::Url() const {
    return "ftp://" + Adresse() + ":" + std::to_string(Port()) + "/";
}

// The control port is chosen first. Passive ranges are then drawn until one does not contain it;
// with control port 20005, a range of 20000–20015 forces a new draw.
void VsftpdServer::PortsWaehlen() {
    PortSetzen(FreierPort({Adresse()}));
    do
        passiv_ = FreiePortreihe(kPassivPorts, {Adresse()});
    while (Port() >= passiv_ && Port() < passiv_ + kPassivPorts);
}

void VsftpdServer::KonfigurationSchreiben() {
    std::ostringstream k;
    // listen=YES with listen_ipv6=NO gives a single IPv4 listener, and background=NO keeps vsftpd
    // in the foreground. passiv_ must already be set by PortsWaehlen, or the range written here
    // starts at 0.
    k << "listen=YES\nlisten_ipv6=NO\nbackground=NO\n"
      << "listen_address=" << Adresse() << "\nlisten_port=" << Port() << "\n"
      << "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
      << "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_other_write_enable=YES\n"
      // Uploads readable by anyone, as a web server must read them.
      << "anon_umask=022\n"
      << "anon_root=" << Wurzel().string() << "\n"
      << "ftp_username=" << Sitzungskonto().Name << "\n"
      << "secure_chroot_dir=" << Datei("leer").string() << "\n"
      << "pasv_enable=YES\npasv_address=" << Adresse() << "\n"
      << "pasv_min_port=" << passiv_ << "\npasv_max_port=" << passiv_ + kPassivPorts - 1 << "\n"
      << "xferlog_enable=YES\nvsftpd_log_file=" << Datei("vsftpd.log").string() << "\n";
    // The certificate is read only with TLS, because Serverzertifikat dereferences zertifikate_,
    // which can be null without TLS.
    if (Tls()) {
        const Zertifikat& z = Serverzertifikat();
        k << "ssl_enable=YES\nallow_anon_ssl=YES\n"
          << "rsa_cert_file=" << z.Datei.string() << "\n"
          << "rsa_private_key_file=" << z.Schluessel.string() << "\n";
    }
    Schreiben(Datei("vsftpd.conf"), k.str(), kKonfigurationsrechte);
}

Aufruf VsftpdServer::Befehl() const {
    // vsftpd takes its configuration file as its only argument.
    return {{Fremdprogramm("vsftpd"), Datei("vsftpd.conf").string()}};
}

std::vector<fs::path> VsftpdServer::Logdateien() const { return {Datei("vsftpd.log")}; }

// ---- proftpd ----

ProftpdServer::ProftpdServer(std::shared_ptr<const Testzertifikate> zertifikate, bool nurTls12)
    : Hosterserver("proftpd", true, std::move(zertifikate), "tester", Dienstkonto()),
      nurTls12_(nurTls12) {
    // Fails early with the setup hint when proftpd is not unpacked.
    Fremdprogramm("proftpd");
    // The virtual user: SHA-512 crypt, the account's ids, the home folder it is locked into.
    const std::string hash = Pflicht({{"openssl", "passwd", "-6", "-stdin"}, Passwort() + "\n"});
    const Konto& konto = Sitzungskonto();
    // An AuthUserFile line in the form name:hash:uid:gid::home:shell. The home folder is Wurzel,
    // so "DefaultRoot ~" locks the session there, and /bin/false is accepted because
    // RequireValidShell is off. The file is readable only by its owner, which is root here.
    Schreiben(Datei("ftpd.passwd"),
              Benutzer() + ":" + hash.substr(0, hash.find('\n')) + ":" +
                  std::to_string(konto.Uid) + ":" + std::to_string(konto.Gid) + "::" +
                  Wurzel().string() + ":/bin/false\n",
              fs::perms::owner_read | fs::perms::owner_write);
    Hochfahren();
}

std::string ProftpdServer::Url() const {
    return "ftp://" + Adresse() + ":" + std::to_string(Port()) + "/";
}

// Same choice as for vsftpd: the passive range must not contain the control port.
void ProftpdServer::PortsWaehlen() {
    PortSetzen(FreierPort({Adresse()}));
    do
        passiv_ = FreiePortreihe(kPassivPorts, {Adresse()});
    while (Port() >= passiv_ && Port() < passiv_ + kPassivPorts);
}

void ProftpdServer::KonfigurationSchreiben() {
    const Konto& konto = Sitzungskonto();
    // Always valid here, because proftpd is constructed with TLS on, so the base made a
    // certificate set.
    const Zertifikat& z = Serverzertifikat();
    std::ostringstream k;
    // ModulePath points into the unpacked tree so that "LoadModule mod_tls.c" finds the module
    // there. SocketBindTight with DefaultAddress binds only the test address.
    k << "ServerType standalone\nServerName \"Tagesfunke Test\"\n"
      << "DefaultAddress " << Adresse() << "\nSocketBindTight on\nUseIPv6 off\n"
      << "Port " << Port() << "\n"
      << "User " << konto.Name << "\nGroup " << konto.Gruppe << "\n"
      << "PidFile " << Datei("proftpd.pid").string() << "\n"
      << "ScoreboardFile " << Datei("proftpd.scoreboard").string() << "\n"
      << "DelayTable none\nWtmpLog off\nUseReverseDNS off\n"
      << "SystemLog " << Datei("system.log").string() << "\n"
      << "TransferLog " << Datei("xfer.log").string() << "\n"
      << "ModulePath " << (FremdOrdner() / "usr" / "lib" / "proftpd").string() << "\n"
      << "LoadModule mod_tls.c\n"
      << "AuthOrder mod_auth_file.c\n"
      << "AuthUserFile " << Datei("ftpd.passwd").string() << "\n"
      << "RequireValidShell off\nDefaultRoot ~\nAllowOverwrite on\n"
      << "PassivePorts " << Portreihe(passiv_) << "\n"
      << "TLSEngine on\nTLSLog " << Datei("tls.log").string() << "\n"
      << "TLSRSACertificateFile " << z.Datei.string() << "\n"
      << "TLSRSACertificateKeyFile " << z.Schluessel.string() << "\n"
      << "TLSVerifyClient off\n";
    // Limits the server to TLS 1.2 when a test asks for it; otherwise the shipped protocol
    // settings apply.
    if (nurTls12_)
        k << "TLSProtocol TLSv1.2\n";
    Schreiben(Datei("proftpd.conf"), k.str(), kKonfigurationsrechte);
}

Aufruf ProftpdServer::Befehl() const {
    // -n keeps proftpd in the foreground, and -c names the configuration file.
    return {{Fremdprogramm("proftpd"), "-n", "-c", Datei("proftpd.conf").string()}};
}

std::vector<fs::path> ProftpdServer::Logdateien() const {
    return {Datei("system.log"), Datei("tls.log"), Datei("xfer.log")};
}

// ---- nginx ----

NginxServer::NginxServer(std::shared_ptr<const Testzertifikate> zertifikate)
    : Hosterserver("nginx", true, std::move(zertifikate), "tester", Dienstkonto()) {
    // A single Basic-authentication entry holding the random password.
    Schreiben(Datei("htpasswd"), HtpasswdZeile(Benutzer(), Passwort()), kKonfigurationsrechte);
    // The temp folders named in nginx.conf must exist before startup.
    for (const char* ordner : {"koerper", "proxy", "fastcgi", "uwsgi", "scgi"})
        fs::create_directory(Datei(ordner));
    Hochfahren();
}

std::string NginxServer::Url() const {
    return "https://" + Adresse() + ":" + std::to_string(Port()) + "/";
}

void NginxServer::KonfigurationSchreiben() {
    const Konto& konto = Sitzungskonto();
    const Zertifikat& z = Serverzertifikat();
    std::ostringstream k;
    // The dav_ext module is loaded from its absolute system path for PROPFIND and OPTIONS.
    // "client_max_body_size 0" lifts the upload size limit. The user line is always written,
    // because the base requires root.
    k << "load_module /usr/lib/nginx/modules/ngx_http_dav_ext_module.so;\n"
      << "daemon off;\nworker_processes 1;\n"
      << "user " << konto.Name << " " << konto.Gruppe << ";\n"
      << "pid " << Datei("nginx.pid").string() << ";\n"
      << "error_log " << Datei("error.log").string() << " info;\n"
      << "events { worker_connections 256; }\n"
      << "http {\n"
      << "  include /etc/nginx/mime.types;\n"
      << "  access_log " << Datei("access.log").string() << ";\n"
      << "  client_body_temp_path " << Datei("koerper").string() << ";\n"
      << "  proxy_temp_path " << Datei("proxy").string() << ";\n"
      << "  fastcgi_temp_path " << Datei("fastcgi").string() << ";\n"
      << "  uwsgi_temp_path " << Datei("uwsgi").string() << ";\n"
      << "  scgi_temp_path " << Datei("scgi").string() << ";\n"
      << "  client_max_body_size 0;\n"
      << "  server {\n"
      << "    listen " << Adresse() << ":" << Port() << " ssl;\n"
      << "    ssl_certificate " << z.Datei.string() << ";\n"
      << "    ssl_certificate_key " << z.Schluessel.string() << ";\n"
      << "    root " << Wurzel().string() << ";\n"
      << "    location / {\n"
      << "      auth_basic \"Tagesfunke Test\";\n"
      << "      auth_basic_user_file " << Datei("htpasswd").string() << ";\n"
      << "      dav_methods PUT DELETE MKCOL COPY MOVE;\n"
      << "      dav_ext_methods PROPFIND OPTIONS;\n"
      << "    }\n"
      << "  }\n"
      << "}\n";
    Schreiben(Datei("nginx.conf"), k.str(), kKonfigurationsrechte);
}

Aufruf NginxServer::Befehl() const {
    return {{"nginx", "-p", Ordner().string(), "-e", Datei("error.log").string(), "-c",
             Datei("nginx.conf").string()}};
}

std::vector<fs::path> NginxServer::Logdateien() const {
    return {Datei("error.log"), Datei("access.log")};
}

// ---- lighttpd ----

LighttpdServer::LighttpdServer() : Hosterserver("lighttpd", false, {}, "tester", Dienstkonto()) {
    // The same htpasswd format as nginx, which lighttpd's htpasswd backend reads.
    Schreiben(Datei("htpasswd"), HtpasswdZeile(Benutzer(), Passwort()), kKonfigurationsrechte);
    fs::create_directory(Datei("hochladen"));
    // lighttpd buffers request bodies in server.upload-dirs, so the session account must own that
    // folder.
    Uebergeben(Datei("hochladen"), Sitzungskonto());
    // lighttpd opens its logs after it has changed to the account.
    for (const char* log : {"error.log", "access.log"}) {
        // Truncated to empty and then owned by the session account, so the server can append to it
        // after changing accounts.
        Schreiben(Datei(log), "", kKonfigurationsrechte);
        Uebergeben(Datei(log), Sitzungskonto());
    }
    Hochfahren();
}

std::string LighttpdServer::Url() const {
    // Plain http, since this server runs without TLS.
    return "http://" + Adresse() + ":" + std::to_string(Port()) + "/";
}

void LighttpdServer::KonfigurationSchreiben() {
    const Konto& konto = Sitzungskonto();
    std::ostringstream k;
    // auth.require on "/" protects the whole tree, and webdav.is-readonly "disable" allows PUT,
    // MKCOL and the other write methods.
    k << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_webdav\", \"mod_accesslog\")\n"
      << "server.document-root = \"" << Wurzel().string() << "\"\n"
      << "server.bind = \"" << Adresse() << "\"\n"
      << "server.port = " << Port() << "\n"
      << "server.username = \"" << konto.Name << "\"\n"
      << "server.groupname = \"" << konto.Gruppe << "\"\n"
      << "server.errorlog = \"" << Datei("error.log").string() << "\"\n"
      << "server.upload-dirs = (\"" << Datei("hochladen").string() << "\")\n"
      << "accesslog.filename = \"" << Datei("access.log").string() << "\"\n"
      << "webdav.activate = \"enable\"\n"
      << "webdav.is-readonly = \"disable\"\n"
      << "auth.backend = \"htpasswd\"\n"
      << "auth.backend.htpasswd.userfile = \"" << Datei("htpasswd").string() << "\"\n"
      << "auth.require = (\"/\" => (\"method\" => \"basic\", \"realm\" => \"Tagesfunke Test\", "
         "\"require\" => \"valid-user\"))\n";
    Schreiben(Datei("lighttpd.conf"), k.str(), kKonfigurationsrechte);
}

Aufruf LighttpdServer::Befehl() const {
    // -D keeps lighttpd in the foreground.
    return {{"lighttpd", "-D", "-f", Datei("lighttpd.conf").string()}};
}

std::vector<fs::path> LighttpdServer::Logdateien() const {
    return {Datei("error.log"), Datei("access.log")};
}

} // namespace tf::testserver

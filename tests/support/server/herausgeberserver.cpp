/*
 * Runs nginx as the publisher's https server for tests. The constructor creates the web folder and
 * nginx's temp folders below the server's own folder, then starts the server.
 * KonfigurationSchreiben writes an nginx.conf that names those folders, the test certificate and
 * the fixed routes, and Befehl starts nginx with that folder as its prefix. Tests put files into
 * the web folder with Ablegen or GrosseDateiAblegen and read the answered requests back from
 * access.log through Zugriffe.
 */
#include "tests/support/server/herausgeberserver.h"

#include <sstream>

namespace tf::testserver {

namespace {

// Owner read-write and read for everyone else, so that workers running under another account can
// still read the served files and the configuration.
constexpr auto kLesbar = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::others_read;

} // namespace

Herausgeberserver::Herausgeberserver(std::shared_ptr<const Testzertifikate> zertifikate)
    : Testserver("herausgeber"),
      zertifikate_(zertifikate ? std::move(zertifikate) : std::make_shared<Testzertifikate>()) {
    // Each of these folders is named in nginx.conf (the web root and the five temp paths), so they
    // must exist before nginx starts.
    for (const char* ordner : {"web", "koerper", "proxy", "fastcgi", "uwsgi", "scgi"})
        fs::create_directory(Datei(ordner));
    // Mode 0755 on the web folder lets a worker running as another account enter and list it,
    // whatever the umask gave create_directory.
    fs::permissions(Webordner(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    // Called last, so every folder the configuration names is already in place.
    Hochfahren();
}

std::string Herausgeberserver::Url() const {
    return "https://" + Adresse() + ":" + std::to_string(Port()) + "/";
}

void Herausgeberserver::Ablegen(const std::string& name, const std::string& inhalt) const {
    // Overwrites any existing file of that name. A name with subfolders works only if those
    // folders exist, because Schreiben creates none and throws otherwise.
    Schreiben(Webordner() / name, inhalt, kLesbar);
}

void Herausgeberserver::GrosseDateiAblegen(const std::string& name, std::uintmax_t groesse) const {
    // The empty file is created first so that it gets the server-readable rights. resize_file then
    // extends it with zero bytes without writing them.
    Ablegen(name, "");
    fs::resize_file(Webordner() / name, groesse);
}

// Returns an empty string while access.log does not exist yet, because Lesen does not throw for a
// missing file.
std::string Herausgeberserver::Zugriffe() const { return Lesen(Datei("access.log")); }

void Herausgeberserver::KonfigurationSchreiben() {
    const Konto konto = Dienstkonto();
    const Zertifikat& z = zertifikate_->Server();
    const std::string hier = Adresse() + ":" + std::to_string(Port());
    std::ostringstream k;
    // "daemon off" keeps the master in the foreground, so the started process is the server
    // itself.
    k << "daemon off;\nworker_processes 1;\n";
    // The user directive is written only when running as root, where the workers change to the
    // service account.
    if (AlsRoot())
        k << "user " << konto.Name << " " << konto.Gruppe << ";\n";
    // Every path nginx writes to (pid, logs, temp folders) lies below the server's folder.
    k << "pid " << Datei("nginx.pid").string() << ";\n"
      << "error_log " << Datei("error.log").string() << " info;\n"
      << "events { worker_connections 64; }\n"
      << "http {\n"
      << "  include /etc/nginx/mime.types;\n"
      << "  access_log " << Datei("access.log").string() << ";\n"
      << "  client_body_temp_path " << Datei("koerper").string() << ";\n"
      << "  proxy_temp_path " << Datei("proxy").string() << ";\n"
      << "  fastcgi_temp_path " << Datei("fastcgi").string() << ";\n"
      << "  uwsgi_temp_path " << Datei("uwsgi").string() << ";\n"
      << "  scgi_temp_path " << Datei("scgi").string() << ";\n"
      << "  server {\n"
      << "    listen " << hier << " ssl;\n"
      << "    ssl_certificate " << z.Datei.string() << ";\n"
      << "    ssl_certificate_key " << z.Schluessel.string() << ";\n"
      << "    root " << Webordner().string() << ";\n"
      << "    location / { }\n"
      << "    location /seite/ {\n"
      << "      default_type text/html;\n"
      << "      return 200 '<!DOCTYPE html>\\n<html><head><title>Downloads</title></head>"
         "<body><p>Die Seite ist umgezogen.</p></body></html>\\n';\n"
      << "    }\n"
      << "    location ~ ^/nach-http/(.*)$ { return 302 http://" << hier << "/$1; }\n"
      << "    location ~ ^/nach-https/(.*)$ { return 302 https://" << hier << "/$1; }\n"
      << "    location /langsam/ {\n"
      << "      alias " << Webordner().string() << "/;\n"
      << "      limit_rate 64k;\n"
      << "    }\n"
      << "  }\n"
      << "}\n";
    Schreiben(Datei("nginx.conf"), k.str(), kLesbar);
}

Aufruf Herausgeberserver::Befehl() const {
    // -p sets the prefix, -e sets the error log used before the configuration is read, and -c
    // names the configuration file.
    return {{"nginx", "-p", Ordner().string(), "-e", Datei("error.log").string(), "-c",
             Datei("nginx.conf").string()}};
}

std::vector<fs::path> Herausgeberserver::Logdateien() const {
    return {Datei("error.log"), Datei("access.log")};
}

} // namespace tf::testserver

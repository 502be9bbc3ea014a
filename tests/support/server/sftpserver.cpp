/*
 * Prepares and runs sshd for SFTP tests on top of Testserver. The constructor makes a host key and
 * a client key pair, writes the client's public key as the only authorised key and creates the
 * upload folder before Hochfahren. KonfigurationSchreiben and Befehl supply the config file and
 * the command line. Keys are made from scratch each time, and the host key can be swapped while
 * the port stays.
 */
#include "tests/support/server/sftpserver.h"

#include <sstream>
#include <stdexcept>

namespace tf::testserver {

namespace {

void SchluesselErzeugen(const fs::path& datei) {
    std::error_code ec;
    // ssh-keygen asks before overwriting an existing key, so both halves go first; the error code
    // is ignored because a missing file is the usual case.
    fs::remove(datei, ec);
    fs::remove(datei.string() + ".pub", ec);
    Pflicht({{"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", datei.string()}});
}

// The first two words of a public key file: type and base64 key.
std::string OeffentlicherSchluessel(const fs::path& pub) {
    std::istringstream teile(Lesen(pub));
    std::string art, schluessel;
    // For "ssh-ed25519 AAAAC3... user@host" this yields "ssh-ed25519 AAAAC3...", dropping the
    // comment; an empty or one-word file leaves the key empty and throws.
    teile >> art >> schluessel;
    if (schluessel.empty())
        throw std::runtime_error("öffentlicher Schlüssel unlesbar: " + pub.string());
    return art + " " + schluessel;
}

} // namespace

SftpServer::SftpServer(SftpOptionen optionen)
    : Testserver("sshd"), optionen_(optionen), benutzer_(Benutzername()) {
    HostschluesselErzeugen();
    SchluesselErzeugen(Clientschluessel());
    Schreiben(Datei("authorized_keys"),
              OeffentlicherSchluessel(Clientschluessel().string() + ".pub") + "\n",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    fs::create_directory(Wurzel());
    Hochfahren();
}

void SftpServer::HostschluesselErzeugen() { SchluesselErzeugen(Hostschluessel()); }

std::string SftpServer::Fingerabdruck() const {
    // "256 SHA256:... (ED25519)"
    std::istringstream teile(Pflicht({{"ssh-keygen", "-l", "-E", "sha256", "-f",
                                       Hostschluessel().string() + ".pub"}}));
    std::string bits, abdruck;
    // The second word of "256 SHA256:xyz (ED25519)" is "SHA256:xyz"; Pflicht has already thrown if
    // ssh-keygen failed.
    teile >> bits >> abdruck;
    return abdruck;
}

std::string SftpServer::BekannterHost() const {
    return "[" + Adresse() + "]:" + std::to_string(Port()) + " " +
           OeffentlicherSchluessel(Hostschluessel().string() + ".pub");
}

void SftpServer::HostschluesselWechseln() {
    // Stopped before the key is replaced, and the config is rewritten before the restart.
    Stoppen();
    HostschluesselErzeugen();
    KonfigurationSchreiben();
    Starten();
}

void SftpServer::KonfigurationSchreiben() {
    std::ostringstream k;
    // StrictModes no lets sshd accept key files in the temporary folder whatever their owner and
    // modes; MaxStartups and MaxSessions allow many connections at once; -R makes internal-sftp
    // refuse writes.
    k << "ListenAddress " << Adresse() << ":" << Port() << "\n"
      << "HostKey " << Hostschluessel().string() << "\n"
      << "PidFile none\n"
      << "AuthorizedKeysFile " << Datei("authorized_keys").string() << "\n"
      << "AuthenticationMethods publickey\n"
      << "PubkeyAuthentication yes\n"
      << "PasswordAuthentication no\n"
      << "KbdInteractiveAuthentication no\n"
      << "UsePAM no\n"
      << "StrictModes no\n"
      << "PermitRootLogin prohibit-password\n"
      << "AllowUsers " << benutzer_ << "\n"
      << "UseDNS no\n"
      << "PrintMotd no\n"
      << "X11Forwarding no\n"
      << "AllowTcpForwarding no\n"
      << "MaxStartups 100\n"
      << "MaxSessions 50\n"
      << "LogLevel VERBOSE\n"
      << "Subsystem sftp internal-sftp" << (optionen_.NurLesen ? " -R" : "") << "\n";
    Schreiben(Datei("sshd_config"), k.str(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

Aufruf SftpServer::Befehl() const {
    // sshd re-executes itself and needs its absolute path for that.
    const std::vector<std::string> sshd{Programmpfad("sshd"), "-D", "-e", "-f",
                                        Datei("sshd_config").string()};
    std::error_code ec;
    // Plain sshd unless running as root without /run/sshd; a failed directory check counts as
    // missing.
    if (!AlsRoot() || fs::is_directory("/run/sshd", ec))
        return {sshd};
    // A private /run holding the privilege separation folder; the shell then becomes sshd.
    Aufruf a{{"unshare", "--mount", "--propagation", "private", "sh", "-c",
                           "mount -t tmpfs -o mode=755 tf-sshd /run && mkdir -m 755 /run/sshd "
                           "&& exec \"$0\" \"$@\""}};
    // sshd's arguments follow the script: its path becomes $0 and the rest $@, so the exec
    // replaces the shell with the same command.
    a.Argumente.insert(a.Argumente.end(), sshd.begin(), sshd.end());
    return a;
}

} // namespace tf::testserver

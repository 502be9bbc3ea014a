#pragma once
// OpenSSH's sshd as an SFTP server for tests: a temporary ed25519 host key, a client key pair
// without passphrase whose public half is the only authorised key, key authentication for the
// user running the tests, and the built-in sftp server (which offers the atomic
// posix-rename@openssh.com extension).
//
// As root, sshd insists on its privilege separation folder /run/sshd; when the system has
// none, sshd runs in a mount namespace of its own with a private /run, so nothing outside the
// temporary folder is touched.
#include <string>

#include "tests/support/server/testserver.h"

namespace tf::testserver {

struct SftpOptionen {
    // The sftp server refuses every write (file modes do not stop root).
    bool NurLesen = false;
};

class SftpServer : public Testserver {
  public:
    explicit SftpServer(SftpOptionen optionen = {});

    // The user the client logs in as (the one running the tests).
    const std::string& Benutzer() const { return benutzer_; }
    // The client's private key (unencrypted; the public key is beside it with ".pub").
    fs::path Clientschluessel() const { return Datei("client_ed25519"); }
    // The host key's fingerprint as ssh-keygen -l prints it: "SHA256:" + base64 without
    // padding.
    std::string Fingerabdruck() const;
    // The host's line for a known_hosts file: "[127.0.0.1]:PORT ssh-ed25519 AAAA...".
    std::string BekannterHost() const;
    // The folder tests publish into (absolute, below the server's folder; empty at start).
    fs::path Wurzel() const { return Datei("fern"); }

    // Restarts on the same port with a new host key ("changed host key").
    void HostschluesselWechseln();

  protected:
    void KonfigurationSchreiben() override;
    Aufruf Befehl() const override;

  private:
    fs::path Hostschluessel() const { return Datei("host_ed25519"); }
    void HostschluesselErzeugen();

    SftpOptionen optionen_;
    std::string benutzer_;
};

} // namespace tf::testserver

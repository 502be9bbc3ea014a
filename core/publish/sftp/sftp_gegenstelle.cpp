/*
 * Opens an SFTP connection for the publishing code. Verbinden runs Aufbauen, HostPruefen, Anmelden
 * and KanalOeffnen in that order, each only while the previous one succeeded, and drops everything
 * through Trennen on the first failure. Aufbauen reads the recorded host keys into listen_, which
 * HostPruefen judges the server's key against and extends when the user has confirmed a new
 * fingerprint. Once the "sftp" subsystem channel stands, SshKanal wraps it as a byte channel and
 * Sitzung speaks the protocol over it. Every public operation forwards to that Sitzung or, without
 * one, reports that no connection exists.
 */
#include "core/publish/sftp/sftp_gegenstelle.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <netdb.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/base/datei.h"
#include "core/base/systemfehler.h"
#include "core/publish/profil.h"
#include "core/publish/sftp/bekannte_hosts.h"
#include "core/publish/sftp/sitzung.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace {

using namespace tf::publish::sftp;
using Uhr = std::chrono::steady_clock;

// Serves as the port when the profile gives none (0), and decides whether Hostname appends the
// port in messages.
constexpr std::uint16_t kSshPort = 22;
// Rounds of keyboard-interactive questions we answer before giving up.
constexpr int kHoechsteFragerunden = 8;
// Host key algorithms after the ones of keys on record, in libssh's order of preference.
constexpr std::string_view kHostschluesselverfahren =
    "ssh-ed25519,ecdsa-sha2-nistp521,ecdsa-sha2-nistp384,ecdsa-sha2-nistp256,rsa-sha2-512,"
    "rsa-sha2-256";

// Wraps a name in German quotation marks for the messages.
std::string Zitat(std::string_view s) { return "„" + std::string(s) + "“"; }

// libssh must never ask on the terminal for the passphrase of a default key.
int KeinePassphrase(const char*, char*, std::size_t, int, int, void*) { return -1; }

// The host key algorithms with those of the recorded keys first, so that a server with
// several keys shows the one we know.
std::string Verfahrensliste(const std::vector<BekannteSchluessel>& listen) {
    // Example: with a recorded "ssh-rsa" key and a recorded "ssh-ed25519" key, the result begins
    // "rsa-sha2-512,rsa-sha2-256,ssh-ed25519" and goes on with the remaining entries of
    // kHostschluesselverfahren in their own order; dazu drops repeats, so each algorithm appears
    // once.
    std::vector<std::string> liste;
    auto dazu = [&](std::string_view v) {
        if (std::find(liste.begin(), liste.end(), v) == liste.end())
            liste.emplace_back(v);
    };
    for (const BekannteSchluessel& l : listen)
        for (const Hostschluessel& s : l.Gueltig) {
            // An "ssh-rsa" key on record is offered as both SHA-2 RSA signature algorithms, the
            // only RSA forms in the default list.
            if (s.Art == "ssh-rsa") {
                dazu("rsa-sha2-512");
                dazu("rsa-sha2-256");
            } else if (kHostschluesselverfahren.find(s.Art) != std::string_view::npos) {
                // Other key types are taken over only when they occur in kHostschluesselverfahren,
                // so a type outside it is not offered.
                dazu(s.Art);
            }
        }
    std::string_view rest = kHostschluesselverfahren;
    // Splits the default list at its commas; the min calls let the last piece, which has no comma
    // after it, end at the string's end and leave rest empty.
    while (!rest.empty()) {
        const std::size_t komma = std::min(rest.find(','), rest.size());
        dazu(rest.substr(0, komma));
        rest.remove_prefix(std::min(komma + 1, rest.size()));
    }
    std::string text;
    // Joins with commas, with none before the first entry.
    for (const std::string& v : liste)
        text += (text.empty() ? "" : ",") + v;
    return text;
}

// A list of known hosts; a missing file is an empty list.
std::string ListeLesen(const std::filesystem::path& pfad) {
    std::string text;
    // An empty path means no list is configured; it yields empty text without any read.
    if (!pfad.empty())
        DateiLesen(pfad, text, 16 * 1024 * 1024);
    return text;
}

// " (reason)" after a sentence about the session, from libssh's last error; empty without one.
std::string InKlammern(ssh_session session) {
    // Without a session there is no libssh error to quote, so the suffix is empty.
    const char* grund = session ? ssh_get_error(session) : nullptr;
    const std::string text = grund ? SshFehlertext(grund) : std::string();
    // Example: libssh reporting "Timeout" gives " (Zeitüberschreitung)", meant to stand right
    // before the sentence's full stop.
    return text.empty() ? std::string() : " (" + text + ")";
}

// A public key where the private one belongs: a name ending in ".pub", or a file whose first
// line is a public key ("ssh-ed25519 AAAA...").
bool IstOeffentlicherSchluessel(const std::filesystem::path& datei) {
    // Called only after importing the file as a private key failed, to tell the wrong half of a
    // key pair apart from an unusable file.
    if (datei.string().ends_with(".pub"))
        return true;
    // Only the first 32 bytes are read; every prefix tested is shorter.
    const Dateianfang anfang = DateianfangLesen(datei, 32);
    // If the start cannot be read, anfang is false and every test fails, so the file counts as not
    // public.
    for (const std::string_view art : {"ssh-", "ecdsa-sha2-", "sk-ssh-", "sk-ecdsa-"})
        if (anfang && anfang.Bytes.starts_with(art))
            return true;
    return false;
}

// The channel of the "sftp" subsystem. Waits are bounded by the session's time-out, which is
// the stall time-out once the connection stands.
class SshKanal : public Kanal {
  public:
    // Holds the session and channel without owning them; SftpGegenstelle frees both in Trennen
    // after destroying this object.
    SshKanal(ssh_session session, ssh_channel kanal, std::string host,
             std::chrono::milliseconds stillstand)
        : session_(session), kanal_(kanal), host_(std::move(host)), stillstand_(stillstand) {}

    // The remote window bounds how much can be written without waiting; Sitzung::Senden never
    // offers more than this.
    std::size_t Sendefenster() override { return ssh_channel_window_size(kanal_); }

    Uebertragungsergebnis Senden(std::string_view bytes) override {
        // The write is timed so a short write can be told apart: one that lasted the whole stall
        // time-out is a time-out, any other a lost connection.
        const Uhr::time_point anfang = Uhr::now();
        // ssh_channel_write blocks until all bytes are written or the session's time-out (the
        // stall time-out set in KanalOeffnen) ends the wait.
        const int n = ssh_channel_write(kanal_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        // Only a complete write counts as success; a partial one is handled as a failure.
        if (n == static_cast<int>(bytes.size()))
            return {};
        if (Uhr::now() - anfang >= stillstand_)
            return {Uebertragungsfehler::Zeitueberschreitung, 0,
                    "Der Server " + host_ + " nimmt seit " + Dauertext(stillstand_) +
                        " nichts mehr an; die Übertragung wurde abgebrochen."};
        return Verloren();
    }

    Uebertragungsergebnis Empfangen(std::string& puffer, std::chrono::milliseconds frist) override {
        // Waits at most frist; the result is the number of readable bytes, 0 when none arrived in
        // time, or SSH_ERROR or SSH_EOF.
        const int da = ssh_channel_poll_timeout(kanal_, static_cast<int>(frist.count()), 0);
        if (da == SSH_ERROR || da == SSH_EOF)
            return Verloren();
        // Nothing yet is not a failure: Sitzung::Pumpen keeps its own stall clock and decides when
        // silence lasted too long.
        if (da <= 0)
            return {};
        const std::size_t alt = puffer.size();
        // The buffer grows by the announced amount and the read fills the new tail; the resize
        // after it trims back to what was really read. Example: 100 bytes held, 40 announced, 30
        // read gives a size of 130.
        puffer.resize(alt + static_cast<std::size_t>(da));
        const int n = ssh_channel_read_nonblocking(kanal_, puffer.data() + alt,
                                                   static_cast<std::uint32_t>(da), 0);
        puffer.resize(alt + static_cast<std::size_t>(std::max(n, 0)));
        if (n < 0)
            return Verloren();
        return {};
    }

  private:
    // Appends libssh's own reason, if any, in parentheses.
    Uebertragungsergebnis Verloren() const {
        return {Uebertragungsfehler::Unterbrochen, 0,
                "Die Verbindung zum Server " + host_ + " ist abgebrochen" + InKlammern(session_) +
                    "."};
    }

    ssh_session session_;
    ssh_channel kanal_;
    std::string host_;
    std::chrono::milliseconds stillstand_;
};

// Implements Gegenstelle over libssh and holds the raw session and channel handles, which only
// Trennen frees.
class SftpGegenstelle : public Gegenstelle {
  public:
    explicit SftpGegenstelle(Verbindungsangaben angaben) : angaben_(std::move(angaben)) {
        // Its only hook refuses passphrase prompts, so libssh never waits on the terminal while it
        // tries default keys.
        ssh_callbacks_init(&rueckrufe_);
        rueckrufe_.auth_function = KeinePassphrase;
    }
    // Destruction disconnects, so an object dropped while connected still frees libssh's session
    // and channel.
    ~SftpGegenstelle() override { Trennen(); }

    Verbindungsergebnis Verbinden() override;
    Auflistung Auflisten(const std::string& ordner) override {
        if (!sitzung_)
            return NichtVerbunden();
        return sitzung_->Auflisten(ordner);
    }
    std::vector<Auflistung> Auflistungen(const std::vector<std::string>& ordner) override {
        // The result has one entry per requested folder even without a connection.
        if (!sitzung_)
            return std::vector<Auflistung>(ordner.size(), Auflistung(NichtVerbunden()));
        return sitzung_->Auflistungen(ordner);
    }
    Uebertragungsergebnis OrdnerAnlegen(const std::string& ordner) override {
        if (!sitzung_)
            return NichtVerbunden();
        return sitzung_->OrdnerAnlegen(ordner);
    }
    Uebertragungsergebnis Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                    const Stapelbericht& bericht) override {
        if (!sitzung_)
            return NichtVerbunden();
        return sitzung_->Hochladen(auftraege, bericht);
    }
    Uebertragungsergebnis Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                    const Stapelbericht& bericht) override {
        if (!sitzung_)
            return NichtVerbunden();
        return sitzung_->Entfernen(auftraege, bericht);
    }
    // Without a session this reports true.
    bool AtomaresErsetzen() const override { return !sitzung_ || sitzung_->AtomaresErsetzen(); }

  private:
    // A Port of 0 in the profile means the SSH default.
    std::uint16_t Port() const { return angaben_.Port ? angaben_.Port : kSshPort; }
    // Example: host "web" on port 22 shows as "web"; on port 2222 it shows as "web:2222".
    std::string Hostname() const {
        return Port() == kSshPort ? angaben_.Host
                                  : angaben_.Host + ":" + std::to_string(Port());
    }
    Uebertragungsergebnis NichtVerbunden() const {
        return {Uebertragungsfehler::Unterbrochen, 0,
                "Es besteht keine Verbindung zum Server " + Hostname() + "."};
    }
    std::string SshFehler() const { return InKlammern(session_); }

    void Trennen();
    Verbindungsergebnis Aufbauen();
    Verbindungsergebnis HostPruefen();
    Verbindungsergebnis Anmelden();
    Verbindungsergebnis AnmeldungGescheitert(int rc, const std::string& versucht);
    int PasswortAnmeldung(int verfahren);
    Verbindungsergebnis KanalOeffnen();

    Verbindungsangaben angaben_;
    // Kept as a member because the session keeps a pointer to this structure after
    // ssh_set_callbacks, so it must live as long as session_.
    ssh_callbacks_struct rueckrufe_{};
    ssh_session session_ = nullptr;
    ssh_channel kanal_ = nullptr;
    // Start of the current Verbinden; Aufbauen and AnmeldungGescheitert compare the elapsed time
    // with Verbindungsfrist to tell a time-out from other failures.
    Uhr::time_point beginn_;
    // The keys on record for the host: the user's list and our own, read at each connect.
    std::vector<BekannteSchluessel> listen_;
    // Wraps kanal_; sitzung_ holds a reference to it, so Trennen resets sitzung_ first.
    std::unique_ptr<SshKanal> bytekanal_;
    std::unique_ptr<Sitzung> sitzung_;
};

// May be called with nothing open. Each handle is freed at most once and set to null. The order
// runs from users to what they use: Sitzung, the byte channel, the libssh channel, then the
// session.
void SftpGegenstelle::Trennen() {
    sitzung_.reset();
    bytekanal_.reset();
    if (kanal_) {
        ssh_channel_free(kanal_);
        kanal_ = nullptr;
    }
    if (session_) {
        ssh_disconnect(session_);
        ssh_free(session_);
        session_ = nullptr;
    }
}

Verbindungsergebnis SftpGegenstelle::Verbinden() {
    // Disconnects first, so a repeated Verbinden starts from a new session.
    Trennen();
    beginn_ = Uhr::now();
    Verbindungsergebnis e = Aufbauen();
    if (e)
        e = HostPruefen();
    if (e)
        e = Anmelden();
    if (e)
        e = KanalOeffnen();
    // A failing step leaves nothing half open: session, channel and Sitzung are all dropped.
    if (!e)
        Trennen();
    return e;
}

Verbindungsergebnis SftpGegenstelle::Aufbauen() {
    // Checked before resolving the name, so an empty host gets its own message.
    if (angaben_.Host.empty())
        return Uebertragungsergebnis{Uebertragungsfehler::Adresse, 0,
                                     "Es ist kein Server angegeben."};
    addrinfo* adressen = nullptr;
    addrinfo wunsch{};
    wunsch.ai_socktype = SOCK_STREAM;
    // The name is resolved only to tell a bad host name apart from a failed connection; the
    // addresses are freed unused, since ssh_connect resolves the host itself.
    if (getaddrinfo(angaben_.Host.c_str(), nullptr, &wunsch, &adressen) != 0)
        return Uebertragungsergebnis{Uebertragungsfehler::Adresse, 0,
                                     "Der Servername " + Zitat(angaben_.Host) +
                                         " kann nicht aufgelöst werden."};
    freeaddrinfo(adressen);

    session_ = ssh_new();
    if (!session_)
        return Uebertragungsergebnis{Uebertragungsfehler::Verbindung, 0,
                                     "Die SSH-Verbindung kann nicht vorbereitet werden."};
    // libssh reads SSH_OPTIONS_PORT as unsigned int, TIMEOUT_USEC as long, PROCESS_CONFIG as bool
    // and LOG_VERBOSITY as int; each value sits in a variable of that type so its address can be
    // passed.
    const unsigned int port = Port();
    const long frist = static_cast<long>(angaben_.Verbindungsfrist.count()) * 1000;
    const bool aus = false;
    const int stumm = SSH_LOG_NOLOG;
    ssh_options_set(session_, SSH_OPTIONS_HOST, angaben_.Host.c_str());
    ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
    if (!angaben_.Benutzer.empty())
        ssh_options_set(session_, SSH_OPTIONS_USER, angaben_.Benutzer.c_str());
    // The profile says where to go; the user's ssh configuration is not read.
    ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &aus);
    // Logging is off so libssh writes nothing to the terminal.
    ssh_options_set(session_, SSH_OPTIONS_LOG_VERBOSITY, &stumm);
    // This first time-out bounds the connect and the login; KanalOeffnen later replaces it with
    // the stall time-out.
    ssh_options_set(session_, SSH_OPTIONS_TIMEOUT_USEC, &frist);
    // Known hosts are checked by us; libssh reads none.
    ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, "/dev/null");
    ssh_options_set(session_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    // Both lists are read again at every connect, so changes to either file since the last connect
    // take effect; the system list comes first, our own second.
    listen_ = {
        SchluesselFuerHost(ListeLesen(angaben_.SystemBekannteHosts), angaben_.Host, Port()),
        SchluesselFuerHost(ListeLesen(angaben_.EigeneBekannteHosts), angaben_.Host, Port())};
    // Set before ssh_connect, since the key exchange decides which host key the server shows.
    ssh_options_set(session_, SSH_OPTIONS_HOSTKEYS, Verfahrensliste(listen_).c_str());
    ssh_set_callbacks(session_, &rueckrufe_);

    if (ssh_connect(session_) == SSH_OK)
        return {};
    // A failed connect after the whole Verbindungsfrist counts as a time-out; any quicker failure
    // gets libssh's reason appended.
    if (Uhr::now() - beginn_ >= angaben_.Verbindungsfrist)
        return Uebertragungsergebnis{
            Uebertragungsfehler::Zeitueberschreitung, 0,
            "Der Server " + Hostname() + " antwortet nicht innerhalb von " +
                Dauertext(angaben_.Verbindungsfrist) + "."};
    return Uebertragungsergebnis{Uebertragungsfehler::Verbindung, 0,
                                 "Die Verbindung zum Server " + Hostname() +
                                     " kann nicht hergestellt werden" + SshFehler() + "."};
}

Verbindungsergebnis SftpGegenstelle::HostPruefen() {
    ssh_key schluessel = nullptr;
    char* base64 = nullptr;
    Hostschluessel gezeigt;
    // Three steps, each only if the previous one succeeded: fetch the server's key, export it as
    // base64, and parse that into the form the known-hosts lists use.
    const bool gelesen = ssh_get_server_publickey(session_, &schluessel) == SSH_OK &&
                         ssh_pki_export_pubkey_base64(schluessel, &base64) == SSH_OK &&
                         SchluesselLesen(base64, gezeigt);
    // Freed in every case, including when an earlier step failed and left them null.
    ssh_string_free_char(base64);
    ssh_key_free(schluessel);
    if (!gelesen)
        return Uebertragungsergebnis{Uebertragungsfehler::Protokoll, 0,
                                     "Der Schlüssel des Servers " + Hostname() +
                                         " kann nicht gelesen werden."};

    // urteil.Bekannt carries the recorded fingerprint; it goes into the result and, for a changed
    // key, into the message.
    const Hosturteil urteil = HostschluesselBeurteilen(listen_, gezeigt);
    Verbindungsergebnis e;
    e.Schluessel.Art = gezeigt.Art;
    e.Schluessel.Fingerabdruck = Fingerabdruck(gezeigt.Blob);
    e.Schluessel.BekannterFingerabdruck = urteil.Bekannt;
    const std::string zeigt = "Sein Schlüssel (" + gezeigt.Art + ") hat den Fingerabdruck " +
                              e.Schluessel.Fingerabdruck + ".";
    // Bekannt succeeds without writing anything. Widerrufen is refused whatever the user
    // confirmed. Geaendert and Unbekannt are accepted only when VertrauterFingerabdruck equals the
    // shown fingerprint, and then leave the switch to record the key.
    switch (urteil.Befund) {
    case Hostbefund::Bekannt:
        return e;
    case Hostbefund::Widerrufen:
        e.Fehler = Uebertragungsfehler::HostGeaendert;
        e.Beschreibung = "Der Server " + Hostname() +
                         " zeigt einen Schlüssel, der als widerrufen eingetragen ist. " + zeigt +
                         " Die Verbindung wird abgelehnt.";
        return e;
    case Hostbefund::Geaendert:
        // Only the new fingerprint exactly, as the user confirmed it, replaces the old one.
        if (angaben_.VertrauterFingerabdruck == e.Schluessel.Fingerabdruck)
            break;
        e.Fehler = Uebertragungsfehler::HostGeaendert;
        e.Beschreibung = "Der Schlüssel des Servers " + Hostname() +
                         " hat sich geändert! Bekannt ist der Fingerabdruck " + urteil.Bekannt +
                         ", jetzt zeigt der Server " + e.Schluessel.Fingerabdruck + " (" +
                         gezeigt.Art + "). Das kann ein Angriff sein; die Verbindung wird "
                         "abgelehnt.";
        return e;
    case Hostbefund::Unbekannt:
        // An absent confirmation never equals a fingerprint, so it always leads to this message.
        if (angaben_.VertrauterFingerabdruck != e.Schluessel.Fingerabdruck) {
            e.Fehler = Uebertragungsfehler::HostUnbekannt;
            e.Beschreibung = "Der Server " + Hostname() + " ist noch unbekannt. " + zeigt;
            // A confirmation given for a different key is named, so the user sees that the server
            // now shows another one.
            if (angaben_.VertrauterFingerabdruck)
                e.Beschreibung +=
                    " Bestätigt wurde aber " + *angaben_.VertrauterFingerabdruck + ".";
            e.Beschreibung += " Bitte prüfen Sie ihn und bestätigen Sie ihn, wenn er stimmt.";
            return e;
        }
        break;
    }
    // Trusted now: recorded in our own list, so that the next connection knows the host.
    const std::filesystem::path& liste = angaben_.EigeneBekannteHosts;
    // Without a list of our own, the trust holds for this connection only.
    if (liste.empty())
        return e;
    // The folder is created with private rights before the file is written; when that fails, g
    // carries the failure and the file is left untouched.
    Dateiergebnis g = liste.has_parent_path() ? PrivatenOrdnerAnlegen(liste.parent_path())
                                              : Dateiergebnis{};
    // The host's earlier keys in our own list go: the confirmed one, and no other, stays.
    const std::string eintrag = Hosteintragsname(angaben_.Host, Port());
    // A line is dropped when its first field, up to the first space, equals the entry name; empty
    // lines go too, and every other line keeps its place.
    std::string text;
    const std::string bisher = ListeLesen(liste);
    Zeilenleser leser(bisher);
    for (std::string_view zeile; leser.Naechste(zeile);) {
        if (zeile.empty() || zeile.substr(0, zeile.find(' ')) == eintrag)
            continue;
        text += zeile;
        text += '\n';
    }
    // The new line goes last; DateiErsetzen writes the whole text with private rights.
    text += Hostzeile(angaben_.Host, Port(), gezeigt);
    if (g)
        g = DateiErsetzen(liste, text, Dateirechte::Privat);
    // A key that cannot be saved makes the connect fail with a local error, and Verbinden then
    // disconnects.
    if (!g) {
        e.Fehler = Uebertragungsfehler::Lokal;
        e.Beschreibung = "Der Schlüssel des Servers " + Hostname() +
                         " kann nicht gespeichert werden: " + g.Beschreibung;
    }
    return e;
}

// Called only when a password is present. Tries the plain password method if offered, then
// keyboard-interactive if offered and the password was neither accepted nor ended by an error.
int SftpGegenstelle::PasswortAnmeldung(int verfahren) {
    const std::string& passwort = *angaben_.Passwort;
    int rc = SSH_AUTH_DENIED;
    // rc stays SSH_AUTH_DENIED when the server offers no passwords, so keyboard-interactive is
    // still tried.
    if (verfahren & SSH_AUTH_METHOD_PASSWORD)
        rc = ssh_userauth_password(session_, nullptr, passwort.c_str());
    if (rc == SSH_AUTH_SUCCESS || rc == SSH_AUTH_ERROR ||
        !(verfahren & SSH_AUTH_METHOD_INTERACTIVE))
        return rc;
    // Keyboard-interactive: every hidden question is answered with the password.
    rc = ssh_userauth_kbdint(session_, nullptr, nullptr);
    // A server still asking after kHoechsteFragerunden rounds counts as a denial instead of being
    // answered forever.
    for (int runde = 0; rc == SSH_AUTH_INFO && runde < kHoechsteFragerunden; ++runde) {
        const int fragen = ssh_userauth_kbdint_getnprompts(session_);
        for (int i = 0; i < fragen; ++i) {
            char echo = 0;
            ssh_userauth_kbdint_getprompt(session_, static_cast<unsigned>(i), &echo);
            // Questions shown with echo get an empty answer.
            ssh_userauth_kbdint_setanswer(session_, static_cast<unsigned>(i),
                                          echo ? "" : passwort.c_str());
        }
        rc = ssh_userauth_kbdint(session_, nullptr, nullptr);
    }
    return rc == SSH_AUTH_INFO ? SSH_AUTH_DENIED : rc;
}

Verbindungsergebnis SftpGegenstelle::Anmelden() {
    // The "none" attempt comes first because ssh_userauth_list knows the server's methods only
    // after it; a server that lets the user in without credentials ends here.
    int rc = ssh_userauth_none(session_, nullptr);
    if (rc == SSH_AUTH_SUCCESS)
        return {};
    if (rc == SSH_AUTH_ERROR)
        return AnmeldungGescheitert(rc, {});
    const int verfahren = ssh_userauth_list(session_, nullptr);
    std::string versucht;
    // The secret opens an encrypted key file; then it is that key's passphrase, and it is
    // never sent to the server as the account's password.
    bool passphrase = false;
    // An explicit key file takes the place of the agent and the default keys.
    if (!angaben_.Schluesseldatei.empty()) {
        const char* datei = angaben_.Schluesseldatei.c_str();
        ssh_key schluessel = nullptr;
        // The key is first opened without a passphrase; only when that fails and a secret is given
        // is the secret tried as its passphrase.
        if (ssh_pki_import_privkey_file(datei, nullptr, nullptr, nullptr, &schluessel) != SSH_OK &&
            angaben_.Passwort) {
            passphrase = ssh_pki_import_privkey_file(datei, angaben_.Passwort->c_str(), nullptr,
                                                     nullptr, &schluessel) == SSH_OK;
        }
        // Neither attempt produced a key. Whether the file is a public key or unusable, the login
        // stops before anything else is tried.
        if (!schluessel) {
            if (IstOeffentlicherSchluessel(angaben_.Schluesseldatei))
                return Uebertragungsergebnis{
                    Uebertragungsfehler::Lokal, 0,
                    OeffentlicherSchluesselText(angaben_.Schluesseldatei.string())};
            return Uebertragungsergebnis{Uebertragungsfehler::Lokal, 0,
                                         "Die Schlüsseldatei " +
                                             angaben_.Schluesseldatei.string() +
                                             " kann nicht gelesen werden."};
        }
        // The key is freed right after use; only rc decides the rest.
        rc = ssh_userauth_publickey(session_, nullptr, schluessel);
        ssh_key_free(schluessel);
        versucht = "mit der Schlüsseldatei " + angaben_.Schluesseldatei.string();
    } else if (verfahren & SSH_AUTH_METHOD_PUBLICKEY) {
        // Tries the agent and the default key files; KeinePassphrase keeps libssh from prompting
        // for an encrypted default key.
        rc = ssh_userauth_publickey_auto(session_, nullptr, nullptr);
        versucht = "mit ssh-agent und den Standardschlüsseln";
    }
    // Success ends the login and an error means the connection is gone; AnmeldungGescheitert
    // returns success for the first.
    if (rc == SSH_AUTH_SUCCESS || rc == SSH_AUTH_ERROR)
        return AnmeldungGescheitert(rc, versucht);
    // After a rejected key, the password is tried only if it was not used as the key's passphrase.
    // Example: versucht then reads "mit der Schlüsseldatei /k und mit dem Passwort".
    if (angaben_.Passwort && !passphrase) {
        rc = PasswortAnmeldung(verfahren);
        versucht += std::string(versucht.empty() ? "" : " und ") + "mit dem Passwort";
    }
    return AnmeldungGescheitert(rc, versucht);
}

// Turns a libssh result into the connect result. Success passes; an error is a time-out or an
// aborted login, depending on the elapsed time; anything else, denied or partial, names the user
// and the methods tried.
Verbindungsergebnis SftpGegenstelle::AnmeldungGescheitert(int rc, const std::string& versucht) {
    if (rc == SSH_AUTH_SUCCESS)
        return {};
    if (rc == SSH_AUTH_ERROR) {
        if (Uhr::now() - beginn_ >= angaben_.Verbindungsfrist)
            return Uebertragungsergebnis{Uebertragungsfehler::Zeitueberschreitung, 0,
                                         "Der Server " + Hostname() +
                                             " antwortet bei der Anmeldung nicht."};
        return Uebertragungsergebnis{Uebertragungsfehler::Verbindung, 0,
                                     "Die Anmeldung beim Server " + Hostname() +
                                         " ist abgebrochen" + SshFehler() + "."};
    }
    std::string text = "Der Server " + Hostname() + " nimmt die Anmeldung als Benutzer " +
                       Zitat(angaben_.Benutzer) + " nicht an";
    if (!versucht.empty())
        text += " (versucht " + versucht + ")";
    return Uebertragungsergebnis{Uebertragungsfehler::Anmeldung, 0, text + "."};
}

Verbindungsergebnis SftpGegenstelle::KanalOeffnen() {
    // A failure here leaves kanal_ set, and Verbinden's Trennen frees it.
    kanal_ = ssh_channel_new(session_);
    if (!kanal_ || ssh_channel_open_session(kanal_) != SSH_OK ||
        ssh_channel_request_subsystem(kanal_, "sftp") != SSH_OK)
        return Uebertragungsergebnis{Uebertragungsfehler::Verbindung, 0,
                                     "Der Server " + Hostname() +
                                         " bietet keine Dateiübertragung (SFTP) an" +
                                         SshFehler() + "."};
    // From now on every wait inside libssh ends after the stall time-out.
    const long stillstand = static_cast<long>(angaben_.Stillstandsfrist.count()) * 1000;
    // For every later libssh wait, including SshKanal's writes, the stall time-out replaces
    // Verbindungsfrist.
    ssh_options_set(session_, SSH_OPTIONS_TIMEOUT_USEC, &stillstand);
    bytekanal_ = std::make_unique<SshKanal>(session_, kanal_, Hostname(), angaben_.Stillstandsfrist);
    Grenzen grenzen;
    // A Parallel of 0 or less falls back to kStandardParallel.
    grenzen.Dateien = angaben_.Parallel > 0 ? angaben_.Parallel : kStandardParallel;
    // Sitzung keeps a reference to *bytekanal_. Beginnen exchanges the SFTP versions before any
    // request, and its failure fails the connect.
    sitzung_ = std::make_unique<Sitzung>(*bytekanal_, Hostname(), angaben_.Ordner,
                                         angaben_.Stillstandsfrist, grenzen);
    if (Uebertragungsergebnis e = sitzung_->Beginnen(); !e)
        return e;
    return {};
}

} // namespace

std::string SshFehlertext(std::string_view englisch) {
    if (englisch.empty())
        return {};
    // Texts that SystemfehlerAusText recognises are checked first, so a socket error reads in its
    // wording.
    if (std::string deutsch = SystemfehlerAusText(englisch); !deutsch.empty())
        return deutsch;
    // "Received SSH_MSG_DISCONNECT: 2:Too many authentication failures": the server's words.
    constexpr std::string_view kGetrennt = "Received SSH_MSG_DISCONNECT: ";
    if (const std::size_t stelle = englisch.find(kGetrennt); stelle != std::string_view::npos) {
        std::string_view worte = englisch.substr(stelle + kGetrennt.size());
        // The number and colon are cut only when everything before the first colon is digits:
        // "2:Too many authentication failures" loses "2:", while "reason: detail" stays whole.
        if (const std::size_t doppelpunkt = worte.find(':');
            doppelpunkt != std::string_view::npos &&
            worte.find_first_not_of("0123456789") == doppelpunkt)
            worte.remove_prefix(doppelpunkt + 1);
        const std::string gezeigt = Anzeigbar(worte);
        return "der Server hat die Verbindung beendet" +
               (gezeigt.empty() ? std::string() : ": „" + gezeigt + "“");
    }
    struct Wendung {
        std::string_view Englisch;
        std::string_view Deutsch;
    };
    // Matched as substrings in table order, and the first hit wins; both spellings of the time-out
    // word are listed because the search is case-sensitive.
    static constexpr Wendung kWendungen[] = {
        {"Timeout", "Zeitüberschreitung"},
        {"timeout", "Zeitüberschreitung"},
        {"Socket error: disconnected", "die Verbindung wurde getrennt"},
        {"Socket exception callback", "die Verbindung wurde getrennt"},
        {"Connection lost", "die Verbindung ist unterbrochen"},
        {"no match for method", "Server und Programm haben kein gemeinsames Verschlüsselungsverfahren"},
        {"Protocol mismatch", "der Server spricht kein SSH"},
        {"Remote channel is closed", "der Server hat den Kanal geschlossen"},
    };
    for (const Wendung& w : kWendungen)
        if (englisch.find(w.Englisch) != std::string_view::npos)
            return std::string(w.Deutsch);
    // Any other text is shown in English after Anzeigbar has filtered it.
    return Anzeigbar(englisch);
}

std::unique_ptr<Gegenstelle> SftpGegenstelleErzeugen(const Verbindungsangaben& angaben) {
    // The object starts unconnected; nothing is opened before Verbinden.
    return std::make_unique<SftpGegenstelle>(angaben);
}

} // namespace tf::publish

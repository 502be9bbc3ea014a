/*
 * Runs pure-ftpd through the Testserver base. The constructor fills in option defaults and
 * prepares the home folder and a puredb user database for one virtual user with a random password.
 * It then calls Hochfahren, which uses the overrides here to pick ports, write the configuration
 * and build the command line. The control port and the passive range are chosen on every address
 * the server uses so that they never overlap, and every setting except the user database is passed
 * as a command-line option.
 */
#include "tests/support/server/ftpserver.h"

#include <stdexcept>

namespace tf::testserver {

FtpServer::FtpServer(FtpOptionen optionen)
    : Testserver("pure-ftpd", optionen.Adresse), optionen_(std::move(optionen)),
      passwort_(Zufallstext(16)) {
    // Checked before any file is made, so without root nothing is created.
    if (!Verfuegbar())
        throw std::runtime_error("Der FTP-Testserver braucht Root-Rechte: pure-ftpd wechselt "
                                 "für jede Sitzung zum Konto des virtuellen Benutzers.");
    // An empty PassivAdresse means the listen address; filling it in here lets Adressen and Befehl
    // use it without checking.
    if (optionen_.PassivAdresse.empty())
        optionen_.PassivAdresse = optionen_.Adresse;
    // A certificate set shared through the options is kept; only a TLS server without one gets its
    // own.
    if (optionen_.Tls && !optionen_.Zertifikate)
        optionen_.Zertifikate = std::make_shared<const Testzertifikate>();
    fs::create_directory(Wurzel());
    // In the read-only mode the folder stays root's, so the session account cannot write there.
    if (!optionen_.NurLesen)
        Uebergeben(Wurzel(), Dienstkonto());

    // The virtual user's line: the password as SHA-512 crypt (pure-pw's default hash costs
    // seconds per login), the account, and the home folder with "/./" (locked into it).
    const std::string hash =
        Pflicht({{"openssl", "passwd", "-6", "-stdin"}, passwort_ + "\n"});
    const Konto konto = Dienstkonto();
    // Fields of the passwd line: user, hash (first line of openssl's output), uid, gid, an empty
    // field, the home folder ending in "/./", then empty remaining fields.
    const std::string zeile = benutzer_ + ":" + hash.substr(0, hash.find('\n')) + ":" +
                              std::to_string(konto.Uid) + ":" + std::to_string(konto.Gid) +
                              "::" + Wurzel().string() + "/./::::::::::::\n";
    Schreiben(Datei("pureftpd.passwd"), zeile, fs::perms::owner_read | fs::perms::owner_write);
    Pflicht({{"pure-pw", "mkdb", Datei("pureftpd.pdb").string(), "-f",
              Datei("pureftpd.passwd").string()}});
    Hochfahren();
}

bool FtpServer::Verfuegbar() { return AlsRoot(); }

std::string FtpServer::Url() const {
    return "ftp://" + Adresse() + ":" + std::to_string(Port()) + "/";
}

const Testzertifikate& FtpServer::Zertifikate() const {
    if (!optionen_.Zertifikate)
        throw std::logic_error("FTP ohne TLS hat keine Zertifikate");
    return *optionen_.Zertifikate;
}

void FtpServer::WurzelUebergeben() const {
    if (!optionen_.NurLesen)
        Uebergeben(Wurzel(), Dienstkonto());
}

// A single entry when both addresses are equal, so each address is probed only once.
std::vector<std::string> FtpServer::Adressen() const {
    if (optionen_.PassivAdresse == optionen_.Adresse)
        return {optionen_.Adresse};
    return {optionen_.Adresse, optionen_.PassivAdresse};
}

void FtpServer::PortsWaehlen() {
    PortSetzen(FreierPort(Adressen()));
    // Draws again until the range leaves out the control port. Example: with control port 40005
    // and PassivPorts 16, a range starting at 40000 covers 40000..40015, so it is rejected.
    do
        passiv_ = FreiePortreihe(optionen_.PassivPorts, Adressen());
    while (Port() >= passiv_ && Port() < passiv_ + optionen_.PassivPorts);
}

void FtpServer::KonfigurationSchreiben() {
    // Everything is on the command line; only the user database is a file.
}

Aufruf FtpServer::Befehl() const {
    std::vector<std::string> a{
        "pure-ftpd",
        "--bind", Adresse() + "," + std::to_string(Port()),
        "--ipv4only",
        "--login", "puredb:" + Datei("pureftpd.pdb").string(),
        "--noanonymous",
        "--dontresolve",
        "--displaydotfiles",
        "--passiveportrange",
        std::to_string(passiv_) + ":" + std::to_string(passiv_ + optionen_.PassivPorts - 1),
        "--forcepassiveip", optionen_.PassivAdresse,
        "--maxclientsnumber", "100",
        "--maxclientsperip", std::to_string(optionen_.HoechstensProAdresse),
        "--pidfile", Datei("pure-ftpd.pid").string(),
        "--altlog", "clf:" + Datei("transfer.log").string(),
        "--tls", optionen_.Tls ? "1" : "0"};
    // The certificate file and the key are passed together as one "cert,key" argument.
    if (optionen_.Tls) {
        const Zertifikat& z = optionen_.Zertifikate->Art(optionen_.Zertifikat);
        a.insert(a.end(), {"--certfile", z.Datei.string() + "," + z.Schluessel.string()});
    }
    return {a};
}

std::vector<fs::path> FtpServer::Logdateien() const { return {Datei("transfer.log")}; }

} // namespace tf::testserver

#pragma once
// Real servers behind our connections: one server of a kind with the connection details that
// reach it, and a few helpers to look at what arrived.
#include <map>
#include <memory>
#include <string>

#include "core/publish/gegenstelle.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/testserver.h"
#include "tests/support/server/zertifikate.h"

namespace tf::publish::test {

namespace fs = std::filesystem;

enum class Art { Ftps, Ftp, WebdavHttps, WebdavHttp };

struct Serveroptionen {
    bool NurLesen = false;
    tf::testserver::Zertifikatsart Zertifikat = tf::testserver::Zertifikatsart::Server;
    std::shared_ptr<const tf::testserver::Testzertifikate> Zertifikate = {};
    int HoechstensProAdresse = 100; // FTP: sessions at once from one address
};

struct Aufbau {
    std::unique_ptr<tf::testserver::Testserver> Server;
    Verbindungsangaben Angaben; // trusts the server's CA; pins go below the temporary folder
    fs::path Wurzel;            // the remote folder on disk
    std::string Passwort;
    bool Tls = false;
};

const char* Artname(Art art);
Aufbau Aufbauen(Art art, const fs::path& ablage, Serveroptionen optionen = {});
std::unique_ptr<Gegenstelle> Erzeugen(const Aufbau& a);
std::unique_ptr<Gegenstelle> Erzeugen(const Verbindungsangaben& angaben);

// Puts a file onto the server as if it had been uploaded before.
void FernDateiAnlegen(const Aufbau& a, const std::string& pfad, const std::string& inhalt);
// True when some name below `wurzel` is a temporary upload name of ours.
bool HatHochladenamen(const fs::path& wurzel);

} // namespace tf::publish::test

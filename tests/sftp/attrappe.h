#pragma once
// An SFTP server in memory behind the byte channel of the protocol session: it answers every
// request the moment it is sent and hands the answers out on the next receive, so that a
// whole window of requests is under way at once. Options make it refuse, fill up, forget the
// atomic rename, fall silent or break off; a hostile one lists folders without end.
#include <chrono>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/publish/sftp/paket.h"
#include "core/publish/sftp/sitzung.h"

namespace tf::test {

class Attrappe : public publish::sftp::Kanal {
  public:
    // How READDIR answers: honestly, or without ever reaching the end of the folder.
    enum class Verzeichnis {
        Ehrlich,
        EndlosPunkt,     // EintraegeJeReaddir times "." in every answer
        RiesenNamen,     // one name of a million bytes in every answer
        EndlosEintraege, // EintraegeJeReaddir new names in every answer
        EndlosLeer,      // answers without a name
    };
    struct Optionen {
        bool PosixRename = true;
        bool NurLesen = false;
        std::size_t Fenster = 1 << 20;
        std::size_t EintraegeJeReaddir = 100;
        Verzeichnis Readdir = Verzeichnis::Ehrlich;
        bool MitZeiten = true; // READDIR names the modification time (Zeiten, else 2)
        std::size_t AbbruchNachAnfragen = 0; // 0: never; else the connection breaks after that many
        std::size_t StummNachAnfragen = 0;   // 0: never; else no answer after that many
        std::string VollAb;                  // writes below this path prefix fail: disk full
        std::set<std::string> Gesperrt;      // paths refused with permission denied
    };

    Attrappe() : Attrappe(Optionen{}) {}
    explicit Attrappe(Optionen o);

    std::size_t Sendefenster() override { return optionen_.Fenster; }
    publish::Uebertragungsergebnis Senden(std::string_view bytes) override;
    publish::Uebertragungsergebnis Empfangen(std::string& puffer,
                                             std::chrono::milliseconds frist) override;

    // The server's files and folders (paths as the client sends them; "." is the login folder).
    std::map<std::string, std::string> Dateien;
    std::set<std::string> Ordner{"."};
    std::map<std::string, std::uint32_t> Zeiten; // modification times by path

    // What the client did.
    std::size_t Anfragen = 0;
    std::size_t HoechstOffeneDateien = 0;   // file handles open at once
    std::size_t HoechstUnbestaetigt = 0;    // written bytes whose answer the client had not yet
    std::vector<std::string> Umbenennungen; // "posix" or "plain", one per rename
    std::map<publish::sftp::Typ, std::size_t> Arten;

  private:
    struct Handle {
        std::string Pfad;
        bool Ordner = false;
        std::vector<std::string> Eintraege;
        std::size_t Gelesen = 0;
    };
    std::string Endlos(std::uint32_t id);
    std::string Bearbeiten(std::string_view paket);
    std::string Status(std::uint32_t id, publish::sftp::Status s, std::string_view text = "");
    bool Gesperrt(const std::string& pfad) const;
    static std::string Eltern(const std::string& pfad);

    Optionen optionen_;
    std::string eingang_;
    std::string ausgang_;
    std::size_t unbestaetigt_ = 0;
    bool verloren_ = false;
    int naechsterHandle_ = 1;
    std::map<std::string, Handle> handles_;
};

} // namespace tf::test

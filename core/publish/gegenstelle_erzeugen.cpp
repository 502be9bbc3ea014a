// The Gegenstelle for a protocol. Only the connections built into this program are known here.
#include "core/publish/gegenstelle.h"

namespace tf::publish {

std::unique_ptr<Gegenstelle> GegenstelleErzeugen(const Verbindungsangaben& angaben) {
    switch (angaben.Art) {
    case Protokoll::Sftp:
    case Protokoll::Ftps:
    case Protokoll::Ftp:
    case Protokoll::Webdav:
        break;
    }
    return nullptr;
}

} // namespace tf::publish

// The Gegenstelle for a protocol; a protocol without a connection in this build has none.
#include "core/publish/curl/curl_gegenstelle.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

std::unique_ptr<Gegenstelle> GegenstelleErzeugen(const Verbindungsangaben& angaben) {
    switch (angaben.Art) {
    case Protokoll::Ftps:
    case Protokoll::Ftp:
        return FtpGegenstelleErzeugen(angaben);
    case Protokoll::Webdav:
        return WebdavGegenstelleErzeugen(angaben);
    case Protokoll::Sftp:
        break;
    }
    return nullptr;
}

} // namespace tf::publish

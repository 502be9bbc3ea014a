// The Gegenstelle for a protocol.
#include "core/publish/curl/curl_gegenstelle.h"
#include "core/publish/gegenstelle.h"
#include "core/publish/sftp/sftp_gegenstelle.h"

namespace tf::publish {

// Ftps and Ftp share one factory. A protocol value outside the four cases falls out of the switch
// and yields nullptr, so callers must check the result.
std::unique_ptr<Gegenstelle> GegenstelleErzeugen(const Verbindungsangaben& angaben) {
    switch (angaben.Art) {
    case Protokoll::Sftp:
        return SftpGegenstelleErzeugen(angaben);
    case Protokoll::Ftps:
    case Protokoll::Ftp:
        return FtpGegenstelleErzeugen(angaben);
    case Protokoll::Webdav:
        return WebdavGegenstelleErzeugen(angaben);
    }
    return nullptr;
}

} // namespace tf::publish

#pragma once
// The connections through curl: FTP, FTPS (explicit TLS on the control port, protected data
// connections) and WebDAV (over https, or http when Verbindungsangaben::Https is false).
#include <memory>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

// Protokoll::Ftp or Protokoll::Ftps.
std::unique_ptr<Gegenstelle> FtpGegenstelleErzeugen(const Verbindungsangaben& angaben);
// Protokoll::Webdav.
std::unique_ptr<Gegenstelle> WebdavGegenstelleErzeugen(const Verbindungsangaben& angaben);

// Transfers at once when Verbindungsangaben::Parallel is 0 (measured through a link with
// 20 ms delay each way). An FTP upload costs five round trips (six with TLS), so a year takes
// about half as long with every doubling of connections up to 16; web hosts often allow no more
// than about eight FTP sessions per user, and the connections a server refuses are given up.
inline constexpr int kFtpParallel = 8;
inline constexpr int kWebdavParallel = 8;

} // namespace tf::publish

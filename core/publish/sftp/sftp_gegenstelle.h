#pragma once
// The Gegenstelle for SFTP: an SSH connection (libssh) whose host key is checked against the
// user's known hosts and our own list, a login by key, agent or password, and the file
// transfer protocol spoken by Sitzung over the channel of the "sftp" subsystem.
#include <memory>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

std::unique_ptr<Gegenstelle> SftpGegenstelleErzeugen(const Verbindungsangaben& angaben);

} // namespace tf::publish

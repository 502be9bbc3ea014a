#pragma once
// The Gegenstelle for SFTP: an SSH connection (libssh) whose host key is checked against the
// user's known hosts and our own list, a login by key, agent or password, and the file
// transfer protocol spoken by Sitzung over the channel of the "sftp" subsystem.
#include <memory>
#include <string>
#include <string_view>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

std::unique_ptr<Gegenstelle> SftpGegenstelleErzeugen(const Verbindungsangaben& angaben);

// libssh's English words about a failed connection, in German for our messages: system errors
// as SystemfehlerAusText words them, libssh's own phrases from a short table, a disconnect by
// the server with the server's words (filtered through Anzeigbar); any other text, filtered,
// as a last resort. Empty for an empty text.
std::string SshFehlertext(std::string_view englisch);

} // namespace tf::publish

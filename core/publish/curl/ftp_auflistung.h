#pragma once
// Readers of the folder listings of an FTP server and writers of the same shapes:
// MLSD (machine-readable facts, UTF-8 names) and LIST in the style of `ls -l`.
// The entries "." and ".." and the folder's own entry are left out; special files
// (devices, pipes, sockets) too. A symbolic link counts as a file.
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

// A line that cannot be understood is a Protokoll failure whose offset is that line's start.
Auflistung MlsdLesen(std::string_view bytes);
Auflistung ListLesen(std::string_view bytes);

// The entries as a server would send them (lines ended by CR LF). Names must not contain
// CR or LF.
std::string MlsdSchreiben(const std::vector<Ferneintrag>& eintraege);
std::string ListSchreiben(const std::vector<Ferneintrag>& eintraege);

} // namespace tf::publish

#pragma once
// Readers of the folder listings of an FTP server and writers of the same shapes:
// MLSD (machine-readable facts, UTF-8 names) and LIST in the style of `ls -l`.
// The entries "." and ".." and the folder's own entry are left out; special files
// (devices, pipes, sockets) too, but they count against the bounds of a listing (see
// core/publish/fernliste.h, which also tells how the times are read). A symbolic link counts
// as a file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/fernliste.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

// A line that cannot be understood, or one that passes a bound, is a Protokoll failure whose
// offset is that line's start (a text above the byte bound: the bound). `jetzt` (seconds since
// 1970 UTC) is the reference for LIST dates without a year.
Auflistung MlsdLesen(std::string_view bytes, const Listengrenzen& grenzen = {});
Auflistung ListLesen(std::string_view bytes, std::int64_t jetzt, const Listengrenzen& grenzen = {});

// The entries as a server would send them (lines ended by CR LF). Names must not contain
// CR or LF. LIST gives a time as "2026-12-13 17:42" (without its seconds) and an entry
// without a time the date "Jan  5 12:34".
std::string MlsdSchreiben(const std::vector<Ferneintrag>& eintraege);
std::string ListSchreiben(const std::vector<Ferneintrag>& eintraege);

} // namespace tf::publish

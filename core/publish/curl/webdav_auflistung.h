#pragma once
// Reader of a WebDAV folder listing (the multistatus answer to PROPFIND with depth 1) and a
// writer of the same shape.
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/fernliste.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

// `ordnerpfad` is the path of the folder asked for, not encoded ("/dav/losung 2026/"); an
// entry is that folder itself (left out) or a child of it. Hrefs may be absolute addresses
// or absolute paths; their percent-escapes are decoded. Every response counts against the
// bounds (core/publish/fernliste.h), the folder's own and those left out included. A failure is
// a Protokoll failure whose offset points into `bytes`.
Auflistung PropfindLesen(std::string_view bytes, std::string_view ordnerpfad, const Listengrenzen& grenzen = {});

// A multistatus answer for the folder and its entries.
std::string PropfindSchreiben(std::string_view ordnerpfad, const std::vector<Ferneintrag>& eintraege);

// The body of our PROPFIND request: size, kind and modification time of each entry.
std::string_view PropfindAnfrage();

} // namespace tf::publish

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/data/tagestext.h"

namespace tf {

// One day record as RTF (Windows-1252 bytes) that reads back as `t`: an empty first paragraph,
// Losung line, LosungStelle, empty line, Lehrtext line, LehrtextStelle, each ended by a paragraph
// break. Introductions are written plain, verses bold; characters outside Windows-1252 as \uN?.
std::string TagesdatensatzErzeugen(const Tagestext& t);

// A whole data file: header, index and the records in order (record n = day n), zero-padded to
// at least 200000 bytes. It goes to disk through DateiSicherErsetzen (core/base/datei.h),
// which replaces an existing file only by a complete one that is flushed to the device.
std::string DatendateiErzeugen(int jahr, const std::vector<std::string>& datensaetze);

} // namespace tf

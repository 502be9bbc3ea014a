// Fuzz target: the record of what was published and its journal. The input is read as a
// record (StandAuswerten); a record read is written again and reads back the same. Then it is
// applied as a journal (JournalAnwenden) to that record, for the target its first line names;
// what comes out is written and read back the same too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/publish/stand.h"

using namespace tf::publish;

namespace {

void Rundreise(const Stand& s) {
    if (!(StandAuswerten(StandText(s)) == s))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Stand s = StandAuswerten(bytes);
    if (!s.Ziel.empty() || !s.Dateien.empty())
        Rundreise(s);

    // The same bytes as a journal, for the record's target (or the one of the corpus).
    if (s.Ziel.empty())
        s.Ziel = "sftp://anna@web.example.org:22/var/www/losung";
    JournalAnwenden(bytes, s.Ziel, s);
    Rundreise(s);
    return 0;
}

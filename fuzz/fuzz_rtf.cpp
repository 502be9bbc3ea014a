// RTF reader: load, then exercise the operations the callers use on the result.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/data/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::RtfDokument d;
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    if (!d.Laden(rtf))
        return 0;
    const std::size_t n = d.Text().size();
    (void)d.Absaetze();
    (void)d.FettAn(n / 2);
    // Round trip: the written RTF reads back to the same text and formats.
    {
        tf::RtfDokument zurueck;
        if (!zurueck.Laden(d.Rtf()) || zurueck.Text() != d.Text())
            __builtin_trap();
        for (std::size_t k = 0; k < n; ++k)
            if (d.Text()[k] != U'\r' && d.Text()[k] != U'\n' &&
                !(zurueck.FormatBei(k) == d.FormatBei(k)))
                __builtin_trap();
    }
    // Delete a range derived from the input and check the document stays consistent.
    if (n > 0) {
        d.Loeschen(size % n, (size / 3) % (n + 1));
        std::size_t absaetzeText = 1;
        const std::u32string& t = d.Text();
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k] == U'\r' && t[k + 1] == U'\n')
                ++absaetzeText;
        if (d.Absaetze().size() != absaetzeText)
            __builtin_trap();
        (void)d.FettAn(0);
        (void)d.FormatBei(t.size());
    }
    return 0;
}

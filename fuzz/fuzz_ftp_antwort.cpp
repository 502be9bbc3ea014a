// Fuzz target: the FTP server's reply lines as a step collects them (KopfzeileLesen), and what
// the last of them means for the run (FtpEinordnen) with the German sentence for it. The
// input's lines are the reply lines; its first byte gives curl's result code and whether the
// session had logged in.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/curl/curl_fehler.h"
#include "core/publish/curl/curl_sitzung.h"

using namespace tf::publish;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto kopf = static_cast<std::uint8_t>(data[0]);
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    Kopfzeilen k;
    std::size_t zeilen = 0;
    while (!rest.empty()) {
        const std::size_t ende = rest.find('\n');
        const std::size_t laenge = ende == std::string_view::npos ? rest.size() : ende + 1;
        KopfzeileLesen(rest.substr(0, laenge), k);
        rest.remove_prefix(laenge);
        ++zeilen;
    }
    if (k.Codes.size() > zeilen || k.FtpCode < 0 || k.FtpCode > 599 ||
        (k.FtpCode != 0 && k.Serverworte.size() < 3))
        __builtin_trap();
    for (const long c : k.Codes)
        if (c < 100 || c > 599)
            __builtin_trap();

    const auto code = static_cast<CURLcode>(kopf % CURL_LAST);
    const Uebertragungsfehler f = FtpEinordnen(code, k.FtpCode, k.Serverworte, (kopf & 0x80) != 0);
    if ((code == CURLE_OK) != (f == Uebertragungsfehler::Keiner))
        __builtin_trap();
    Fehlerumstand u;
    u.Host = "h:21";
    u.Benutzer = "u";
    u.Serverworte = k.Serverworte;
    u.Frist = 15;
    if (f != Uebertragungsfehler::Keiner && Fehlersatz(f, u).empty())
        __builtin_trap();
    return 0;
}

// Fuzz target: a folder listing of the protocol session over what a server sends back (one
// packet of the input for each of our INIT, OPENDIR, READDIR and CLOSE). The listing ends (the
// input ends the connection at the latest), keeps its bounds and lists only names in the folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/publish/sftp/sitzung.h"
#include "fuzz_fernliste.h"

using namespace tf::publish;

namespace {

// Hands out the next packet of the input for each request sent, as a server answers; with
// nothing asked, or the input at its end, the connection ends.
class Strom : public sftp::Kanal {
  public:
    explicit Strom(std::string_view bytes) : rest_(bytes) {}
    std::size_t Sendefenster() override { return 1 << 20; }
    Uebertragungsergebnis Senden(std::string_view bytes) override {
        gesendet_ += bytes;
        while (const std::optional<std::size_t> n = sftp::PaketlaengeImPuffer(gesendet_)) {
            if (*n == 0)
                break;
            gesendet_.erase(0, *n);
            ++gefragt_;
        }
        return {};
    }
    Uebertragungsergebnis Empfangen(std::string& puffer, std::chrono::milliseconds) override {
        if (rest_.empty() || gefragt_ == 0)
            return {Uebertragungsfehler::Unterbrochen, 0, "Ende der Eingabe."};
        --gefragt_;
        // One whole packet by its length; a length that does not fit hands out the rest.
        const std::optional<std::size_t> n = sftp::PaketlaengeImPuffer(rest_);
        const std::size_t laenge = n && *n > 0 ? *n : rest_.size();
        puffer.append(rest_.substr(0, laenge));
        rest_.remove_prefix(laenge);
        return {};
    }

  private:
    std::string_view rest_;
    std::string gesendet_;
    std::size_t gefragt_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Strom kanal(std::string_view(reinterpret_cast<const char*>(data), size));
    sftp::Sitzung s(kanal, "h", "", std::chrono::milliseconds(1000), {}, kFuzzGrenzen);
    if (!s.Beginnen())
        return 0;
    const Auflistung a = s.Auflisten("");
    if (!a && a.Beschreibung.empty())
        __builtin_trap();
    GrenzenPruefen(a);
    for (const Ferneintrag& e : a.Eintraege)
        if (e.Name.empty() || e.Name == "." || e.Name == ".." ||
            e.Name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            __builtin_trap();
    return 0;
}

#pragma once
// A server of the SFTP session made of fuzzed bytes: each request sent is answered with the
// next packet of the input; with nothing asked, or the input at its end, the connection ends.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/publish/sftp/paket.h"
#include "core/publish/sftp/sitzung.h"

namespace tf::publish::fuzz {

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

} // namespace tf::publish::fuzz

#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace tf {

// What a reader or writer reports about its work. `Fehler` is the reason of a failure from the
// reader's own enum, whose value Keiner (also the default, so a default-constructed result
// means success) says that it worked; `Offset` is the byte position in the input where the
// failure was found (0 where no position applies); `Beschreibung` says it in German (empty on
// success). Results that carry a value derive from it and add their fields.
template <class Grund> struct Ergebnis {
    Grund Fehler = Grund::Keiner;
    std::size_t Offset = 0;
    std::string Beschreibung;

    Ergebnis() = default;
    Ergebnis(Grund fehler, std::size_t offset, std::string beschreibung)
        : Fehler(fehler), Offset(offset), Beschreibung(std::move(beschreibung)) {}

    explicit operator bool() const { return Fehler == Grund::Keiner; }
};

} // namespace tf

/*
 * Holds the protocol-independent parts of a Gegenstelle: which failures count as transient, the
 * default batch listing that lists one folder after another, and the temporary upload names and
 * how a leftover one is recognised.
 */
#include "core/publish/gegenstelle.h"

#include <random>

namespace tf::publish {
namespace {

constexpr std::string_view kHochladeMarke = ".tfpub-";
constexpr std::string_view kZeichen =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kZufallslaenge = 8;

} // namespace

bool Voruebergehend(Uebertragungsfehler fehler) {
    switch (fehler) {
    case Uebertragungsfehler::Verbindung:
    case Uebertragungsfehler::Zeitueberschreitung:
    case Uebertragungsfehler::Unterbrochen:
        return true;
    default:
        return false;
    }
}

std::vector<Auflistung> Gegenstelle::Auflistungen(const std::vector<std::string>& ordner) {
    std::vector<Auflistung> listen;
    listen.reserve(ordner.size());
    for (const std::string& o : ordner) {
        // Once the previous listing failed on the connection itself, each remaining folder gets a
        // copy of that failure without being listed, so a lost connection ends the batch.
        if (!listen.empty() && !listen.back() && Voruebergehend(listen.back().Fehler))
            listen.push_back(listen.back());
        else
            listen.push_back(Auflisten(o));
    }
    return listen;
}

std::string Hochladename(std::string_view name) {
    // One generator per thread, seeded once, so calls on several threads share no state.
    thread_local std::mt19937 zufall{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> zeichen(0, kZeichen.size() - 1);
    std::string s(name);
    s += kHochladeMarke;
    for (std::size_t i = 0; i < kZufallslaenge; ++i)
        s += kZeichen[zeichen(zufall)];
    return s;
}

bool IstHochladename(std::string_view name) {
    // Earlier versions put a dot in front; their leftovers are ours as well.
    if (name.starts_with('.'))
        name.remove_prefix(1);
    // Needs at least one character of name before the marker and the eight random characters: 1 +
    // 7 + 8 = 16.
    if (name.size() < 1 + kHochladeMarke.size() + kZufallslaenge)
        return false;
    const std::string_view zufall = name.substr(name.size() - kZufallslaenge);
    for (const char c : zufall)
        if (kZeichen.find(c) == std::string_view::npos)
            return false;
    name.remove_suffix(kZufallslaenge);
    // The strict > again demands a non-empty name before the marker.
    return name.size() > kHochladeMarke.size() &&
           name.substr(name.size() - kHochladeMarke.size()) == kHochladeMarke;
}

} // namespace tf::publish

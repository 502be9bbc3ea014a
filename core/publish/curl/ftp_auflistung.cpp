/*
 * Parses FTP directory listings in the MLSD and Unix-style LIST shapes into an Auflistung, and
 * writes both shapes from entries. Lesen checks the byte bound, then JedeZeile splits the bytes
 * into lines and hands each to a per-shape line reader that shares one Lesestand. The first line
 * that fails ends the parse with a protocol failure naming its line number and byte offset. Each
 * reader counts an entry against the bounds before it decides whether to keep it, so skipped
 * entries count too, and Aufnehmen drops "." and "..". Only a listing read to its end is marked
 * Vorhanden.
 */
#include "core/publish/curl/ftp_auflistung.h"

#include <charconv>
#include <chrono>
#include <functional>
#include <optional>

#include "core/publish/curl/servertext.h"
#include "core/publish/fernliste.h"

namespace tf::publish {
namespace {

struct Zeile {
    std::string_view Text; // without the line end
    // Byte position of the line's start in the whole listing; failures carry it as their offset.
    std::size_t Offset = 0;
    std::size_t Nummer = 0; // 1-based
};

// Calls `je` for every line; stops at the first failure and returns it.
Uebertragungsergebnis JedeZeile(std::string_view bytes,
                                const std::function<Uebertragungsergebnis(const Zeile&)>& je) {
    std::size_t pos = 0;
    std::size_t nummer = 0;
    while (pos < bytes.size()) {
        std::size_t ende = bytes.find('\n', pos);
        if (ende == std::string_view::npos)
            ende = bytes.size();
        std::string_view text = bytes.substr(pos, ende - pos);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        Uebertragungsergebnis e = je(Zeile{text, pos, ++nummer});
        if (!e)
            return e;
        pos = ende + 1;
    }
    return {};
}

Uebertragungsergebnis Unverstaendlich(std::string_view art, const Zeile& z,
                                      const std::string& grund) {
    // Every failure here is of kind Protokoll and carries the offset of the offending line.
    return {Uebertragungsfehler::Protokoll, z.Offset,
            "Die Verzeichnisliste des Servers (" + std::string(art) + ") ist in Zeile " +
                std::to_string(z.Nummer) + " unverständlich: " + grund + "."};
}

std::string InZeichen(std::string_view s) { return "„" + Anzeigbar(s, 60) + "“"; }

std::optional<std::uint64_t> Zahl(std::string_view s) {
    std::uint64_t wert = 0;
    const auto [ende, fehler] = std::from_chars(s.data(), s.data() + s.size(), wert);
    // Signs, trailing characters, an empty word and values beyond 64 bits (from_chars reports them
    // out of range) all give nullopt; "12a" fails, "0012" gives 12.
    if (s.empty() || fehler != std::errc{} || ende != s.data() + s.size())
        return std::nullopt;
    return wert;
}

bool NurZiffern(std::string_view s) {
    if (s.empty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Folds only ASCII A–Z, so other bytes must match exactly.
bool GleichOhneGross(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// What the reader of one listing keeps between lines.
struct Lesestand {
    Lesestand(const Listengrenzen& grenzen, std::int64_t jetzt) : Grenzen(grenzen), Zaehler(grenzen), Jetzt(jetzt) {}
    Auflistung Liste;
    Listengrenzen Grenzen;
    Listenzaehler Zaehler;
    std::int64_t Jetzt; // LIST: the reference for dates without a year
};

// Counts a line's entry (also one that is left out) against the bounds.
Uebertragungsergebnis Zaehlen(Lesestand& st, const Zeile& z, std::string_view name) {
    // When the counter refuses the name, the bound it reports becomes the failure at this line's
    // offset.
    if (st.Zaehler.Zaehlen(name))
        return {};
    return GrenzeUeberschritten(st.Zaehler.Grenze(), st.Grenzen, z.Offset);
}

// Adds an entry unless it is "." or ".."; a name that cannot be a name in a folder fails.
std::optional<std::string> Aufnehmen(Auflistung& a, Ferneintrag e) {
    // A missing name fails before the "."/".." check, so an empty name is never silently dropped.
    if (e.Name.empty())
        return "der Name fehlt";
    if (e.Name == "." || e.Name == "..")
        return std::nullopt;
    if (e.Name.find('/') != std::string::npos || e.Name.find('\0') != std::string::npos)
        return "der Name " + InZeichen(e.Name) + " enthält einen Schrägstrich oder ein Nullzeichen";
    a.Eintraege.push_back(std::move(e));
    return std::nullopt;
}

// ---- MLSD: "fact=value;fact=value; name" ----

Uebertragungsergebnis MlsdZeile(const Zeile& z, Lesestand& st) {
    // Blank lines are skipped without being counted.
    if (z.Text.empty())
        return {};
    // The first space ends the facts and everything after it is the name, so "type=file;size=5; my
    // file" gives the name "my file".
    const std::size_t leer = z.Text.find(' ');
    if (leer == std::string_view::npos)
        return Unverstaendlich("MLSD", z, "vor dem Namen fehlt das Leerzeichen");
    std::string_view fakten = z.Text.substr(0, leer);
    Ferneintrag e;
    e.Name = std::string(z.Text.substr(leer + 1));
    bool ueberspringen = false;
    // Empty facts, such as the one after a trailing ';', are skipped; unknown facts are ignored
    // and a repeated fact overrides the earlier one.
    while (!fakten.empty()) {
        const std::size_t semikolon = fakten.find(';');
        const std::string_view fakt = fakten.substr(0, semikolon);
        fakten = semikolon == std::string_view::npos ? std::string_view{} : fakten.substr(semikolon + 1);
        if (fakt.empty())
            continue;
        const std::size_t gleich = fakt.find('=');
        if (gleich == std::string_view::npos)
            return Unverstaendlich("MLSD", z, "die Angabe " + InZeichen(fakt) + " hat kein Gleichheitszeichen");
        const std::string_view name = fakt.substr(0, gleich);
        const std::string_view wert = fakt.substr(gleich + 1);
        if (GleichOhneGross(name, "type")) {
            if (GleichOhneGross(wert, "dir"))
                e.Ordner = true;
            else if (GleichOhneGross(wert, "cdir") || GleichOhneGross(wert, "pdir"))
                ueberspringen = true;
        } else if (GleichOhneGross(name, "size")) {
            const auto groesse = Zahl(wert);
            if (!groesse)
                return Unverstaendlich("MLSD", z, "die Größe " + InZeichen(wert) + " ist keine Zahl");
            e.Groesse = *groesse;
        } else if (GleichOhneGross(name, "modify")) {
            // A modify value that does not parse is not a failure; whatever MlsdZeitLesen returns
            // is stored.
            e.Zeit = MlsdZeitLesen(wert);
        }
    }
    if (Uebertragungsergebnis g = Zaehlen(st, z, e.Name); !g)
        return g;
    if (ueberspringen)
        return {};
    // A folder's size is forced to 0 even when a size fact was sent.
    if (e.Ordner)
        e.Groesse = 0;
    if (auto grund = Aufnehmen(st.Liste, std::move(e)))
        return Unverstaendlich("MLSD", z, *grund);
    return {};
}

// ---- LIST: "drwxr-xr-x 2 owner group 4096 Jan  5 12:34 name" ----

struct Wort {
    std::size_t Anfang = 0;
    std::size_t Ende = 0;
};

// Splits on runs of spaces and tabs but keeps byte positions, so the name can later be cut from
// the raw line with its inner blanks intact.
std::vector<Wort> Woerter(std::string_view text) {
    std::vector<Wort> w;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i == text.size())
            break;
        const std::size_t anfang = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        w.push_back({anfang, i});
    }
    return w;
}

bool IstMonatsname(std::string_view s) {
    // Accepts any word of three to eight bytes free of digits, colons, hyphens and dots, so month
    // names are not checked against a list.
    if (s.size() < 3 || s.size() > 8)
        return false;
    for (const char c : s)
        if ((c >= '0' && c <= '9') || c == ':' || c == '-' || c == '.')
            return false;
    return true;
}

bool IstUhrzeitOderJahr(std::string_view s) {
    // Accepts a four-digit year such as "2023" or a time "H:MM"/"HH:MM"; for "12:34" the colon is
    // at 2 and the size is 5.
    if (s.size() == 4 && NurZiffern(s))
        return true;
    const std::size_t p = s.find(':');
    return p != std::string_view::npos && (p == 1 || p == 2) && s.size() == p + 3 &&
           NurZiffern(s.substr(0, p)) && NurZiffern(s.substr(p + 1));
}

bool IstIsoDatum(std::string_view s) {
    // Checks only the YYYY-MM-DD shape; the digits are not range-checked.
    return s.size() == 10 && s[4] == '-' && s[7] == '-' && NurZiffern(s.substr(0, 4)) &&
           NurZiffern(s.substr(5, 2)) && NurZiffern(s.substr(8, 2));
}

// Index of the word after which the name follows (the time or year of the date), and the
// index of the size; nullopt when the line has no date of either shape.
struct Datumslage {
    std::size_t Groesse = 0;
    std::size_t Letztes = 0;
};

std::optional<Datumslage> DatumFinden(std::string_view text, const std::vector<Wort>& w) {
    auto wort = [&](std::size_t i) { return text.substr(w[i].Anfang, w[i].Ende - w[i].Anfang); };
    // Starts at 2 so the size word i-1 has the type word before it. For "drwxr-xr-x 2 owner group
    // 4096 Jan 5 12:34 name", i=2 fails because "group" is longer than two bytes, and i=5 gives
    // size 4 and last 7.
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (!NurZiffern(wort(i - 1)))
            continue;
        if (i + 2 < w.size() && IstMonatsname(wort(i)) && wort(i + 1).size() <= 2 &&
            NurZiffern(wort(i + 1)) && IstUhrzeitOderJahr(wort(i + 2)))
            return Datumslage{i - 1, i + 2};
        if (i + 1 < w.size() && IstIsoDatum(wort(i)) && IstUhrzeitOderJahr(wort(i + 1)))
            return Datumslage{i - 1, i + 1};
    }
    return std::nullopt;
}

Uebertragungsergebnis ListZeile(const Zeile& z, Lesestand& st) {
    const std::string_view t = z.Text;
    const std::vector<Wort> w = Woerter(t);
    if (w.empty())
        return {};
    const std::string_view erstes = t.substr(w[0].Anfang, w[0].Ende - w[0].Anfang);
    // The "total N" summary line is skipped only when it has exactly two words.
    if (w.size() == 2 && (erstes == "total" || erstes == "insgesamt"))
        return {};
    // The first word must be at least as long as a ten-character mode string.
    if (erstes.size() < 10)
        return Unverstaendlich("LIST", z, "die Zeile " + InZeichen(t) + " ist kein Verzeichniseintrag");
    const char art = erstes[0];
    if (art != '-' && art != 'd' && art != 'l' && art != 'b' && art != 'c' && art != 'p' && art != 's')
        return Unverstaendlich("LIST", z, "die Dateiart " + InZeichen(erstes.substr(0, 1)) + " ist unbekannt");
    const auto lage = DatumFinden(t, w);
    if (!lage)
        return Unverstaendlich("LIST", z, "die Zeile " + InZeichen(t) + " ist kein Verzeichniseintrag");
    // The name starts after the one blank behind the date, so blanks inside and at the start
    // of a name stay.
    const std::size_t nameAnfang = w[lage->Letztes].Ende + 1;
    // When nothing follows the date the name is empty, which Aufnehmen later rejects for kept
    // entry types.
    std::string_view name = nameAnfang < t.size() ? t.substr(nameAnfang) : std::string_view{};
    if (Uebertragungsergebnis g = Zaehlen(st, z, name); !g)
        return g;
    // Block and character devices, pipes and sockets are counted but not kept.
    if (art == 'b' || art == 'c' || art == 'p' || art == 's')
        return {};
    Ferneintrag e;
    e.Ordner = art == 'd';
    // A symlink keeps only the part before the first " -> " and is kept as a non-folder with its
    // listed size.
    if (art == 'l') {
        const std::size_t pfeil = name.find(" -> ");
        if (pfeil != std::string_view::npos)
            name = name.substr(0, pfeil);
    }
    e.Name = std::string(name);
    auto wort = [&](std::size_t i) { return t.substr(w[i].Anfang, w[i].Ende - w[i].Anfang); };
    // A gap of 3 words is the "Mon DD time-or-year" shape, which needs Jetzt for a missing year; a
    // gap of 2 is ISO date plus time.
    e.Zeit = lage->Letztes - lage->Groesse == 3
                 ? LsZeitLesen(wort(lage->Groesse + 1), wort(lage->Groesse + 2), wort(lage->Letztes), st.Jetzt)
                 : IsoZeitLesen(wort(lage->Groesse + 1), wort(lage->Letztes));
    if (!e.Ordner) {
        const std::string_view groesse =
            t.substr(w[lage->Groesse].Anfang, w[lage->Groesse].Ende - w[lage->Groesse].Anfang);
        // DatumFinden already required digits here, so this fails only when the size overflows 64
        // bits.
        const auto g = Zahl(groesse);
        if (!g)
            return Unverstaendlich("LIST", z, "die Größe " + InZeichen(groesse) + " ist keine Zahl");
        e.Groesse = *g;
    }
    if (auto grund = Aufnehmen(st.Liste, std::move(e)))
        return Unverstaendlich("LIST", z, *grund);
    return {};
}

Auflistung Lesen(std::string_view bytes, const Listengrenzen& grenzen, std::int64_t jetzt,
                 Uebertragungsergebnis (*zeile)(const Zeile&, Lesestand&)) {
    // An oversized listing fails before any line is read, with the byte bound as its offset.
    if (bytes.size() > grenzen.Bytes)
        return Auflistung(GrenzeUeberschritten(Listengrenze::Bytes, grenzen, grenzen.Bytes));
    Lesestand st(grenzen, jetzt);
    Uebertragungsergebnis e = JedeZeile(bytes, [&](const Zeile& z) { return zeile(z, st); });
    if (!e)
        return Auflistung(std::move(e));
    // Set only after every line was accepted, so a failed parse never looks like a listing.
    st.Liste.Vorhanden = true;
    return std::move(st.Liste);
}

} // namespace

Auflistung MlsdLesen(std::string_view bytes, const Listengrenzen& grenzen) {
    // MLSD dates carry their year, so no reference time is passed.
    return Lesen(bytes, grenzen, 0, MlsdZeile);
}

Auflistung ListLesen(std::string_view bytes, std::int64_t jetzt, const Listengrenzen& grenzen) {
    return Lesen(bytes, grenzen, jetzt, ListZeile);
}

// Folders get no size fact, and modify appears only for entries with a known time; each line ends
// in CRLF, which JedeZeile strips on reading.
std::string MlsdSchreiben(const std::vector<Ferneintrag>& eintraege) {
    std::string out;
    for (const Ferneintrag& e : eintraege) {
        if (e.Ordner)
            out += "type=dir;";
        else
            out += "type=file;size=" + std::to_string(e.Groesse) + ";";
        if (e.Zeit)
            out += "modify=" + MlsdZeitSchreiben(*e.Zeit) + ";";
        out += " " + e.Name + "\r\n";
    }
    return out;
}

std::string ListSchreiben(const std::vector<Ferneintrag>& eintraege) {
    std::string out;
    for (const Ferneintrag& e : eintraege) {
        // Fixed columns: folders always show the size 4096, while files get their size
        // right-aligned to 12 columns, so a size of 5 becomes 11 blanks and "5".
        out += e.Ordner ? "drwxr-xr-x    2 ftp      ftp          4096" : "-rw-r--r--    1 ftp      ftp ";
        if (!e.Ordner) {
            const std::string groesse = std::to_string(e.Groesse);
            if (groesse.size() < 12)
                out.append(12 - groesse.size(), ' ');
            out += groesse;
        }
        // Entries without a time get the fixed date "Jan  5 12:34", which ListLesen reads back in
        // the month-day-time shape, so such an entry comes back with a time.
        out += " " + (e.Zeit ? IsoZeitSchreiben(*e.Zeit) : std::string("Jan  5 12:34")) + " " + e.Name + "\r\n";
    }
    return out;
}

} // namespace tf::publish

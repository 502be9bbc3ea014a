/*
 * Reads and writes the binary settings file. It holds a little-endian int32 with the whole file
 * size, then the current record, an int32 selection, an int32 count U and further records. Each
 * record stores its fields in EinstellungFelder order as int16 values or length-prefixed strings.
 * Leser carries the position and the first failure, so parsing can keep calling it and check Ok
 * afterwards. Loading turns a file rejected at its header into the first-start state, and rebuilds
 * from a file that breaks off mid-data while keeping its bytes as a numbered backup.
 */
#include "core/style/einstellungsdatei.h"

#include <limits>

#include "core/base/datei.h"
#include "core/base/ganzzahlen.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace fs = std::filesystem;
namespace {

// Strings go out as Utf8ZuCp1252 bytes cut to 65535. The length goes into an int16 through uint16,
// so 40000 bytes is written as the pattern of -25536, and Text() reads it back through uint16 as
// 40000.
void TextSchreiben(std::string& ziel, std::string_view utf8) {
    std::string bytes = Utf8ZuCp1252(utf8, '?');
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max())
        bytes.resize(std::numeric_limits<std::uint16_t>::max());
    Int16Anhaengen(ziel, static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes.size())));
    ziel += bytes;
}

// Reads little-endian values; the first failure sticks and keeps its offset.
class Leser {
  public:
    explicit Leser(std::string_view bytes) : bytes_(bytes) {}

    bool Ok() const { return static_cast<bool>(ergebnis_); }
    const Leseergebnis& Ergebnis() const { return ergebnis_; }
    std::size_t Rest() const { return bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    // Keeps only the earliest failure, so a later read past the end does not overwrite a
    // TextUeberEnde offset.
    void Scheitern(Lesefehler f, std::size_t offset) {
        if (Ok())
            ergebnis_ = Leseergebnis(f, offset);
    }

    // After a failure these return 0 and leave the position, so callers must check Ok before using
    // the value.
    std::int16_t Int16() { return Vorhanden(2) ? Int16An(bytes_, Weiter(2)) : 0; }
    std::int32_t Int32() { return Vorhanden(4) ? Int32An(bytes_, Weiter(4)) : 0; }

    // A string's byte length and bytes, converted to UTF-8.
    std::optional<std::string> Text() {
        // Taken before the length word, so TextUeberEnde reports where that word starts rather
        // than where the text bytes start.
        const std::size_t start = pos_;
        if (!Vorhanden(2))
            return std::nullopt;
        const std::size_t laenge = static_cast<std::uint16_t>(Int16An(bytes_, Weiter(2)));
        if (laenge > Rest()) {
            Scheitern(Lesefehler::TextUeberEnde, start);
            return std::nullopt;
        }
        std::string text = Cp1252ZuUtf8(bytes_.substr(pos_, laenge));
        pos_ += laenge;
        return text;
    }

  private:
    // True when `n` more bytes are there; otherwise the reading fails here.
    bool Vorhanden(std::size_t n) {
        if (Ok() && Rest() < n)
            Scheitern(Lesefehler::DatenEnde, pos_);
        return Ok();
    }
    // Moves past `n` bytes; returns where they start.
    std::size_t Weiter(std::size_t n) {
        pos_ += n;
        return pos_ - n;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    Leseergebnis ergebnis_;
};

// Reads the fields in declared order into `e`; stops at the first failure, leaving the
// fields not reached as they were.
void DatensatzLesen(Leser& leser, Einstellung& e) {
    for (const auto& f : EinstellungFelder()) {
        if (f.Text) {
            auto text = leser.Text();
            if (!text)
                return;
            e.*f.Text = std::move(*text);
        } else {
            // Int16 yields 0 on failure, so Ok is checked before the value replaces the field.
            const std::int16_t wert = leser.Int16();
            if (!leser.Ok())
                return;
            e.*f.Zahl = wert;
        }
    }
}

// Largest file the length word can describe.
constexpr std::uintmax_t kHoechstGroesse = std::numeric_limits<std::int32_t>::max();

bool GleicherInhalt(const fs::path& pfad, std::string_view bytes) {
    std::string vorhanden;
    return DateiLesen(pfad, vorhanden) && vorhanden == bytes;
}

// Keeps the unreadable file beside the original; never overwrites an earlier backup.
std::optional<fs::path> SicherungAnlegen(const fs::path& datei, std::string_view bytes) {
    const std::string basis = datei.filename().string() + std::string(kSicherungsendung);
    // Tries the backup name, then the same name with 1 up to 999 appended. A name already holding
    // these bytes is returned, so reloading the same broken file adds no backup. A name with other
    // content, or one whose existence check fails, is skipped. The first free name is written, and
    // a failed write ends the search with nullopt.
    for (int nummer = 0; nummer < 1000; ++nummer) {
        const fs::path kandidat =
            datei.parent_path() / (nummer == 0 ? basis : basis + std::to_string(nummer));
        std::error_code ec;
        if (fs::exists(kandidat, ec) || ec) {
            if (GleicherInhalt(kandidat, bytes))
                return kandidat;
            continue;
        }
        if (DateiSicherErsetzen(kandidat, bytes))
            return kandidat;
        return std::nullopt;
    }
    return std::nullopt;
}

// The state built from what was read. Presets and the stored selection are taken only from a
// file read to its end: a file that broke off leaves the presets list empty (its bytes are kept
// as a backup by EinstellungLaden).
EinstellungsStand StandAusInhalt(const Dateiinhalt& inhalt, bool vollstaendig) {
    EinstellungsStand stand;
    // The current record is kept even from a broken file, with its name cleared and its values
    // repaired.
    stand.Aktuell() = inhalt.Aktuell;
    stand.Aktuell().Name.clear();
    EinstellungReparieren(stand.Aktuell());
    if (!vollstaendig)
        return stand;
    // Index 0 of Datensaetze is not taken as a preset. From index 1 on, presets are repaired and
    // their names trimmed, and one whose name is blank after trimming is dropped.
    for (std::size_t i = 1; i < inhalt.Datensaetze.size(); ++i) {
        Einstellung vorgabe = inhalt.Datensaetze[i];
        EinstellungReparieren(vorgabe);
        vorgabe.Name = std::string(OhneRandLeerzeichen(vorgabe.Name));
        if (!vorgabe.Name.empty())
            stand.VorgabeAnhaengen(vorgabe);
    }
    const int eintraege = static_cast<int>(stand.List1().size());
    // The selection is kept only within -1 up to the entry count minus one. With 3 entries in
    // List1, 2 is taken, while 3 leaves the state's own selection.
    if (inhalt.Position >= -1 && inhalt.Position < eintraege)
        stand.AuswahlSetzen(inhalt.Position);
    return stand;
}

// The three header failures name no byte; the others append the offset, e.g. "Dateiende innerhalb
// eines Werts bei Byte 12".
std::string LesefehlerBeschreibung(Lesefehler fehler, std::size_t offset) {
    std::string text;
    switch (fehler) {
    case Lesefehler::Keiner:
        return {};
    case Lesefehler::DateiFehlt:
        return "Datei fehlt oder ist nicht lesbar";
    case Lesefehler::ZuKurz:
        return "Datei kürzer als 4 Byte";
    case Lesefehler::LaengeFalsch:
        return "Längenangabe stimmt nicht mit der Dateigröße überein";
    case Lesefehler::DatenEnde:
        text = "Dateiende innerhalb eines Werts";
        break;
    case Lesefehler::TextUeberEnde:
        text = "Textlänge über das Dateiende hinaus";
        break;
    case Lesefehler::ObergrenzeUngueltig:
        text = "ungültige Anzahl der Vorgaben";
        break;
    }
    return text + " bei Byte " + std::to_string(offset);
}

} // namespace

Leseergebnis::Leseergebnis(Lesefehler fehler, std::size_t offset)
    : Ergebnis(fehler, offset, LesefehlerBeschreibung(fehler, offset)) {}

// Abgelehnt means the header was unusable and yields the first-start state. Abgebrochen means the
// data broke off, which keeps what was read and triggers a backup.
bool Leseergebnis::Abgelehnt() const {
    return Fehler == Lesefehler::DateiFehlt || Fehler == Lesefehler::ZuKurz ||
           Fehler == Lesefehler::LaengeFalsch;
}

bool Leseergebnis::Abgebrochen() const {
    return Fehler != Lesefehler::Keiner && !Abgelehnt();
}

void EinstellungSerialisieren(std::string& ziel, const Einstellung& e) {
    for (const auto& f : EinstellungFelder()) {
        if (f.Text)
            TextSchreiben(ziel, e.*f.Text);
        else
            Int16Anhaengen(ziel, e.*f.Zahl);
    }
}

std::string EinstellungsdateiBytes(const EinstellungsStand& stand) {
    std::string bytes;
    // The zero placeholder is patched with the final size at the end, since the reader demands
    // that this word equal the file size.
    Int32Anhaengen(bytes, 0); // length, set at the end
    EinstellungSerialisieren(bytes, stand.Aktuell());
    Int32Anhaengen(bytes, stand.Auswahl());
    Int32Anhaengen(bytes, stand.U());
    for (const Einstellung& v : stand.Vorgaben())
        EinstellungSerialisieren(bytes, v);
    Int32Setzen(bytes, 0, static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

Leseergebnis EinstellungsdateiLesen(std::string_view bytes, Dateiinhalt& inhalt) {
    if (bytes.size() <= 3)
        return Leseergebnis(Lesefehler::ZuKurz, 0);
    Leser leser(bytes);
    const std::int32_t laenge = leser.Int32();
    if (laenge < 0 || static_cast<std::size_t>(laenge) != bytes.size())
        return Leseergebnis(Lesefehler::LaengeFalsch, 0);

    DatensatzLesen(leser, inhalt.Aktuell);
    inhalt.Position = leser.Int32();
    const std::size_t uOffset = leser.Position();
    const std::int32_t u = leser.Int32();
    if (!leser.Ok())
        return leser.Ergebnis();
    // Every record takes at least kLeererDatensatzGroesse bytes.
    if (u < 0 || static_cast<std::size_t>(u) + 1 > leser.Rest() / kLeererDatensatzGroesse) {
        leser.Scheitern(Lesefehler::ObergrenzeUngueltig, uOffset);
        return leser.Ergebnis();
    }
    inhalt.U = u;
    inhalt.Datensaetze.reserve(static_cast<std::size_t>(u) + 1);
    // On a failure, the records completed so far stay in Datensaetze and the failure is returned
    // with them.
    for (std::int32_t i = 0; i <= u; ++i) {
        Einstellung e;
        DatensatzLesen(leser, e);
        if (!leser.Ok())
            break;
        inhalt.Datensaetze.push_back(std::move(e));
    }
    return leser.Ergebnis();
}

Ladeergebnis EinstellungenAuswerten(std::optional<std::string_view> bytes) {
    Ladeergebnis r;
    if (!bytes) {
        r.Lesen = Leseergebnis(Lesefehler::DateiFehlt, 0);
        r.Stand = ErsterStartStand();
        return r;
    }
    Dateiinhalt inhalt;
    r.Lesen = EinstellungsdateiLesen(*bytes, inhalt);
    // Presets and selection are taken only when the read result tests true, meaning no failure at
    // all.
    r.Stand = r.Lesen.Abgelehnt() ? ErsterStartStand()
                                  : StandAusInhalt(inhalt, static_cast<bool>(r.Lesen));
    return r;
}

Ladeergebnis EinstellungLaden(const fs::path& systemordner) {
    const fs::path datei = systemordner / kEinstellungsdateiname;
    std::string bytes;
    // When DateiLesen reports ZuGross, the result is replaced with LaengeFalsch. Abgelehnt counts
    // that as a header failure, so the first-start state is used and no backup is made.
    const Dateiergebnis gelesen = DateiLesen(datei, bytes, kHoechstGroesse);
    Ladeergebnis r = gelesen ? EinstellungenAuswerten(std::string_view(bytes))
                             : EinstellungenAuswerten(std::nullopt);
    // Too large for its length word: rejected without reading it.
    if (gelesen.Fehler == Dateifehler::ZuGross)
        r.Lesen = Leseergebnis(Lesefehler::LaengeFalsch, 0);
    // Only a file that broke off inside its data is backed up; a missing, short or wrongly sized
    // file is not.
    if (r.Lesen.Abgebrochen())
        r.Sicherung = SicherungAnlegen(datei, bytes);
    return r;
}

bool EinstellungSpeichern(const fs::path& systemordner, const EinstellungsStand& stand) {
    return static_cast<bool>(
        DateiSicherErsetzen(systemordner / kEinstellungsdateiname, EinstellungsdateiBytes(stand)));
}

EinstellungsStand StilLaden(const fs::path& systemordner) {
    return EinstellungLaden(systemordner).Stand;
}

bool StilSpeichern(const fs::path& systemordner, const EinstellungsStand& stand) {
    return EinstellungSpeichern(systemordner, stand);
}

bool ErsterStartSchreiben(const fs::path& systemordner) {
    return EinstellungSpeichern(systemordner, ErsterStartStand());
}

} // namespace tf

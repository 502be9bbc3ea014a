/*
 * Reads one day's texts from a yearly data file. The file name is built from the year text and the
 * header is checked. The record found through the index is loaded as RTF into an RtfDokument and
 * cleaned. TagestextAufteilen then cuts the cleaned text into Losung and Lehrtext, each with its
 * introduction and reference. Every check returns a Datendateiergebnis with the failing byte
 * offset, and the header fields are checked in file order, so the first bad field is the one
 * named. JahreErmitteln finds the available years from the file names in a folder.
 */
#include "core/data/datendatei.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/base/datei.h"
#include "core/base/ganzzahlen.h"
#include "core/data/datendatei_aufbau.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace fs = std::filesystem;

namespace {

// DatendateiName puts the year text between these two parts, and JahreErmitteln cuts it back out
// of file names that have both.
constexpr std::string_view kNamensAnfang = "T\xC3\xA4gliche Losungen ";
constexpr std::string_view kNamensEnde = " 00.wwo";
using namespace datendatei;

// The little-endian integer of `breite` bytes at `offset`; nullopt when it lies past the end.
std::optional<std::int32_t> GanzzahlLesen(std::string_view d, std::uint64_t offset,
                                          std::size_t breite) {
    // The second test subtracts instead of adding, so offset + breite cannot overflow. With 10
    // bytes, offset 8 and breite 4 give 4 > 2, and the result is nullopt.
    if (offset > d.size() || breite > d.size() - offset)
        return std::nullopt;
    return breite == 2 ? Int16An(d, offset) : Int32An(d, offset);
}

// "Jahr (Offset 8)".
std::string Feld(std::string_view name, std::uint64_t offset) {
    return std::string(name) + " (Offset " + std::to_string(offset) + ")";
}

Datendateiergebnis ZuKurz(std::string_view name, std::uint64_t offset) {
    return {Datendateifehler::ZuKurz, offset, "Datei zu kurz: " + Feld(name, offset) + " fehlt"};
}

// A header field that holds another value than the one expected.
Datendateiergebnis FalscherWert(Datendateifehler grund, std::string_view name, std::uint64_t offset,
                                std::int32_t wert, std::string_view soll) {
    return {grund, offset,
            Feld(name, offset) + " ist " + std::to_string(wert) + " statt " + std::string(soll)};
}

// Length field, kind marker, year and day count. `d` holds the file, or at least its header,
// and `groesse` is the size of the whole file.
Datendateikopf KopfPruefen(std::string_view d, std::uint64_t groesse, const std::string& jahr) {
    const auto laenge = GanzzahlLesen(d, kLaengeOffset, 4);
    if (!laenge)
        return ZuKurz("Längenfeld", kLaengeOffset);
    // A negative length is refused before the cast, which would turn it into a huge unsigned
    // value. The length must equal the size of the whole file exactly.
    if (*laenge < 0 || static_cast<std::uint64_t>(*laenge) != groesse)
        return {Datendateifehler::Laenge, kLaengeOffset,
                Feld("Längenfeld", kLaengeOffset) + " ist " + std::to_string(*laenge) +
                    ", die Datei hat " + std::to_string(groesse) + " Bytes"};
    const auto kennung = GanzzahlLesen(d, kKennungOffset, 4);
    if (!kennung)
        return ZuKurz("Dateikennung", kKennungOffset);
    if (*kennung != kKennung)
        return FalscherWert(Datendateifehler::Kennung, "Dateikennung", kKennungOffset, *kennung,
                            std::to_string(kKennung));
    const auto jahrFeld = GanzzahlLesen(d, kJahrOffset, 4);
    if (!jahrFeld)
        return ZuKurz("Jahr", kJahrOffset);
    // The year is compared as text, so the field 2005 matches "2005" but not " 2005" or "05".
    if (std::to_string(*jahrFeld) != jahr)
        return FalscherWert(Datendateifehler::Jahr, "Jahr", kJahrOffset, *jahrFeld, jahr);
    const auto anzahl = GanzzahlLesen(d, kTageOffset, 4);
    if (!anzahl)
        return ZuKurz("Anzahl der Tage", kTageOffset);
    // The day count is not range-checked here. LosungLesen compares the requested day with it, so
    // a count of 0 or less refuses every day.
    Datendateikopf kopf;
    kopf.Tage = *anzahl;
    return kopf;
}

// Deletes the characters at the given positions of the current text (ascending), moving each
// position back by the deletions already made.
void PositionenLoeschen(RtfDokument& dok, const std::vector<std::size_t>& positionen) {
    std::size_t geloescht = 0;
    // p - geloescht++ moves each position back by the deletions made so far: positions 3 and 7
    // delete at 3 and then at 6.
    for (const std::size_t p : positionen)
        dok.Loeschen(p - geloescht++, 1);
}

// Pass 1: every no-break space goes.
void GeschuetzteLeerzeichenEntfernen(RtfDokument& dok) {
    const std::u32string& t = dok.Text();
    std::vector<std::size_t> pos;
    // Positions are collected before anything is deleted, because each deletion changes the text
    // that t refers to.
    for (std::size_t k = 0; k < t.size(); ++k)
        if (t[k] == U'\u00A0')
            pos.push_back(k);
    PositionenLoeschen(dok, pos);
}

// Pass 2: a single blank at the start of a line goes; two or more stay.
void EinzelneZeilenanfangsblanksEntfernen(RtfDokument& dok) {
    const std::u32string& t = dok.Text();
    std::vector<std::size_t> pos;
    // A blank counts only after "\r\n", not at the very start of the text: "\r\n x" loses its
    // blank, while "\r\n  x" keeps both.
    for (std::size_t k = 0; k + 2 < t.size(); ++k)
        if (t[k] == U'\r' && t[k + 1] == U'\n' && t[k + 2] == U' ' &&
            (k + 3 >= t.size() || t[k + 3] != U' '))
            pos.push_back(k + 2);
    PositionenLoeschen(dok, pos);
}

// Cut: from the first run of three blanks to the end.
void AbDreiBlanksAbschneiden(RtfDokument& dok) {
    // Runs after both other passes. So blanks that only meet once the no-break spaces are gone
    // also start the cut, and so does a line start of three blanks that pass 2 kept.
    const std::size_t p = dok.Text().find(U"   ");
    if (p != std::u32string::npos)
        dok.Loeschen(p, dok.Text().size() - p);
}

// Reads, loads and cleans one record of the data file `d`.
Datendateiergebnis LosungLesen(std::string_view d, std::int32_t datensatzID,
                               const std::string& jahr, RtfDokument& rtfL) {
    // Emptied first, so a failure before loading leaves no text from an earlier record.
    rtfL.Leeren();
    const Datendateikopf kopf = KopfPruefen(d, d.size(), jahr);
    if (!kopf)
        return kopf;
    const auto flag = GanzzahlLesen(d, kKennzeichenOffset, 2);
    if (!flag)
        return ZuKurz("Kennzeichen", kKennzeichenOffset);
    if (*flag != 0)
        return FalscherWert(Datendateifehler::Kennzeichen, "Kennzeichen", kKennzeichenOffset, *flag,
                            "0");

    const std::string tag = "Tag " + std::to_string(datensatzID);
    // Day numbers run from 1 to the header's day count. The error points at the day-count field.
    if (datensatzID < 1 || datensatzID > kopf.Tage)
        return {Datendateifehler::TagAusserhalb, kTageOffset,
                tag + " liegt außerhalb des Index (1 bis " + std::to_string(kopf.Tage) + ")"};
    // Each index entry holds a 4-byte position followed by a 4-byte length. Day n's entry starts
    // at kIndexOffset + kIndexEintrag * (n - 1).
    const std::uint64_t eintrag =
        kIndexOffset + kIndexEintrag * static_cast<std::uint64_t>(datensatzID - 1);
    const std::string eintragText = "Indexeintrag von " + Feld(tag, eintrag);
    const auto position = GanzzahlLesen(d, eintrag, 4);
    const auto laenge = GanzzahlLesen(d, eintrag + 4, 4);
    if (!position || !laenge)
        return {Datendateifehler::ZuKurz, eintrag, eintragText + " liegt hinter dem Dateiende"};
    if (*position <= 0 || *laenge <= 0)
        return {Datendateifehler::Indexeintrag, eintrag,
                eintragText + ": Position " + std::to_string(*position) + ", Länge " +
                    std::to_string(*laenge)};
    // Positions are 1-based, so position 1 is offset 0. The bounds test again subtracts, so it
    // cannot overflow.
    const auto start = static_cast<std::uint64_t>(*position) - 1;
    if (start > d.size() || static_cast<std::uint64_t>(*laenge) > d.size() - start)
        return {Datendateifehler::DatensatzUeberEnde, start,
                "Datensatz von " + tag + " (Offset " + std::to_string(start) + ", Länge " +
                    std::to_string(*laenge) + ") reicht über das Dateiende (" +
                    std::to_string(d.size()) + " Bytes)"};

    std::string satz(d.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(*laenge)));
    // Every '#' byte is removed before the RTF is parsed, so an offset in an RTF error counts
    // bytes of the shortened record.
    std::erase(satz, '#');
    if (const RtfErgebnis rtf = rtfL.Laden(satz); !rtf)
        return {Datendateifehler::Rtf, start,
                "RTF von " + tag + " ist fehlerhaft: " + rtf.Beschreibung + " (Byte " +
                    std::to_string(rtf.Offset) + " ohne Füllzeichen)"};
    GeschuetzteLeerzeichenEntfernen(rtfL);
    EinzelneZeilenanfangsblanksEntfernen(rtfL);
    AbDreiBlanksAbschneiden(rtfL);
    return {};
}

Datendateiergebnis Dateifehlschlag(const Dateiergebnis& e, const fs::path& datei) {
    // A missing path, or one that is not a file, is reported as DateiFehlt. Any other read failure
    // is reported as NichtLesbar. Neither has an offset.
    if (e.Fehler == Dateifehler::Fehlt || e.Fehler == Dateifehler::KeineDatei)
        return {Datendateifehler::DateiFehlt, 0, "Datendatei nicht vorhanden: " + datei.string()};
    return {Datendateifehler::NichtLesbar, 0, "Datendatei nicht lesbar: " + datei.string()};
}

// The header of a data file, read without the rest of the file, so that a file that is none is
// refused before it is read whole.
Datendateikopf KopfLesen(const fs::path& datei, const std::string& jahr,
                         std::uint64_t mindestgroesse) {
    // Asks for the first kKennzeichenOffset bytes. KopfPruefen gets the file's real size
    // separately, so the length field is still compared with the whole file.
    const Dateianfang anfang = DateianfangLesen(datei, kKennzeichenOffset);
    if (!anfang)
        return Dateifehlschlag(anfang, datei);
    // A mindestgroesse of 0, as xLosungErmitteln passes, turns this test off.
    if (anfang.Groesse < mindestgroesse)
        return {Datendateifehler::ZuKlein, 0,
                "Die Datendatei hat " + std::to_string(anfang.Groesse) + " Bytes, weniger als " +
                    std::to_string(mindestgroesse)};
    return KopfPruefen(anfang.Bytes, anfang.Groesse, jahr);
}

// Splits a verse line by its bold state into introduction and verse.
void ZeileAufteilen(std::u32string_view zeile, bool fett, std::string& einleitung,
                    std::string& vers) {
    // Bold lines are never split. Otherwise the first ':' ends the introduction and stays in it,
    // so "A: b" gives "A:" and " b", with its leading blank.
    const std::size_t doppelpunkt = fett ? std::u32string_view::npos : zeile.find(U':');
    if (doppelpunkt == std::u32string_view::npos) {
        einleitung.clear();
        vers = U32ZuUtf8(zeile);
        return;
    }
    einleitung = U32ZuUtf8(zeile.substr(0, doppelpunkt + 1));
    vers = U32ZuUtf8(zeile.substr(doppelpunkt + 1));
}

} // namespace

std::string DatendateiName(std::string_view jahr) {
    std::string name(kNamensAnfang);
    name += jahr;
    name += kNamensEnde;
    return name;
}

std::string DatendateiBeschaedigtMeldung(std::string_view jahr) {
    std::string m = "[Programmpfad]\\System\\";
    m += DatendateiName(jahr);
    m += "\r\nDie Datendatei für die Losungen ist nicht vorhanden oder beschädigt!";
    return m;
}

Datendateiergebnis LosungErmittelnAusPuffer(std::string_view datei, std::int32_t datensatzID,
                                            const std::string& jahr, RtfDokument& rtfL) {
    return LosungLesen(datei, datensatzID, jahr, rtfL);
}

Datendateiergebnis xLosungErmitteln(const fs::path& systemordner, std::int32_t datensatzID,
                                    const std::string& jahr, RtfDokument& rtfL) {
    const fs::path datei = systemordner / DatendateiName(jahr);
    // The header of the file on disk is checked first, so a wrong file is refused before it is
    // read whole. LosungLesen then checks the header again on the full contents.
    if (const Datendateikopf kopf = KopfLesen(datei, jahr, 0); !kopf)
        return kopf;
    std::string inhalt;
    if (const Dateiergebnis gelesen = DateiLesen(datei, inhalt); !gelesen)
        return Dateifehlschlag(gelesen, datei);
    return LosungLesen(inhalt, datensatzID, jahr, rtfL);
}

Tagestextergebnis TagestextAufteilen(const RtfDokument& rtfL, std::int32_t datensatzID) {
    const std::u32string& t = rtfL.Text();
    // A text of 19 characters or fewer counts as having no day text. The error offset is the
    // text's length.
    if (t.size() <= 19)
        return {Tagestextfehler::KeinText, t.size(), std::string(kKeinLosungstext)};
    // The line breaks after the Losung, its reference, the empty line, the Lehrtext and its
    // reference; the first one is looked for from the second character on.
    std::array<std::size_t, 5> p{};
    std::size_t ab = 1;
    for (std::size_t& umbruch : p) {
        // min keeps the search start inside the text once a break ends it.
        umbruch = t.find(U"\r\n", std::min(ab, t.size()));
        if (umbruch == std::u32string::npos)
            return {Tagestextfehler::UmbruchFehlt, ab,
                    "Der Text von Tag " + std::to_string(datensatzID) +
                        " lässt sich nicht aufteilen: ein Zeilenumbruch fehlt."};
        ab = umbruch + 2;
    }

    // Each part runs from two characters after one break up to the next break. Only the Losung
    // line starts at index 2, so the text's first two characters belong to no part.
    const std::u32string_view tv(t);
    // A text starting "x\r\n" has its first break at index 1: the Losung line is then empty.
    const std::u32string_view losung = p[0] >= 2 ? tv.substr(2, p[0] - 2) : std::u32string_view{};
    // The line between breaks 1 and 2 is the empty line and is skipped.
    const std::u32string_view lehrtext = tv.substr(p[2] + 2, p[3] - p[2] - 2);
    Tagestextergebnis r;
    Tagestext& tt = r.Text;
    // Boldness is read two characters into each line: index 4 is the Losung's third character, and
    // p[2] + 4 is the Lehrtext's third character.
    ZeileAufteilen(losung, rtfL.FettAn(4), tt.LosungEinleitung, tt.Losung);
    tt.LosungStelle = U32ZuUtf8(tv.substr(p[0] + 2, p[1] - p[0] - 2));
    ZeileAufteilen(lehrtext, rtfL.FettAn(p[2] + 4), tt.LehrtextEinleitung, tt.Lehrtext);
    tt.LehrtextStelle = U32ZuUtf8(tv.substr(p[3] + 2, p[4] - p[3] - 2));
    return r;
}

Datendateikopf DatendateiKopfPruefen(const fs::path& systemordner, const std::string& jahr) {
    return KopfLesen(systemordner / DatendateiName(jahr), jahr, kMindestgroesse);
}

std::vector<std::string> JahreErmitteln(const fs::path& systemordner) {
    std::vector<std::string> namen;
    std::error_code ec;
    // Errors go into ec, so an unreadable folder gives an empty list and iteration stops at the
    // first error instead of throwing. An entry whose type cannot be read is skipped.
    for (fs::directory_iterator it(systemordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2))
            continue;
        std::string name = it->path().filename().string();
        if (name.size() < kNamensAnfang.size() + kNamensEnde.size() ||
            !name.starts_with(kNamensAnfang) || !name.ends_with(kNamensEnde))
            continue;
        const std::string_view mitte = std::string_view(name).substr(
            kNamensAnfang.size(), name.size() - kNamensAnfang.size() - kNamensEnde.size());
        // The middle part must be four characters, not four bytes, and it need not be digits.
        if (Utf8ZuU32(mitte).size() == 4)
            namen.push_back(std::move(name));
    }
    // All names share the prefix and the suffix, so sorting them orders the years by their middle
    // text, byte by byte.
    std::sort(namen.begin(), namen.end());
    std::vector<std::string> jahre;
    for (const std::string& name : namen) {
        std::u32string jahr = Utf8ZuU32(std::string_view(name).substr(
            kNamensAnfang.size(), name.size() - kNamensAnfang.size() - kNamensEnde.size()));
        // Blanks around the year are trimmed, and the name is dropped unless four characters
        // remain, so a middle part of "  05" is left out.
        const std::size_t a = jahr.find_first_not_of(U' ');
        const std::size_t b = jahr.find_last_not_of(U' ');
        jahr = a == std::u32string::npos ? std::u32string{} : jahr.substr(a, b - a + 1);
        if (jahr.size() == 4)
            jahre.push_back(U32ZuUtf8(jahr));
    }
    return jahre;
}

} // namespace tf

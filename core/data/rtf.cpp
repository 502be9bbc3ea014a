/*
 * Parses RTF bytes in one pass into an RtfDokument and writes such a document back as RTF.
 * RtfLeser walks the bytes and keeps the character state of each open group on a stack. It sends
 * text to the document, the colour table or nowhere, and appends each character with a format id
 * that points into formate_. The document holds three parallel structures: text_, with CR LF as
 * paragraph breaks; formatIndex_, with one id per character; and ausrichtungen_, with one
 * alignment per paragraph. Loeschen and ZeichenErsetzen keep them aligned. Absaetze groups
 * characters into paragraphs and runs, and Rtf serialises those runs.
 */
#include "core/data/rtf.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "core/base/datei.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace {

// The meaning the reader gives a control word. Several words share one meaning: line, page and
// sect all end a paragraph like par, and every destination whose content must be dropped maps to
// Ziel.
enum class Wort : std::uint8_t {
    Unbekannt,
    Par,
    B,
    I,
    Ul,
    UlNone,
    Fs,
    Cf,
    Qc,
    Qr,
    Ql,
    Qj,
    Pard,
    Plain,
    U,
    Uc,
    Tab,
    Emdash,
    Endash,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    Bullet,
    Emspace,
    Enspace,
    Red,
    Green,
    Blue,
    Colortbl,
    Ziel,
    Bin
};

struct WortEintrag {
    std::string_view Name;
    tf::Wort Wort;
};

// Sorted by name for binary search.
constexpr std::array kWoerter = std::to_array<WortEintrag>({
    {"annotation", Wort::Ziel},
    {"b", Wort::B},
    {"bin", Wort::Bin},
    {"blue", Wort::Blue},
    {"bullet", Wort::Bullet},
    {"cf", Wort::Cf},
    {"colorschememapping", Wort::Ziel},
    {"colortbl", Wort::Colortbl},
    {"datastore", Wort::Ziel},
    {"emdash", Wort::Emdash},
    {"emspace", Wort::Emspace},
    {"endash", Wort::Endash},
    {"enspace", Wort::Enspace},
    {"filetbl", Wort::Ziel},
    {"fonttbl", Wort::Ziel},
    {"footer", Wort::Ziel},
    {"footerf", Wort::Ziel},
    {"footerl", Wort::Ziel},
    {"footerr", Wort::Ziel},
    {"footnote", Wort::Ziel},
    {"fs", Wort::Fs},
    {"green", Wort::Green},
    {"header", Wort::Ziel},
    {"headerf", Wort::Ziel},
    {"headerl", Wort::Ziel},
    {"headerr", Wort::Ziel},
    {"i", Wort::I},
    {"info", Wort::Ziel},
    {"latentstyles", Wort::Ziel},
    {"ldblquote", Wort::Ldblquote},
    {"line", Wort::Par},
    {"listoverridetable", Wort::Ziel},
    {"listtable", Wort::Ziel},
    {"lquote", Wort::Lquote},
    {"object", Wort::Ziel},
    {"page", Wort::Par},
    {"par", Wort::Par},
    {"pard", Wort::Pard},
    {"pict", Wort::Ziel},
    {"plain", Wort::Plain},
    {"qc", Wort::Qc},
    {"qd", Wort::Qj},
    {"qj", Wort::Qj},
    {"ql", Wort::Ql},
    {"qr", Wort::Qr},
    {"rdblquote", Wort::Rdblquote},
    {"red", Wort::Red},
    {"revtbl", Wort::Ziel},
    {"rquote", Wort::Rquote},
    {"rsidtbl", Wort::Ziel},
    {"sect", Wort::Par},
    {"stylesheet", Wort::Ziel},
    {"tab", Wort::Tab},
    {"themedata", Wort::Ziel},
    {"u", Wort::U},
    {"uc", Wort::Uc},
    {"ul", Wort::Ul},
    {"uld", Wort::Ul},
    {"uldash", Wort::Ul},
    {"uldb", Wort::Ul},
    {"ulnone", Wort::UlNone},
    {"ulth", Wort::Ul},
    {"ulw", Wort::Ul},
    {"ulwave", Wort::Ul},
    {"xmlnstbl", Wort::Ziel},
});

// Looks through one bucket per first letter, built once on the first call. A name with no
// lower-case first letter, or one absent from kWoerter, is Unbekannt, which Steuerwort ignores.
// E.g. "uldb" scans the u bucket and yields Ul.
Wort WortSuchen(std::string_view name) {
    // Words grouped by first letter; within a group, compare lengths before bytes.
    static const auto kNachBuchstabe = [] {
        std::array<std::vector<WortEintrag>, 26> t;
        for (const WortEintrag& e : kWoerter)
            t[static_cast<std::size_t>(e.Name[0] - 'a')].push_back(e);
        return t;
    }();
    if (name.empty() || name[0] < 'a' || name[0] > 'z')
        return Wort::Unbekannt;
    for (const WortEintrag& e : kNachBuchstabe[static_cast<std::size_t>(name[0] - 'a')])
        if (e.Name.size() == name.size() && e.Name == name)
            return e.Wort;
    return Wort::Unbekannt;
}

// These three bytes end a run of plain text in Lesen.
bool IstSonderzeichen(char c) {
    return c == '{' || c == '}' || c == '\\';
}

bool IstBuchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-hex byte, which Lesen turns into a Zeichenangabe error.
int HexWert(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Where the text of the current group goes.
enum class Ziel : std::uint8_t { Text, Farbtabelle, Ueberspringen };

// Character format as the group state holds it: the colour is still a table index.
struct Zustand {
    bool Fett = false;
    bool Kursiv = false;
    bool Unterstrichen = false;
    // The default size in RTF half-points, which \fs without a parameter and \plain both restore.
    int Groesse = 24;
    int FarbIndex = 0;
    tf::Ausrichtung Ausrichtung = tf::Ausrichtung::Links;
    int Uc = 1;
    tf::Ziel Ziel = tf::Ziel::Text;

    // Compares character format only, not alignment, Uc or Ziel. Changing those therefore keeps
    // the FormatId cache valid.
    bool GleichesFormat(const Zustand& o) const {
        return Fett == o.Fett && Kursiv == o.Kursiv && Unterstrichen == o.Unterstrichen &&
               Groesse == o.Groesse && FarbIndex == o.FarbIndex;
    }
    // The \plain reset: alignment, Uc and Ziel stay as they are.
    void FormatZuruecksetzen() {
        Fett = Kursiv = Unterstrichen = false;
        Groesse = 24;
        FarbIndex = 0;
    }
};

// Numeric parameters are clamped to this while their digits are read, so wert*10 cannot overflow
// and the cast to int always fits.
constexpr int kMaxParameter = 1'000'000'000;
// Upper bound for \fs. Larger values are cut to this.
constexpr int kMaxGroesse = 3276;

// Packs the flags into bits 0 to 2, the low 16 bits of the size into bits 3 to 18, and the colour
// as 32 bits from bit 19. Bold at size 20 with colour 0x0000FF gives 1 | 160 | 255<<19. A colour
// of -1 sets every bit from 19 to 50.
std::uint64_t FormatSchluessel(const Zeichenformat& f) {
    return (f.Fett ? 1u : 0u) | (f.Kursiv ? 2u : 0u) | (f.Unterstrichen ? 4u : 0u) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.Groesse) & 0xFFFFu) << 3) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.Farbe)) << 19);
}

// Keiner yields an empty description.
std::string FehlerBeschreibung(RtfFehler grund) {
    switch (grund) {
    case RtfFehler::KeinRtf:
        return "Kein RTF-Dokument (\"{\\rtf\" fehlt)";
    case RtfFehler::ZuTief:
        return "Gruppen zu tief verschachtelt";
    case RtfFehler::Zeichenangabe:
        return "Ungültige Zeichenangabe \\'";
    case RtfFehler::Unlesbar:
        return "Datei kann nicht gelesen werden";
    case RtfFehler::Keiner:
        break;
    }
    return {};
}

} // namespace

// One pass over RTF bytes, filling a document.
class RtfLeser {
  public:
    // s_ is a view and dok_ a reference, so both the bytes and the document must outlive the
    // reader.
    RtfLeser(std::string_view rtf, RtfDokument& dok) : s_(rtf), dok_(dok) {}

    RtfErgebnis Lesen();

  private:
    static RtfErgebnis Fehler(RtfFehler grund, std::size_t offset) {
        return {grund, offset, FehlerBeschreibung(grund)};
    }
    void Steuerwort(std::string_view name, bool mitParameter, int parameter);
    void Steuerzeichen(char c);
    void Zeichen(char32_t cp);
    void Lauftext(std::string_view bytes);
    void Ausgeben(char32_t cp);
    void Absatzende();
    void Unicode(int n);
    void ErsatzFlushen();
    std::uint32_t FormatId();

    std::string_view s_;
    RtfDokument& dok_;
    // Read position in s_. Lesen advances it past each token before acting on it.
    std::size_t i_ = 0;
    // One saved state per open group, restored at its '}'. Its size is the nesting depth, bounded
    // by RtfDokument::kMaxTiefe.
    std::vector<Zustand> stapel_;
    Zustand z_;
    int ueberspringen_ = 0;     // fallback characters still to skip after \u
    char32_t hoherErsatz_ = 0;  // pending high surrogate of a \u pair
    bool sternGesehen_ = false; // \* seen as the group's first control
    // RGB of each colour-table entry in order, so \cfN looks up entry N. An entry given without
    // any component is -1.
    std::vector<std::int32_t> farben_;
    // Components of the entry being read. -1 means not given; they are combined at the entry's
    // ';'.
    int rot_ = -1, gruen_ = -1, blau_ = -1;
    // Cache of the format id for the last format written.
    Zustand letzterZustand_;
    std::uint32_t letzteId_ = 0;
    bool idGueltig_ = false;
    // Maps a packed format key to its id in dok_.formate_, so equal formats share one id.
    std::unordered_map<std::uint64_t, std::uint32_t> formatIds_;
};

// Returns the cached id while the character format is unchanged. Otherwise it resolves the colour
// index through farben_; an index outside the table keeps the default colour. try_emplace hands
// out the next free id only for a key not seen before, and only then appends the format.
std::uint32_t RtfLeser::FormatId() {
    if (idGueltig_ && z_.GleichesFormat(letzterZustand_))
        return letzteId_;
    Zeichenformat f;
    f.Fett = z_.Fett;
    f.Kursiv = z_.Kursiv;
    f.Unterstrichen = z_.Unterstrichen;
    f.Groesse = z_.Groesse;
    if (z_.FarbIndex >= 0 && static_cast<std::size_t>(z_.FarbIndex) < farben_.size())
        f.Farbe = farben_[static_cast<std::size_t>(z_.FarbIndex)];
    const auto [it, neu] = formatIds_.try_emplace(FormatSchluessel(f),
                                                  static_cast<std::uint32_t>(dok_.formate_.size()));
    if (neu)
        dok_.formate_.push_back(f);
    letzterZustand_ = z_;
    letzteId_ = it->second;
    idGueltig_ = true;
    return letzteId_;
}

// Each character also overwrites the current paragraph's alignment, so the alignment in force at
// the paragraph's last character wins.
void RtfLeser::Ausgeben(char32_t cp) {
    dok_.text_ += cp;
    dok_.formatIndex_.push_back(FormatId());
    dok_.ausrichtungen_.back() = z_.Ausrichtung;
}

// A high surrogate not followed by a low one becomes U+FFFD. This happens before whatever comes
// next is emitted, so the order of characters is kept.
void RtfLeser::ErsatzFlushen() {
    if (hoherErsatz_ == 0)
        return;
    hoherErsatz_ = 0;
    Ausgeben(U'\uFFFD');
}

// Characters are dropped unless the group's destination is text, so skipped groups and the colour
// table add nothing to the document.
void RtfLeser::Zeichen(char32_t cp) {
    if (z_.Ziel != Ziel::Text)
        return;
    ErsatzFlushen();
    // Lone CR and LF would look like paragraph breaks in the plain text.
    if (cp == U'\r' || cp == U'\n' || cp == 0)
        return;
    Ausgeben(cp);
}

// The whole run gets one format id, since no control word can change the format inside it. Each
// byte is decoded as Windows-1252.
void RtfLeser::Lauftext(std::string_view bytes) {
    ErsatzFlushen();
    const std::uint32_t id = FormatId();
    const std::size_t vorher = dok_.text_.size();
    for (const char c : bytes) {
        if (c == '\r' || c == '\n' || c == '\0')
            continue; // raw line ends are not text
        dok_.text_ += Cp1252ZuUnicode(static_cast<unsigned char>(c));
        dok_.formatIndex_.push_back(id);
    }
    // An empty run, e.g. only raw line ends, leaves the paragraph's alignment alone.
    if (dok_.text_.size() != vorher)
        dok_.ausrichtungen_.back() = z_.Ausrichtung;
}

// Sets the alignment of the ending paragraph, adds CR LF with the current format id on both
// characters, and opens the next paragraph with the current alignment. This keeps ausrichtungen_
// one entry longer than the number of CR LF pairs.
void RtfLeser::Absatzende() {
    if (z_.Ziel != Ziel::Text)
        return;
    ErsatzFlushen();
    dok_.ausrichtungen_.back() = z_.Ausrichtung;
    const std::uint32_t id = FormatId();
    dok_.text_ += U"\r\n";
    dok_.formatIndex_.push_back(id);
    dok_.formatIndex_.push_back(id);
    dok_.ausrichtungen_.push_back(z_.Ausrichtung);
}

void RtfLeser::Unicode(int n) {
    ueberspringen_ = z_.Uc;
    if (z_.Ziel != Ziel::Text)
        return;
    const auto cp = static_cast<char32_t>(n < 0 ? n + 65536 : n) & 0xFFFF;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        ErsatzFlushen();
        hoherErsatz_ = cp;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        if (hoherErsatz_ != 0) {
            // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t voll = 0x10000 + ((hoherErsatz_ - 0xD800) << 10) + (cp - 0xDC00);
            hoherErsatz_ = 0;
            Zeichen(voll);
        } else {
            Zeichen(U'\uFFFD');
        }
    } else {
        Zeichen(cp);
    }
}

void RtfLeser::Steuerwort(std::string_view name, bool mitParameter, int parameter) {
    const bool nachStern = sternGesehen_;
    sternGesehen_ = false;
    const Wort w = WortSuchen(name);
    // After \* the group is skipped whatever word follows, even a known one. \bin is the
    // exception, because it is handled before Steuerwort.
    if (nachStern && w != Wort::Bin) {
        z_.Ziel = Ziel::Ueberspringen; // {\* ...}: ignorable destination
        return;
    }
    // A word without a parameter, or with one other than 0, switches on: \b sets bold and \b0
    // clears it.
    const bool an = !mitParameter || parameter != 0;
    // Inside the colour table only \red, \green and \blue matter, each clamped to 0 to 255. Every
    // other word is ignored there.
    if (z_.Ziel == Ziel::Farbtabelle) {
        const int wert = std::clamp(parameter, 0, 255);
        if (w == Wort::Red)
            rot_ = wert;
        else if (w == Wort::Green)
            gruen_ = wert;
        else if (w == Wort::Blue)
            blau_ = wert;
        return;
    }
    if (z_.Ziel == Ziel::Ueberspringen)
        return;
    switch (w) {
    case Wort::Par:
        Absatzende();
        break;
    case Wort::B:
        z_.Fett = an;
        break;
    case Wort::I:
        z_.Kursiv = an;
        break;
    case Wort::Ul:
        z_.Unterstrichen = an;
        break;
    case Wort::UlNone:
        z_.Unterstrichen = false;
        break;
    case Wort::Fs:
        // \fs0, a negative size or a bare \fs falls back to 24. \fs99999 becomes 3276.
        z_.Groesse = mitParameter && parameter > 0 ? std::min(parameter, kMaxGroesse) : 24;
        break;
    case Wort::Cf:
        // A negative index is read as 0.
        z_.FarbIndex = std::max(parameter, 0);
        break;
    case Wort::Qc:
        z_.Ausrichtung = Ausrichtung::Zentriert;
        break;
    case Wort::Qr:
        z_.Ausrichtung = Ausrichtung::Rechts;
        break;
    case Wort::Ql:
        z_.Ausrichtung = Ausrichtung::Links;
        break;
    case Wort::Qj:
        z_.Ausrichtung = Ausrichtung::Blocksatz;
        break;
    case Wort::Pard:
        // Here \pard resets only the alignment. Character format is left to \plain.
        z_.Ausrichtung = Ausrichtung::Links;
        break;
    case Wort::Plain:
        z_.FormatZuruecksetzen();
        break;
    case Wort::U:
        Unicode(parameter);
        break;
    case Wort::Uc:
        z_.Uc = std::clamp(parameter, 0, 16);
        break;
    case Wort::Tab:
        Zeichen(U'\t');
        break;
    case Wort::Emdash:
        Zeichen(U'\u2014');
        break;
    case Wort::Endash:
        Zeichen(U'\u2013');
        break;
    case Wort::Lquote:
        Zeichen(U'\u2018');
        break;
    case Wort::Rquote:
        Zeichen(U'\u2019');
        break;
    case Wort::Ldblquote:
        Zeichen(U'\u201C');
        break;
    case Wort::Rdblquote:
        Zeichen(U'\u201D');
        break;
    case Wort::Bullet:
        Zeichen(U'\u2022');
        break;
    case Wort::Emspace:
        Zeichen(U'\u2003');
        break;
    case Wort::Enspace:
        Zeichen(U'\u2002');
        break;
    // Opens a fresh table. The cache is invalidated because the same \cf index may now name
    // another colour.
    case Wort::Colortbl:
        z_.Ziel = Ziel::Farbtabelle;
        farben_.clear();
        rot_ = gruen_ = blau_ = -1;
        idGueltig_ = false;
        break;
    // Destinations such as fonttbl, info or pict are skipped up to the end of their group, since
    // the group's state is restored there.
    case Wort::Ziel:
        z_.Ziel = Ziel::Ueberspringen;
        break;
    default:
        break;
    }
}

// "\{" yields '{', "\~" yields a no-break space, "\_" yields a hyphen, and a backslash before a
// raw line end ends a paragraph.
void RtfLeser::Steuerzeichen(char c) {
    sternGesehen_ = false;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Zeichen(static_cast<char32_t>(c));
        break;
    case '~':
        Zeichen(U'\u00A0');
        break;
    case '_':
        Zeichen(U'-');
        break;
    case '\r':
    case '\n':
        Absatzende();
        break;
    default:
        break; // \- optional hyphen, \: \| and unknown symbols
    }
}

RtfErgebnis RtfLeser::Lesen() {
    const std::size_t n = s_.size();
    // Leading whitespace before "{\rtf" is allowed. The error offset then points at the first
    // other byte.
    while (i_ < n && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
        ++i_;
    if (s_.substr(i_, 5) != "{\\rtf")
        return Fehler(RtfFehler::KeinRtf, i_);

    while (i_ < n) {
        const char c = s_[i_];
        if (c == '{') {
            // The depth check comes before the push, so an input with too many open braces fails
            // with ZuTief.
            if (stapel_.size() >= RtfDokument::kMaxTiefe)
                return Fehler(RtfFehler::ZuTief, i_);
            stapel_.push_back(z_);
            // A pending fallback count never carries across a brace.
            ueberspringen_ = 0;
            sternGesehen_ = false;
            ++i_;
            continue;
        }
        if (c == '}') {
            ueberspringen_ = 0;
            sternGesehen_ = false;
            ++i_;
            // A '}' with no open group ends reading, just as the document group's own '}' does.
            if (stapel_.empty())
                break;
            z_ = stapel_.back();
            stapel_.pop_back();
            if (stapel_.empty())
                break; // end of the document group; the rest is ignored
            continue;
        }
        // Raw line ends between tokens are not text.
        if (c == '\r' || c == '\n') {
            ++i_;
            continue;
        }
        if (c != '\\') {
            ++i_;
            if (ueberspringen_ > 0) {
                --ueberspringen_;
                continue;
            }
            sternGesehen_ = false;
            if (z_.Ziel == Ziel::Farbtabelle) {
                // ';' closes a table entry. E.g. "\red255\green0\blue0;" gives 0xFF0000, and a
                // lone ";" gives -1. Components left unset become 0 once any other is set.
                if (c == ';') {
                    farben_.push_back(rot_ < 0 && gruen_ < 0 && blau_ < 0
                                          ? -1
                                          : (std::max(rot_, 0) << 16) | (std::max(gruen_, 0) << 8) |
                                                std::max(blau_, 0));
                    rot_ = gruen_ = blau_ = -1;
                    idGueltig_ = false;
                }
                continue;
            }
            // A run of plain bytes up to the next brace or backslash.
            std::size_t ende = i_;
            while (ende < n && !IstSonderzeichen(s_[ende]))
                ++ende;
            if (z_.Ziel == Ziel::Text)
                Lauftext(s_.substr(i_ - 1, ende - i_ + 1));
            i_ = ende;
            continue;
        }
        // Backslash: control word, control symbol or hex escape.
        const std::size_t start = i_;
        ++i_;
        if (i_ >= n)
            break;
        const char d = s_[i_];
        if (IstBuchstabe(d)) {
            while (i_ < n && IstBuchstabe(s_[i_]))
                ++i_;
            const std::string_view name = s_.substr(start + 1, i_ - start - 1);
            bool negativ = false;
            bool mitParameter = false;
            long long wert = 0;
            // A minus counts as a sign only when a digit follows; otherwise it stays in the text.
            if (i_ < n && s_[i_] == '-' && i_ + 1 < n && IstZiffer(s_[i_ + 1])) {
                negativ = true;
                ++i_;
            }
            while (i_ < n && IstZiffer(s_[i_])) {
                mitParameter = true;
                // E.g. "\fs99999999999" stops growing at 1000000000 before Steuerwort clamps it
                // further.
                wert = std::min<long long>(wert * 10 + (s_[i_] - '0'), kMaxParameter);
                ++i_;
            }
            // The single blank that ends a control word belongs to it and is not text.
            if (i_ < n && s_[i_] == ' ')
                ++i_;
            const int parameter = static_cast<int>(negativ ? -wert : wert);
            if (name == "bin") {
                // Binary data: skip it whole, also when it counts as a fallback character.
                i_ +=
                    std::min<std::size_t>(static_cast<std::size_t>(std::max(parameter, 0)), n - i_);
                sternGesehen_ = false;
                if (ueberspringen_ > 0)
                    --ueberspringen_;
                continue;
            }
            // A whole control word can also be a fallback character and is then not acted on.
            if (ueberspringen_ > 0) {
                --ueberspringen_;
                continue;
            }
            Steuerwort(name, mitParameter, parameter);
            continue;
        }
        if (d == '\'') {
            // Both hex digits must exist and be valid. Otherwise the error offset points at the
            // backslash.
            const int hi = i_ + 1 < n ? HexWert(s_[i_ + 1]) : -1;
            const int lo = i_ + 2 < n ? HexWert(s_[i_ + 2]) : -1;
            if (hi < 0 || lo < 0)
                return Fehler(RtfFehler::Zeichenangabe, start);
            i_ += 3;
            if (ueberspringen_ > 0) {
                --ueberspringen_;
                continue;
            }
            sternGesehen_ = false;
            // The byte is decoded as Windows-1252, e.g. \'e4 becomes ä.
            Zeichen(Cp1252ZuUnicode(static_cast<unsigned char>(hi * 16 + lo)));
            continue;
        }
        ++i_;
        // \* only marks the group, for the next control word. It is not counted as a fallback
        // character.
        if (d == '*') {
            sternGesehen_ = true;
            continue;
        }
        if (ueberspringen_ > 0) {
            --ueberspringen_;
            continue;
        }
        Steuerzeichen(d);
    }
    // A high surrogate still pending at the end becomes U+FFFD.
    ErsatzFlushen();
    return {};
}

RtfErgebnis RtfDokument::Laden(std::string_view rtf) {
    Leeren();
    // One character per input byte is the most the reader can produce, so the reserves avoid
    // regrowth.
    text_.reserve(rtf.size());
    formatIndex_.reserve(rtf.size());
    RtfLeser leser(rtf, *this);
    RtfErgebnis e = leser.Lesen();
    // On failure the document is emptied, so a partial parse is never left behind.
    if (!e)
        Leeren();
    return e;
}

RtfErgebnis RtfDokument::DateiLaden(const std::filesystem::path& datei) {
    std::string inhalt;
    // Files larger than kRtfDateiGrenze fail to read, as unreadable ones do, and then give
    // Unlesbar with an empty document.
    if (!DateiLesen(datei, inhalt, kRtfDateiGrenze)) {
        Leeren();
        return {RtfFehler::Unlesbar, 0, FehlerBeschreibung(RtfFehler::Unlesbar)};
    }
    return Laden(inhalt);
}

void RtfDokument::Leeren() {
    text_.clear();
    formatIndex_.clear();
    // Format id 0 is always the default format, and there is always one paragraph. The other
    // methods rely on both.
    formate_.assign(1, Zeichenformat{});
    ausrichtungen_.assign(1, Ausrichtung::Links);
}

// Both ends are clamped to the text. A range that would split a CR LF is widened to take the whole
// pair. E.g. in "ab\r\ncd", deleting the CR at 2 widens to 2 to 4, removes alignment entry 1 and
// leaves "abcd" with the first paragraph's alignment.
void RtfDokument::Loeschen(std::size_t pos, std::size_t len) {
    const std::size_t n = text_.size();
    std::size_t a = std::min(pos, n);
    std::size_t b = a + std::min(len, n - a);
    if (a == b)
        return;
    if (a > 0 && text_[a] == U'\n' && text_[a - 1] == U'\r')
        --a;
    if (b < n && text_[b] == U'\n' && text_[b - 1] == U'\r')
        ++b;
    std::size_t absatz = 0;
    // absatz is the number of the paragraph that contains position a, counted by the breaks before
    // it.
    for (std::size_t k = 0; k + 1 < a; ++k)
        if (text_[k] == U'\r' && text_[k + 1] == U'\n')
            ++absatz;
    std::size_t umbrueche = 0;
    for (std::size_t k = a; k + 1 < b; ++k)
        if (text_[k] == U'\r' && text_[k + 1] == U'\n')
            ++umbrueche;
    // The merged paragraphs lose their alignments. The paragraph where the deletion starts keeps
    // its own.
    const auto erster = ausrichtungen_.begin() + static_cast<std::ptrdiff_t>(absatz + 1);
    ausrichtungen_.erase(erster, erster + static_cast<std::ptrdiff_t>(umbrueche));
    text_.erase(a, b - a);
    formatIndex_.erase(formatIndex_.begin() + static_cast<std::ptrdiff_t>(a),
                       formatIndex_.begin() + static_cast<std::ptrdiff_t>(b));
}

void RtfDokument::ZeichenErsetzen(std::size_t index, char32_t zeichen) {
    // Line breaks can neither be replaced nor inserted, which keeps the paragraph count in step
    // with ausrichtungen_.
    if (index >= text_.size() || text_[index] == U'\r' || text_[index] == U'\n')
        return;
    if (zeichen == U'\r' || zeichen == U'\n' || zeichen == 0)
        return;
    text_[index] = zeichen;
}

Zeichenformat RtfDokument::FormatBei(std::size_t index) const {
    if (index >= formatIndex_.size())
        return Zeichenformat{};
    return formate_[formatIndex_[index]];
}

// Gives the format of the character before pos, or of the first character at pos 0, so it tells
// whether typing at pos would continue bold.
bool RtfDokument::FettAn(std::size_t pos) const {
    if (text_.empty())
        return false;
    const std::size_t p = std::min(pos, text_.size());
    return FormatBei(p == 0 ? 0 : p - 1).Fett;
}

// Starts a new run whenever the format changes. A paragraph beyond the stored alignments is given
// Links.
std::vector<Absatz> RtfDokument::Absaetze() const {
    std::vector<Absatz> out;
    out.reserve(ausrichtungen_.size());
    out.push_back(Absatz{ausrichtungen_[0], {}});
    const std::size_t n = text_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (text_[k] == U'\r' && k + 1 < n && text_[k + 1] == U'\n') {
            ++k;
            const std::size_t nr = out.size();
            out.push_back(
                Absatz{nr < ausrichtungen_.size() ? ausrichtungen_[nr] : Ausrichtung::Links, {}});
            continue;
        }
        const Zeichenformat& f = formate_[formatIndex_[k]];
        auto& runs = out.back().Abschnitte;
        if (runs.empty() || !(runs.back().Format == f))
            runs.push_back(Abschnitt{{}, f});
        runs.back().Text += text_[k];
    }
    return out;
}

namespace {

void HexAnhaengen(std::string& s, unsigned wert) {
    static constexpr char kZiffern[] = "0123456789abcdef";
    s += "\\'";
    s += kZiffern[(wert >> 4) & 0xF];
    s += kZiffern[wert & 0xF];
}

void UnicodeAnhaengen(std::string& s, char32_t einheit) {
    // \uN takes a signed 16-bit value; '?' is the one fallback character (\uc1).
    s += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(einheit)));
    s += '?';
}

std::string_view AusrichtungsWort(Ausrichtung a) {
    switch (a) {
    case Ausrichtung::Zentriert:
        return "\\qc";
    case Ausrichtung::Rechts:
        return "\\qr";
    case Ausrichtung::Blocksatz:
        return "\\qj";
    case Ausrichtung::Links:
        break;
    }
    return "\\ql";
}

} // namespace

std::string RtfText(std::u32string_view text) {
    std::string s;
    s.reserve(text.size());
    for (const char32_t cp : text) {
        if (cp == U'\\' || cp == U'{' || cp == U'}') {
            s += '\\';
            s += static_cast<char>(cp);
        } else if (cp == U'\t') {
            s += "\\tab ";
        } else if (cp >= 0x20 && cp < 0x7F) {
            s += static_cast<char>(cp);
        } else if (const int byte = UnicodeZuCp1252(cp); byte >= 0) {
            HexAnhaengen(s, static_cast<unsigned>(byte));
        } else if (cp <= 0xFFFF) {
            UnicodeAnhaengen(s, cp);
        } else {
            const char32_t v = cp - 0x10000;
            UnicodeAnhaengen(s, 0xD800 + (v >> 10));
            UnicodeAnhaengen(s, 0xDC00 + (v & 0x3FF));
        }
    }
    return s;
}

std::string RtfDokument::Rtf() const {
    // Collects colours in the order they first appear in formate_, which may include formats no
    // character uses any more.
    std::vector<std::int32_t> farben; // colour table entries 1..n
    for (const Zeichenformat& f : formate_)
        if (f.Farbe >= 0 && std::find(farben.begin(), farben.end(), f.Farbe) == farben.end())
            farben.push_back(f.Farbe);

    std::string s =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}";
    if (!farben.empty()) {
        s += "{\\colortbl ;";
        // Entry 0 is the empty ";" before the loop, so colour k of farben is written as \cf(k+1).
        for (const std::int32_t rgb : farben)
            s += "\\red" + std::to_string((rgb >> 16) & 0xFF) + "\\green" +
                 std::to_string((rgb >> 8) & 0xFF) + "\\blue" + std::to_string(rgb & 0xFF) + ";";
        s += "}";
    }
    s += "\r\n";
    const std::vector<Absatz> absaetze = Absaetze();
    for (std::size_t k = 0; k < absaetze.size(); ++k) {
        // \par goes only between paragraphs, so reading the output back gives the same number of
        // paragraphs.
        if (k > 0)
            s += "\\par\r\n";
        s += "\\pard";
        s += AusrichtungsWort(absaetze[k].Ausrichtung);
        for (const Abschnitt& a : absaetze[k].Abschnitte) {
            const Zeichenformat& f = a.Format;
            // Each run begins with \plain, so flags of the previous run never carry over and only
            // set flags need writing.
            s += "\\plain\\fs" + std::to_string(f.Groesse);
            if (f.Fett)
                s += "\\b";
            if (f.Kursiv)
                s += "\\i";
            if (f.Unterstrichen)
                s += "\\ul";
            if (f.Farbe >= 0) {
                const auto nr = std::find(farben.begin(), farben.end(), f.Farbe) - farben.begin();
                s += "\\cf" + std::to_string(nr + 1);
            }
            s += ' ';
            s += RtfText(a.Text);
        }
    }
    s += "}";
    return s;
}

} // namespace tf

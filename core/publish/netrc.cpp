// The netrc reader and writer.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "core/base/datei.h"
#include "core/publish/geheimnis.h"
#include "core/publish/text.h"

namespace tf::publish {
namespace fs = std::filesystem;
namespace {

// The largest netrc accepted, 1 MiB (1048576 bytes). Both NetrcAuswerten and NetrcLesen check it,
// and their message calls it 1 MB.
constexpr std::uintmax_t kGroessteNetrc = 1u << 20;

// Compares ASCII letters without regard to case, so "MACHINE" matches "machine". Different lengths
// fail at once, and the cast to unsigned char keeps std::tolower defined for bytes above 127.
bool GleichOhneGross(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The six separator bytes between words, fixed and not taken from the locale.
bool IstLeer(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A quoted word sets Angefuehrt, so a quoted "machine" is never read as a keyword. Zeile (counted
// from 1) and Offset (the byte of the word's first character, the quote for quoted words) place
// error messages.
struct Wort {
    std::string Text;
    bool Angefuehrt = false;
    int Zeile = 0;
    std::size_t Offset = 0;
};

// Splits the text into words. A word starting with '#' (not quoted) ends its line; a quoted
// word keeps blanks and knows \" \\ \n \r \t. `macdef` takes the rest of its line and the
// following lines up to an empty one.
class Zerleger {
  public:
    // Keeps only a view, so the text must outlive the Zerleger.
    explicit Zerleger(std::string_view text) : text_(text) {}

    // The next word; false at the end. `offen` is set when a quote is not closed.
    bool Naechstes(Wort& w, bool& offen) {
        offen = false;
        for (;;) {
            // Each line feed skipped here advances the line count. Words are separated by any run
            // of these bytes, line feeds included.
            while (pos_ < text_.size() && IstLeer(text_[pos_])) {
                if (text_[pos_] == '\n')
                    ZeileBeginnen(pos_ + 1);
                ++pos_;
            }
            if (pos_ >= text_.size())
                return false;
            // '#' counts only at the start of a word, so "pa#ss" is one word. The skip stops on
            // the line feed, and the next pass counts it.
            if (text_[pos_] == '#') {
                ZeilenendeSuchen();
                continue;
            }
            break;
        }
        w = Wort{};
        w.Zeile = zeile_;
        w.Offset = pos_;
        // An unquoted word runs to the next blank and may itself hold quotes or backslashes.
        if (text_[pos_] != '"') {
            while (pos_ < text_.size() && !IstLeer(text_[pos_]))
                w.Text += text_[pos_++];
            return true;
        }
        w.Angefuehrt = true;
        ++pos_;
        // A quoted word cannot span lines. A backslash maps n, r and t to control characters and
        // takes any other character literally ("a\"b" gives a"b). A backslash just before a line
        // feed stays as it is.
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            char c = text_[pos_++];
            if (c == '"')
                return true;
            if (c == '\\' && pos_ < text_.size() && text_[pos_] != '\n') {
                c = text_[pos_++];
                c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
            }
            w.Text += c;
        }
        // An unclosed quote still returns true with the text read so far, so the caller can report
        // the word's place.
        offen = true;
        return true;
    }

    // Skips a macro: the rest of the current line and every line up to an empty one.
    void MakroUeberspringen() {
        // Starts from the macdef line's line feed. Each pass steps over one line feed, counts the
        // line and drops a trailing '\r'. It stops after the first empty line, leaving pos_ on
        // that line's feed, or at the end of the text. A line holding only blanks is not empty.
        ZeilenendeSuchen();
        while (pos_ < text_.size()) {
            ++pos_; // the line feed
            ZeileBeginnen(pos_);
            std::size_t ende = text_.find('\n', pos_);
            if (ende == std::string_view::npos)
                ende = text_.size();
            std::string_view z = text_.substr(pos_, ende - pos_);
            if (!z.empty() && z.back() == '\r')
                z.remove_suffix(1);
            pos_ = ende;
            if (z.empty())
                return;
        }
    }

  private:
    void ZeileBeginnen(std::size_t anfang) {
        // Counts a line start only when it lies beyond the last counted one, so each line is
        // counted once.
        if (anfang > zeilenanfang_) {
            zeilenanfang_ = anfang;
            ++zeile_;
        }
    }
    void ZeilenendeSuchen() {
        // Leaves pos_ on the line feed, not after it, so the caller's line counting still sees it.
        const std::size_t ende = text_.find('\n', pos_);
        pos_ = ende == std::string_view::npos ? text_.size() : ende;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t zeilenanfang_ = 0;
    int zeile_ = 1;
};

// Quotes values that would read back differently unquoted. An empty value would vanish, a leading
// '#' would start a comment, a leading quote would open one, and blanks would split the value.
// Quotes and backslashes are quoted as well.
bool BrauchtAnfuehrung(std::string_view s) {
    if (s.empty() || s.front() == '#' || s.front() == '"')
        return true;
    for (const char c : s)
        if (IstLeer(c) || c == '"' || c == '\\')
            return true;
    return false;
}

// Escapes exactly what Zerleger unescapes, and writes line feeds as \n because quoted words end at
// a line end. "pa ss" becomes "\"pa ss\"", and pa"ss becomes "\"pa\\\"ss\"".
void WertAnhaengen(std::string& out, std::string_view s) {
    if (!BrauchtAnfuehrung(s)) {
        out += s;
        return;
    }
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

} // namespace

// Stops at the first error, returning its kind, byte offset and a message prefixed with its line.
// Errors and an oversized text both come back as a Netrc built from a Netrcergebnis.
Netrc NetrcAuswerten(std::string_view bytes) {
    Netrc n;
    if (bytes.size() > kGroessteNetrc)
        return Netrcergebnis{Netrcfehler::ZuGross, 0, "Die Datei ist zu groß (mehr als 1 MB)."};
    Zerleger z(bytes);
    Wort w;
    bool offen = false;
    auto fehler = [](const Wort& bei, Netrcfehler f, std::string_view text) {
        return Netrc(Netrcergebnis{f, bei.Offset, ZeilenMeldung(bei.Zeile, text)});
    };
    while (z.Naechstes(w, offen)) {
        if (offen)
            return fehler(w, Netrcfehler::AnfuehrungOffen,
                          "Ein Wert in Anführungszeichen wird nicht geschlossen.");
        // A quoted word where a keyword belongs is skipped.
        if (w.Angefuehrt)
            continue; // a quoted word where a keyword belongs: ignored, as unknown words are
        const std::string stichwort = w.Text;
        // "default" opens an entry with no machine. The login, password and account that follow
        // attach to it.
        if (GleichOhneGross(stichwort, "default")) {
            n.Eintraege.emplace_back().Standard = true;
            continue;
        }
        // The macro's name and body are skipped whole.
        if (GleichOhneGross(stichwort, "macdef")) {
            z.MakroUeberspringen();
            continue;
        }
        const bool maschine = GleichOhneGross(stichwort, "machine");
        const bool anmeldung = GleichOhneGross(stichwort, "login");
        const bool passwort = GleichOhneGross(stichwort, "password");
        const bool konto = GleichOhneGross(stichwort, "account");
        // Only the keyword is skipped, not a value after it: in "port 21" both words are read as
        // keyword candidates and skipped.
        if (!maschine && !anmeldung && !passwort && !konto)
            continue; // unknown words are skipped
        // Values before any machine or default are an error. This also keeps the back() calls
        // below on a non-empty list.
        if (!maschine && n.Eintraege.empty())
            return fehler(w, Netrcfehler::OhneEintrag,
                          "„" + stichwort + "“ steht vor dem ersten „machine“ oder „default“.");
        const Wort stichwortstelle = w;
        // Any next word is taken as the value, even a keyword: "login machine" sets the login
        // "machine". A missing value is reported at the keyword.
        if (!z.Naechstes(w, offen))
            return fehler(stichwortstelle, Netrcfehler::WertFehlt,
                          "Nach „" + stichwort + "“ fehlt der Wert.");
        if (offen)
            return fehler(w, Netrcfehler::AnfuehrungOffen,
                          "Ein Wert in Anführungszeichen wird nicht geschlossen.");
        // "machine" opens a new entry. A repeated keyword within one entry overwrites the earlier
        // value.
        if (maschine) {
            n.Eintraege.emplace_back().Maschine = std::move(w.Text);
        } else if (anmeldung) {
            n.Eintraege.back().Anmeldung = std::move(w.Text);
        } else if (passwort) {
            n.Eintraege.back().Passwort = std::move(w.Text);
        } else {
            n.Eintraege.back().Konto = std::move(w.Text);
        }
    }
    return n;
}

Netrc NetrcLesen(const fs::path& datei) {
    struct stat st {};
    // Ownership and mode are checked only for an existing regular file. The owner must be the
    // effective user, and any group or other bit rejects the file: 0640 fails, 0600 and 0400 pass.
    if (::stat(datei.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_uid != ::geteuid())
            return Netrcergebnis{Netrcfehler::Unsicher, 0,
                                 "Die Datei gehört einem anderen Benutzer und wird deshalb nicht "
                                 "verwendet. Legen Sie eine eigene an und schützen Sie sie mit "
                                 "„chmod 600 ~/.netrc“."};
        if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return Netrcergebnis{Netrcfehler::Unsicher, 0,
                                 "Andere Benutzer dürfen die Datei lesen oder ändern, deshalb wird "
                                 "sie nicht verwendet. Schützen Sie sie mit „chmod 600 ~/.netrc“."};
    }
    std::string bytes;
    const Dateiergebnis e = DateiLesen(datei, bytes, kGroessteNetrc);
    // A missing file is no error: the result has no entries.
    if (e.Fehler == Dateifehler::Fehlt)
        return {};
    if (e.Fehler == Dateifehler::ZuGross)
        return Netrcergebnis{Netrcfehler::ZuGross, 0, "Die Datei ist zu groß (mehr als 1 MB)."};
    if (!e)
        return Netrcergebnis{Netrcfehler::NichtLesbar, 0, "Die Datei kann nicht gelesen werden."};
    return NetrcAuswerten(bytes);
}

// Writes one line per entry in the form NetrcAuswerten reads back. An empty login is left out. A
// present password or account is written even when empty (as ""), and an empty machine as machine
// "".
std::string NetrcText(const std::vector<NetrcEintrag>& eintraege) {
    std::string s;
    for (const NetrcEintrag& e : eintraege) {
        if (e.Standard) {
            s += "default";
        } else {
            s += "machine ";
            WertAnhaengen(s, e.Maschine);
        }
        if (!e.Anmeldung.empty()) {
            s += " login ";
            WertAnhaengen(s, e.Anmeldung);
        }
        if (e.Passwort) {
            s += " password ";
            WertAnhaengen(s, *e.Passwort);
        }
        if (e.Konto) {
            s += " account ";
            WertAnhaengen(s, *e.Konto);
        }
        s += '\n';
    }
    return s;
}

std::optional<std::string> NetrcPasswort(const std::vector<NetrcEintrag>& eintraege,
                                         std::string_view host, std::string_view benutzer) {
    // Returns the first entry in file order that has a password. "default" matches any host, the
    // host is compared without regard to case, and the login must match exactly. Entries without a
    // login never match, and a matching entry without a password lets the search go on.
    for (const NetrcEintrag& e : eintraege) {
        if (!e.Standard && !GleichOhneGross(e.Maschine, host))
            continue;
        if (e.Anmeldung.empty() || e.Anmeldung != benutzer)
            continue;
        if (e.Passwort)
            return e.Passwort;
    }
    return std::nullopt;
}

} // namespace tf::publish

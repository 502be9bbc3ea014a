#include "core/generator/lauf.h"

#include <array>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/namensdatei.h"
#include "core/data/rtf.h"
#include "core/generator/fragmente.h"
#include "core/generator/heute.h"
#include "core/generator/kalender.h"
#include "core/generator/modern/ausgabe.h"
#include "core/generator/modern/datendateien.h"
#include "core/generator/seite_schreiben.h"
#include "core/generator/tagesangaben.h"
#include "core/generator/tagesseite.h"

namespace tf {
namespace {

bool LeerOderBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// Files that could not be written or removed; the first one with its cause. Each folder the
// run writes into is read once (Ordnerstand), so a fresh folder costs no failed opens or
// removals per file.
struct Dateibilanz {
    int Fehler = 0;
    fs::path Erste;
    Dateiergebnis ErsterFehler;

    void Vermerken(const Dateiergebnis& ergebnis, const fs::path& pfad) {
        if (ergebnis)
            return;
        if (Fehler == 0) {
            Erste = pfad;
            ErsterFehler = ergebnis;
        }
        ++Fehler;
    }
    void Schreiben(Ordnerstand& stand, std::string_view name, std::string_view inhalt) {
        const fs::path pfad = stand.Ordner() / name;
        Vermerken(SeiteSchreiben(pfad, inhalt, &stand), pfad);
    }
    void Kopieren(const fs::path& quelle, Ordnerstand& stand, std::string_view name) {
        const fs::path ziel = stand.Ordner() / name;
        Vermerken(DateiKopieren(quelle, ziel, &stand), ziel);
    }
    void Entfernen(Ordnerstand& stand, std::string_view name) {
        const fs::path pfad = stand.Ordner() / name;
        Vermerken(DateiEntfernen(pfad, &stand), pfad);
    }
};

// The end of a run whose data file cannot be read.
Erstellungsergebnis DatendateiAbbruch(std::string_view jahr) {
    return {Laufgrund::Datendatei, 0, DatendateiMeldung(jahr)};
}

void BilanzUebernehmen(Erstellungsergebnis& r, const Dateibilanz& b) {
    r.FehlgeschlageneDateien = b.Fehler;
    r.ErsteFehlerhafteDatei = b.Erste;
    r.ErsterDateifehler = b.ErsterFehler;
}

// The cause of the first failure: the system's words after the description's last ": ".
std::string_view Ursache(const Dateiergebnis& fehler) {
    const std::string_view text = fehler.Beschreibung;
    const std::size_t stelle = text.rfind(": ");
    return stelle == std::string_view::npos ? std::string_view{} : text.substr(stelle + 2);
}

std::string UnvollstaendigMeldung(const Dateibilanz& b) {
    std::string m = "Die Tagesfunke wurden nicht vollständig erstellt: ";
    m += std::to_string(b.Fehler);
    m += b.Fehler == 1 ? " Datei konnte" : " Dateien konnten";
    m += " nicht geschrieben oder entfernt werden, zuerst ";
    m += b.Erste.string();
    if (const std::string_view ursache = Ursache(b.ErsterFehler); !ursache.empty()) {
        m += " (";
        m += ursache;
        m += ')';
    }
    m += '.';
    return m;
}

constexpr std::array<std::string_view, 4> kPfeile = {"xgdown", "xgnext", "xgoup", "xgprev"};

std::string Pfeildatei(std::string_view pfeil, std::string_view satz) {
    std::string name(pfeil);
    name += satz;
    name += ".gif";
    return name;
}

std::string_view Pfeilsatz(const Einstellung& stil) {
    return stil.Pfeilfarbe == 1 ? "001" : "009";
}

// Before the first page: the arrows of the style's colour and the print icon, so that every
// page the run writes finds its pictures, even when the run is killed.
void BilderKopieren(const Arbeitsbereich& ab, const Einstellung& stil, Ordnerstand& jg,
                    Dateibilanz& bilanz) {
    for (const std::string_view pfeil : kPfeile) {
        const std::string neu = Pfeildatei(pfeil, Pfeilsatz(stil));
        bilanz.Kopieren(ab.Systemordner / neu, jg, neu);
    }
    bilanz.Kopieren(ab.Systemordner / "xdruckformat.gif", jg, "xdruckformat.gif");
}

// After the last page: the arrows of the other colour, which pages of an earlier run may show
// until this run has replaced them.
void AlteBilderEntfernen(const Einstellung& stil, Ordnerstand& jg, Dateibilanz& bilanz) {
    const std::string_view anderer = Pfeilsatz(stil) == "001" ? "009" : "001";
    for (const std::string_view pfeil : kPfeile)
        bilanz.Entfernen(jg, Pfeildatei(pfeil, anderer));
}

// Buffers reused from day to day.
struct Seitenpuffer {
    std::string Seite;
    std::string Druckseite;
};

// One day from the record in `rtf`: splits its text, writes the day page and, with
// Druckformat, the print page into the year folder `jg`; without Druckformat an older print
// page goes.
// The day's text joins `modern` when given. A day whose text cannot be split is left
// untouched; the result says why.
Tagestextfehler HtmlDateiZumTagErstellen(const RtfDokument& rtf, const Seitenfragmente& f,
                                         const Tagesangaben& a, Ordnerstand& jg,
                                         Seitenpuffer& puffer, Dateibilanz& bilanz,
                                         ModernerJahrgang* modern) {
    const Tagestextergebnis text = TagestextAufteilen(rtf, a.DatensatzID);
    if (!text)
        return text.Fehler;
    // The print page before the day page that links to it; an unwanted one after it.
    const std::string druckname = "d" + a.HtmlDateiName;
    if (Ein(f.Stil->Druckformat)) {
        DruckseiteErstellen(puffer.Druckseite, f, a, text.Text);
        bilanz.Schreiben(jg, druckname, puffer.Druckseite);
    }
    TagesseiteErstellen(puffer.Seite, f, a, text.Text);
    bilanz.Schreiben(jg, a.HtmlDateiName, puffer.Seite);
    if (!Ein(f.Stil->Druckformat))
        bilanz.Entfernen(jg, druckname);
    if (modern)
        modern->Tage.push_back(ModernerTagErmitteln(a, text.Text));
    return Tagestextfehler::Keiner;
}

// The modern edition of the year into Datenordner/modern/YEAR; returns that folder.
fs::path ModerneAusgabeSchreiben(const Arbeitsbereich& ab, const Einstellung& stil,
                                 const ModernerJahrgang& jahrgang, Dateibilanz& bilanz) {
    const fs::path ordner = ab.Datenordner / Ausgabeordner(Ausgabe::Modern, jahrgang.Jahr);
    std::error_code ec;
    fs::create_directories(ordner, ec);
    Ordnerstand stand = Ordnerstand::Lesen(ordner);
    VerwaisteZwischendateienEntfernen(stand);
    ModerneAusgabeErstellen(stil, jahrgang, IcsZeitstempelZumJahrgang(jahrgang.Jahr),
                            [&](std::string_view name, std::string_view inhalt) {
                                bilanz.Schreiben(stand, name, inhalt);
                            });
    return ordner;
}

} // namespace

std::string DatendateiMeldung(std::string_view jahr) {
    return DatendateiBeschaedigtMeldung(jahr) +
           "\r\n\r\nDie Tagesfunke konnten nicht erstellt werden.";
}

Vorbedingungsergebnis VorbedingungenPruefen(const Arbeitsbereich& ab, const Einstellung& stil,
                                            const std::optional<Jahr>& jahr) {
    if (Ein(stil.FramesetNachladen) && LeerOderBlank(stil.Frameset))
        return {Laufgrund::FramesetFehlt, 0, std::string(kFramesetFehlt)};
    if (Ein(stil.StartseiteLink) && LeerOderBlank(stil.Startseite))
        return {Laufgrund::StartseiteFehlt, 0, std::string(kStartseiteFehlt)};
    if (!jahr)
        return {Laufgrund::KeinJahr, 0, std::string(kJahrFehlt)};
    const Datendateikopf kopf = DatendateiKopfPruefen(ab.Systemordner, jahr->Text());
    // A day count beyond the calendar year would name dates of the next year, whose page
    // names repeat those of January: such a file counts as damaged.
    if (!kopf || kopf.Tage < 1 || kopf.Tage > TageImJahr(jahr->Zahl()))
        return {Laufgrund::Datendatei, 0, DatendateiMeldung(jahr->Text())};
    Vorbedingungsergebnis r;
    r.Tage = kopf.Tage;
    return r;
}

namespace {

// Writes the edition of a year whose preconditions passed (`tage` from VorbedingungenPruefen).
Erstellungsergebnis JahrgangSchreiben(const Arbeitsbereich& ab, const Einstellung& stil,
                                      std::string_view jahr, int tage,
                                      const Laufbegleitung& begleitung, bool modern) {
    const auto& fortschritt = begleitung.Fortschritt;
    const auto& ohneText = begleitung.TagOhneText;
    const std::string jahrText(jahr);
    std::string daten;
    if (!DateiLesen(ab.Systemordner / DatendateiName(jahr), daten))
        return DatendateiAbbruch(jahr);

    Erstellungsergebnis r;
    Dateibilanz bilanz;
    const fs::path jg = ab.Datenordner / jahrText;
    r.Jahrgangsordner = jg;
    std::error_code ec;
    fs::create_directories(jg, ec);
    // Each folder written into is read once; first the half-written files of an earlier run
    // that was killed go.
    Ordnerstand jgStand = Ordnerstand::Lesen(jg);
    Ordnerstand datenStand = Ordnerstand::Lesen(ab.Datenordner);
    VerwaisteZwischendateienEntfernen(jgStand);
    VerwaisteZwischendateienEntfernen(datenStand);
    VerwaisteZwischendateienEntfernen(ab.Systemordner);

    const Seitenfragmente f = SeitenfragmenteErmitteln(stil, ab.Pfadangabe, jahr);
    RtfDokument rtf;
    Seitenpuffer puffer;
    // What the pages refer to comes first, what they no longer refer to goes last.
    BilderKopieren(ab, stil, jgStand, bilanz);
    const std::optional<std::string> skript = FramesetSkriptErstellen(stil);
    if (skript)
        bilanz.Schreiben(jgStand, "framesetnachladen.js", *skript);
    std::optional<ModernerJahrgang> jahrgang;
    if (modern)
        jahrgang = ModernerJahrgang{JahrAusText(jahr), {}};
    for (int n = 1; n <= tage; ++n) {
        if (fortschritt)
            fortschritt(n, kFortschrittMaximum);
        if (!LosungErmittelnAusPuffer(daten, n, jahrText, rtf)) {
            Erstellungsergebnis fehler = DatendateiAbbruch(jahr);
            fehler.Jahrgangsordner = jg;
            fehler.TageOhneText = std::move(r.TageOhneText);
            fehler.TageUnteilbar = std::move(r.TageUnteilbar);
            BilanzUebernehmen(fehler, bilanz);
            return fehler;
        }
        const Tagesangaben a = TagesangabenErmitteln(jahr, tage, n);
        switch (HtmlDateiZumTagErstellen(rtf, f, a, jgStand, puffer, bilanz,
                                         jahrgang ? &*jahrgang : nullptr)) {
        case Tagestextfehler::KeinText:
            r.TageOhneText.push_back(n);
            if (ohneText)
                ohneText(n);
            break;
        case Tagestextfehler::UmbruchFehlt:
            r.TageUnteilbar.push_back(n);
            break;
        case Tagestextfehler::Keiner:
            break;
        }
    }

    bilanz.Schreiben(datenStand, kHeuteSeite, HeuteSeiteErstellen(ab.Pfadangabe));
    bilanz.Schreiben(jgStand, "kalender.html",
                     KalenderSeiteErstellen(f, jahr, tage, ab.Pfadangabe));
    if (!skript)
        bilanz.Entfernen(jgStand, "framesetnachladen.js");
    bilanz.Entfernen(jgStand, "framesetnachladenx.js");
    AlteBilderEntfernen(stil, jgStand, bilanz);
    if (jahrgang) {
        const Namensergebnis namen = NamenZurDatendatei(ab.Systemordner, jahrgang->Jahr, daten);
        if (namen)
            SonntagsnamenZuordnen(*jahrgang, namen.Liste.Namen);
        else if (namen.Fehler != Namensfehler::Fehlt)
            r.Hinweise.push_back(namen.Beschreibung);
        r.WeitereAusgaben.push_back(ModerneAusgabeSchreiben(ab, stil, *jahrgang, bilanz));
    }

    BilanzUebernehmen(r, bilanz);
    if (bilanz.Fehler > 0) {
        r.Fehler = Laufgrund::Unvollstaendig;
        r.Beschreibung = UnvollstaendigMeldung(bilanz);
    }
    return r;
}

} // namespace

Erstellungsergebnis TagesfunkeErstellen(const Erstellungsauftrag& auftrag,
                                        const Laufbegleitung& begleitung) {
    const Vorbedingungsergebnis v =
        VorbedingungenPruefen(auftrag.Bereich, auftrag.Stil, auftrag.Jahrgang);
    if (!v)
        return {v.Fehler, 0, v.Beschreibung};
    if (begleitung.Begonnen)
        begleitung.Begonnen(v.Tage);
    return JahrgangSchreiben(auftrag.Bereich, auftrag.Stil, auftrag.Jahrgang->Text(), v.Tage,
                             begleitung, auftrag.Ausgaben.Enthaelt(Ausgabe::Modern));
}

} // namespace tf

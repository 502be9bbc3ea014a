#pragma once
// The generation run: preconditions, the run's preset, and writing one year's edition.
// The window adds the question, the lock and the progress bar; the command line runs it
// without questions. Both get the same files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/datendatei.h"
#include "core/style/einstellung.h"
#include "core/style/vorgaben.h"
#include "core/workspace/arbeitsbereich.h"

namespace tf {

// Texts of the run's message boxes.
inline constexpr std::string_view kErstellenTitel = "Tagesfunke erstellen";
inline constexpr std::string_view kErstelltTitel = "Tagesfunke";
inline constexpr std::string_view kErstelltMeldung = "Die Tagesfunke wurden erstellt!";
inline constexpr std::string_view kErstellenFrage =
    "Eventuell schon vorhandene Daten für das markierte Jahr werden überschrieben!\r\n\r\n"
    "Sollen die Tagesfunke für das Jahr jetzt neu erstellt werden?";
inline constexpr std::string_view kFramesetFehlt =
    "Sie haben die Funktion 'Mein Frameset ggf. nachladen' aktiviert, aber keinen Dateinamen "
    "eingegeben!";
inline constexpr std::string_view kStartseiteFehlt =
    "Sie haben die Funktion 'Hyperlink zu meiner Startseite einrichten' aktiviert, aber keinen "
    "Dateinamen eingegeben!";
inline constexpr std::string_view kJahrFehlt =
    "Sie müssen in der Liste erst das Jahr auswählen, für das die Tagesfunke erstellt werden "
    "sollen!";

// Maximum of the progress display, whatever the day count.
inline constexpr int kFortschrittMaximum = 366;

// DatendateiBeschaedigtMeldung and that the run could not be done.
std::string DatendateiMeldung(std::string_view jahr);

// The field the window puts the focus into after a refused precondition.
enum class Eingabefeld { Keins, Frameset, Startseite, Jahresliste };

struct Vorbedingungsergebnis {
    bool Erfuellt = true;
    std::string Meldung;                    // when refused
    Eingabefeld Fokus = Eingabefeld::Keins; // when refused
    int Einstellungsgruppe = 0;             // settings group to show (3 "Hyperlinks"), 0 none
    int Tage = 0;                           // day count of the data file when fulfilled

    explicit operator bool() const { return Erfuellt; }
};

// Frameset field, start-page field, year selected, data file header and day count.
// `jahr` empty = no year selected.
Vorbedingungsergebnis VorbedingungenPruefen(const Arbeitsbereich& ab, const Einstellung& stil,
                                            std::string_view jahr);

enum class Erstellungsstatus {
    Erstellt,       // every file written
    Unvollstaendig, // the run went through, but files could not be written or removed
    Abgelehnt,      // a precondition failed; nothing written
    Datendatei,     // the data file failed (header, or a day while writing)
};

struct Erstellungsergebnis {
    Erstellungsstatus Status = Erstellungsstatus::Erstellt;
    std::string Titel;   // title of the message box
    std::string Meldung; // German, lines separated by CR LF
    Eingabefeld Fokus = Eingabefeld::Keins;
    int Einstellungsgruppe = 0;
    std::vector<int> TageOhneText;  // days reported as "kein Losungstext vorhanden!"
    std::vector<int> TageUnteilbar; // days whose text lacks a line break (skipped silently)
    int FehlgeschlageneDateien = 0;
    std::filesystem::path ErsteFehlerhafteDatei;
    std::filesystem::path Jahrgangsordner;
    std::filesystem::path ModernOrdner; // the modern edition's folder when it was written
    bool VorgabeVermerkt = false;       // the run was recorded as a preset

    explicit operator bool() const { return Status == Erstellungsstatus::Erstellt; }
};

// Progress: the day number n of kFortschrittMaximum.
using Fortschritt = std::function<void(int wert, int maximum)>;

// A day without text (day number), reported right after that day and before the next one is
// read, so the window can show its box while the run waits.
using TagOhneTextMeldung = std::function<void(int tag)>;

struct Erstellungsauftrag {
    Arbeitsbereich Bereich;
    Einstellung Stil;
    std::string Jahr; // empty = no year selected
    // When both are given, the run is recorded as a preset in `Stand` (the caller's current
    // style should equal Stil). Without them no preset is recorded.
    EinstellungsStand* Stand = nullptr;
    std::optional<Zeitpunkt> Zeit;
    bool Modern = false; // also write the modern edition into Datenordner/modern/YEAR
};

// Writes the edition of a year whose preconditions passed (`tage` from VorbedingungenPruefen):
// the day pages and print pages, the images, "heute.html", the calendar and the frameset
// script; with `modern` then the modern edition. Never throws for file failures: they are
// counted in the result.
Erstellungsergebnis JahrgangSchreiben(const Arbeitsbereich& ab, const Einstellung& stil,
                                      std::string_view jahr, int tage,
                                      const Fortschritt& fortschritt = {}, bool modern = false,
                                      const TagOhneTextMeldung& ohneText = {});

// The whole run without questions: preconditions, the run's preset, the edition.
Erstellungsergebnis TagesfunkeErstellen(const Erstellungsauftrag& auftrag,
                                        const Fortschritt& fortschritt = {});

} // namespace tf

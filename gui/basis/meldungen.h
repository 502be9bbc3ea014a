#pragma once
// Every message box and question of the window goes through one interface, so that tests can
// answer it and read what was shown.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tf::gui {

enum class Symbol { Information, Frage, Kritisch, Keins };
// JaNein: "Ja" and "Nein" (closing the box is "Nein"); VertrauenAbbrechen: a server's
// fingerprint to trust; SpaeterVeroeffentlichen: a report that offers to publish (closing the
// box is "Später");
// SpeichernVerwerfenAbbrechen: unsaved edits (closing the box is "Abbrechen");
// AbbrechenUebernehmen: a changed key of a server, "Abbrechen" the default and what closing
// the box means, "Neuen Schlüssel übernehmen …" leads to the input of its fingerprint;
// HerunterladenAbbrechen: the publisher's terms before a download (closing the box is
// "Abbrechen"); SpaeterHerunterladen: a note that offers to download the next year (closing the
// box is "Später").
enum class Knoepfe {
    OK,
    JaNeinAbbrechen,
    JaNein,
    VertrauenAbbrechen,
    SpaeterVeroeffentlichen,
    SpeichernVerwerfenAbbrechen,
    AbbrechenUebernehmen,
    HerunterladenAbbrechen,
    SpaeterHerunterladen,
};
enum class Antwort {
    OK,
    Ja,
    Nein,
    Abbrechen,
    Vertrauen,
    Veroeffentlichen,
    Spaeter,
    Speichern,
    Verwerfen,
    Uebernehmen,
    Herunterladen,
};

struct Meldung {
    QString Titel;
    QString Text; // lines separated by CR LF, as the messages are worded
    Symbol Art = Symbol::Information;
    Knoepfe Tasten = Knoepfe::OK;
    bool ImmerOben = false; // shown above all windows
    // The default button (Enter) when not the first of its kind, e.g. "Nein" for a question
    // whose "Ja" loses something.
    std::optional<Antwort> Vorgabe = std::nullopt;
    // For Waehlen: the choices under the text, the first marked.
    QStringList Wahl = {};
    // An address shown under the text as a link the desktop opens (e.g. terms to accept).
    QString Verweis = {};

    bool operator==(const Meldung&) const = default;
};

// Title of a box without a title of its own.
inline const QString kAnwendungstitel = QStringLiteral("EditorTagesfunke");

class Meldungen {
  public:
    virtual ~Meldungen() = default;
    // Shows the box modally over `eltern` (may be null) and returns the button pressed;
    // closing a question with the window's close button counts as "Abbrechen".
    virtual Antwort Zeigen(QWidget* eltern, const Meldung& meldung) = 0;
    // Shows a report over `eltern` without blocking it (the window stays usable and can be
    // closed while the report is open) and returns at once.
    virtual void Hinweisen(QWidget* eltern, const Meldung& meldung) = 0;
    // Shows the box like Zeigen with the choices of `meldung.Wahl` (a list when there are
    // two or more) and returns the button pressed and the index of the choice marked then.
    struct Wahlantwort {
        Antwort Knopf;
        int Gewaehlt = 0;
    };
    virtual Wahlantwort Waehlen(QWidget* eltern, const Meldung& meldung) = 0;
    // A line the user types or pastes (e.g. a fingerprint) under the text of `meldung`, with
    // the buttons "Übernehmen" and "Abbrechen"; nullopt when cancelled.
    virtual std::optional<QString> Eingeben(QWidget* eltern, const Meldung& meldung) = 0;
};

// Real message boxes with German button captions.
class Meldungsfenster : public Meldungen {
  public:
    Antwort Zeigen(QWidget* eltern, const Meldung& meldung) override;
    void Hinweisen(QWidget* eltern, const Meldung& meldung) override;
    Wahlantwort Waehlen(QWidget* eltern, const Meldung& meldung) override;
    std::optional<QString> Eingeben(QWidget* eltern, const Meldung& meldung) override;
};

} // namespace tf::gui

#pragma once
// Page 5, "Veröffentlichen": the publishing profiles (the profile file of both programs) with
// their fields and the password for the keyring, "Verbindung testen", the choice of what to
// publish (the written years of the one model, heute.html, the modern edition), "Vorschau"
// (the engine's dry run), the publish run with its progress and "Abbrechen", its summary and
// the published site. The choice and the chosen profile live in the one model: the page shows
// them and reports its user's changes there, and every run is ordered from the model. The
// engine does every step; the controller runs it on the worker.
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/publish/geheimnis.h"
#include "core/publish/profil.h"
#include "core/publish/veroeffentlichung.h"
#include "gui/basis/meldungen.h"
#include "gui/basis/oeffner.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tf::gui {

class Fenstermodell;
class Veroeffentlichungssteuerung;

// The key file dialog of "…" (its own, German): it starts in ~/.ssh, or in the nearest folder
// above it that exists. The caller owns it.
QFileDialog* SchluesselDateidialog(QWidget* eltern);

// The profile the fields describe, or the first problem with the field to fix.
struct Feldpruefung {
    std::optional<publish::Profil> Profil;
    QString Fehler;
    QWidget* Feld = nullptr;
};

class VeroeffentlichungsSeite : public QWidget {
    Q_OBJECT
  public:
    VeroeffentlichungsSeite(Fenstermodell& modell, Meldungen& meldungen, QWidget* eltern = nullptr);

    // The controller that runs the test, the dry run and the publish run.
    void Anbinden(Veroeffentlichungssteuerung& steuerung);
    // Replaces the desktop call of "Website öffnen" (tests).
    void OeffnerSetzen(UrlOeffner oeffner) { oeffner_ = std::move(oeffner); }
    // The key file dialog; tests put their own choice here. Returns the path or empty.
    std::function<QString(QWidget* eltern)> Schluesselwahl;
    // The question for a profile's new name (`alt` filled in); tests put their own answer
    // here. nullopt: cancelled.
    std::function<std::optional<QString>(QWidget* eltern, const QString& alt)> Namenswahl;
    // The keyring of "Speichern", "Umbenennen …" and "Löschen"; tests put a stand-in here.
    publish::Schluesselbundzugang Schluesselbund;
    // Today, for the years the publisher's terms allow (tests put their own date here).
    std::function<std::chrono::system_clock::time_point()> Uhr = std::chrono::system_clock::now;

    // Reads the profile file again and shows the profile shown before (else the first).
    void ProfileLaden();
    // After a generation run: publishes only `jahr` (with heute.html and its modern edition)
    // with each of `profile` in turn, each shown while it runs; the page's choice of years and
    // parts is neither read nor changed. A cancel stops the series; a failure goes on with
    // the next.
    void JetztVeroeffentlichen(const QStringList& profile, int jahr);
    // A close request waits for the run: says so and asks the run to stop.
    void SchliessenAnkuendigen();
    // A close request with unsaved edits of a profile: asks to save them; false keeps the
    // window open.
    bool SchliessenErlaubt();

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    void Bauen();
    void Verbinden();
    // The profile in the fields (password field cleared).
    void ProfilZeigen(const publish::Profil& p);
    // Marks the saved profile `name` in the list (none for an empty or unknown name) without
    // a question; `zeigen` puts it into the fields, else the fields keep what they hold.
    void ProfilMarkieren(const std::string& name, bool zeigen);
    // A profile the user picked in the list.
    void ProfilGewaehlt(const QModelIndex& index);
    QStringList Feldtexte() const;
    // Whether the fields differ from the saved profile they show (a new profile: anything typed).
    bool Ungespeichert() const;
    // Before the fields show something else: unsaved edits are offered to be saved
    // (Speichern / Verwerfen / Abbrechen). False: stay with the edits.
    bool AenderungenKlaeren();
    // Empty fields for a new profile, without a question.
    void LeerZeigen();
    Feldpruefung FelderPruefen() const;
    // The fields' profile, or nullopt after a box naming the problem.
    std::optional<publish::Profil> GeprueftesProfil();
    // The question about unsaved edits (Speichern / Verwerfen / Abbrechen) and its answer.
    Antwort AenderungenErfragen();
    // The saved profile a test or run uses, the one the model has chosen. Unsaved edits are
    // asked about as before a switch: Speichern saves them (without `passwort`) and runs on
    // them, Verwerfen shows the saved profile again and runs on it (`passwort` dropped),
    // Abbrechen runs nothing. nullopt: nothing runs.
    std::optional<publish::Profil> Laufprofil(std::optional<std::string>& passwort);
    std::optional<std::string> Passwort() const;
    void ProtokollGeaendert();
    void Neu();
    // "Speichern": the fields' profile and a typed password into the keyring.
    void Speichern();
    // Saves the fields' profile, with the typed password into the keyring or without it;
    // false when it was not saved.
    bool ProfilSichern(bool mitPasswort);
    void Loeschen();
    // Runs `frage` (keyring calls) on a thread of its own; meanwhile the page's controls are
    // off and it says that it waits, while the window stays responsive (a locked keyring may
    // wait for the user, a hung service for its time-out).
    template <class R> R AmSchluesselbund(const std::function<R()>& frage);
    // "Umbenennen …": the marked profile gets a new name, its record and keyring entry too.
    void Umbenennen();
    void Testen();
    // "Vorschau" and "Veröffentlichen": the chosen profile with the model's choice.
    void Starten(bool probelauf);
    // Hands the run to the controller; false when it did not start (a box said why). A run
    // that retires the old years (`ausmustern`) needs no chosen year.
    bool Ausfuehren(const publish::Profil& p, publish::Auswahl umfang,
                    std::optional<std::string> passwort, bool probelauf, bool ausmustern = false);
    // The years of the shown profile online before those the publisher's terms allow: the
    // sentence in the report and "Alte Jahrgänge entfernen" while there are such years.
    void AlteJahrgaengeZeigen(const publish::Profil& p, bool satz);
    // "Alte Jahrgänge entfernen": after a question naming them, a run that removes them.
    void AlteEntfernen();
    // The next profile of the series of JetztVeroeffentlichen.
    void NaechstesDerReihe();
    void SchluesselWaehlen();
    void WebsiteOeffnen();
    // The written years of the model into the list (rebuilt only when they changed).
    void JahreAktualisieren();
    // The model's choice into the list and the boxes; changes only what differs and reports
    // nothing back.
    void WahlZeigen();
    // Enables "heute.html" and "Moderne Ausgabe" where there is something to publish.
    void UmfangAbgleichen();
    // While work runs only "Abbrechen" (and reading) is possible.
    void Sperren(bool gesperrt);
    void Fortschritt(const publish::Fortschrittsstand& f);
    void Getestet(const publish::Profiltest& t);
    void Veroeffentlicht(const publish::Veroeffentlichung& v, bool probelauf);
    void Melden(const QString& titel, const QString& text, Symbol art);

    Fenstermodell& modell_;
    Meldungen& meldungen_;
    Veroeffentlichungssteuerung* steuerung_ = nullptr;
    UrlOeffner oeffner_ = MitDesktopOeffnen;
    bool laufend_ = false;                      // a publish run (not a test) is on the worker
    std::optional<publish::Profil> laufprofil_; // the profile of the running work
    QString website_;                           // the published heute.html of the last run
    QStringList hinweise_;                      // the running work's notes
    QStringList reihe_;        // the profiles a series of publish runs has still to go
    int reihenjahr_ = 0;       // the year the series publishes
    QStringList reihenbericht_; // the summaries of the series so far, each under its profile
    std::string gemeldeterLadefehler_; // a broken profile file is told once, not at every visit
    bool markierend_ = false;          // the list's mark is set by the page, not by the user

    QListView* listeProfile_;
    QLineEdit* textName_;
    QComboBox* komboProtokoll_;
    std::vector<QLineEdit*> felder_; // in the order of the field table
    QToolButton* befSchluessel_;
    QLineEdit* textPasswort_;
    QLabel* labelWarnung_;
    QPushButton* befNeu_;
    QPushButton* befSpeichern_;
    QPushButton* befLoeschen_;
    QPushButton* befUmbenennen_;
    QPushButton* befTesten_;
    QScrollArea* bereichTest_;
    QLabel* labelTest_;
    QListWidget* listeJahre_;
    QCheckBox* checkHeute_;
    QCheckBox* checkModern_;
    QCheckBox* checkNurAenderungen_;
    QCheckBox* checkVeraltete_;
    QPushButton* befVorschau_;
    QPushButton* befVeroeffentlichen_;
    QPushButton* befAbbrechen_;
    QPushButton* befAlteEntfernen_;
    std::vector<int> alteJahre_; // the shown profile's years outside the terms
    QProgressBar* progress_;
    QLabel* labelDatei_;
    QPlainTextEdit* textBericht_;
    QPushButton* befWebsite_;
};

} // namespace tf::gui

/*
 * Carries out every change to the window's model. Each setter updates the style state, the year
 * list, the editions, the profile or the publish choice and then emits Geaendert with the kind of
 * change. Edition switches other than the classic one are read from and written straight to a
 * QSettings store, which is opened anew from einstellungsdatei_ for each access. Umfang and
 * UmfangNur derive what to publish from the written years, the user's choice and whether
 * heute.html exists.
 */
#include "gui/modell/fenstermodell.h"

#include <QSettings>
#include <algorithm>
#include <memory>
#include <system_error>

#include "core/data/datendatei.h"

namespace tf::gui {

namespace {

const QString kEintragsname = QStringLiteral("Editor für Tagesfunke");

// An empty file name selects the platform's per-user store, with organisation and application both
// kEintragsname. Otherwise the store is an INI file at that path.
std::unique_ptr<QSettings> Speicher(const QString& datei) {
    if (datei.isEmpty())
        return std::make_unique<QSettings>(kEintragsname, kEintragsname);
    return std::make_unique<QSettings>(datei, QSettings::IniFormat);
}

} // namespace

Fenstermodell::Fenstermodell(Arbeitsbereich bereich, QString einstellungsdatei, QObject* parent)
    : QObject(parent), bereich_(std::move(bereich)),
      einstellungsdatei_(std::move(einstellungsdatei)),
      profile_(publish::ProfilorteErmitteln()) {
    // The classic edition is always in the set and is never stored. Each other edition starts off
    // unless the store holds true for its key.
    for (const Ausgabe a : kAusgaben)
        if (a != Ausgabe::Klassisch)
            ausgaben_.Setzen(a, Speicher(einstellungsdatei_)->value(Ausgabeschluessel(a), false).toBool());
}

void Fenstermodell::StandSetzen(EinstellungsStand stand) {
    stand_ = std::move(stand);
    emit Geaendert(Aenderung::Stil);
}

void Fenstermodell::FolgenAnwenden(std::int16_t Einstellung::*feld, std::int16_t wert) {
    // This is a single pass, and each rule is matched against the field the user set. A value
    // written by one rule therefore never triggers further rules.
    for (const Folgeregel& regel : kFolgeregeln)
        if (regel.Feld == feld && regel.Wert == wert)
            stand_.Aktuell().*regel.Folge = regel.Folgewert;
}

void Fenstermodell::FeldSetzen(std::int16_t Einstellung::*feld, std::int16_t wert,
                               bool vorschau) {
    stand_.Aktuell().*feld = wert;
    FolgenAnwenden(feld, wert);
    // After any user edit the preset selection is cleared, including when the follow rules changed
    // other fields.
    stand_.AuswahlAufheben();
    emit Geaendert(vorschau ? Aenderung::Feld : Aenderung::FeldOhneVorschau);
}

void Fenstermodell::TextSetzen(std::string Einstellung::*feld, std::string wert, bool vorschau) {
    stand_.Aktuell().*feld = std::move(wert);
    stand_.AuswahlAufheben();
    emit Geaendert(vorschau ? Aenderung::Feld : Aenderung::FeldOhneVorschau);
}

bool Fenstermodell::VorgabeWaehlen(int position) {
    // A failed pick still reports Liste, so a list that already shows the pick can follow the
    // unchanged selection again.
    if (!stand_.AuswahlSetzen(position)) {
        emit Geaendert(Aenderung::Liste);
        return false;
    }
    emit Geaendert(Aenderung::Stil);
    return true;
}

void Fenstermodell::StandardZuruecksetzen() {
    stand_.StandardZuruecksetzen();
    emit Geaendert(Aenderung::Stil);
}

void Fenstermodell::RollbalkenZuruecksetzen() {
    stand_.RollbalkenZuruecksetzen();
    emit Geaendert(Aenderung::Stil);
}

bool Fenstermodell::Speichern(const std::string& angezeigterName) {
    if (!stand_.AktuelleSpeichern(angezeigterName))
        return false;
    emit Geaendert(Aenderung::Stil);
    return true;
}

bool Fenstermodell::MarkierteLoeschen() {
    if (!stand_.MarkierteLoeschen())
        return false;
    emit Geaendert(Aenderung::Liste);
    return true;
}

void Fenstermodell::LaufVermerken(int jahr, const Zeitpunkt& zeit) {
    stand_.LaufVermerken(jahr, zeit);
    emit Geaendert(Aenderung::Liste);
}

void Fenstermodell::JahreErmitteln() {
    jahre_.Setzen(JahreslisteErmitteln(bereich_));
    emit Geaendert(Aenderung::Jahre);
    // This check runs after the Jahre report. A marked year that the discovery no longer finds is
    // unmarked, which adds a Markierung report.
    if (markiert_ && jahre_.Zeile(*markiert_) < 0)
        JahrMarkieren(std::nullopt);
}

void Fenstermodell::JahrMarkieren(const std::optional<Jahr>& jahr) {
    if (jahr == markiert_)
        return;
    markiert_ = jahr;
    emit Geaendert(Aenderung::Markierung);
}

void Fenstermodell::ProfilWaehlen(const std::string& name) {
    if (name == profil_)
        return;
    profil_ = name;
    emit Geaendert(Aenderung::Profilwahl);
}

void Fenstermodell::WahlSetzen(const Veroeffentlichungswahl& wahl) {
    if (wahl == wahl_)
        return;
    wahl_ = wahl;
    emit Geaendert(Aenderung::Wahl);
}

std::vector<Jahreseintrag> Fenstermodell::ErstellteJahre() const {
    std::vector<Jahreseintrag> erstellt;
    for (const Jahreseintrag& e : jahre_.Eintraege())
        if (e.Erstellt)
            erstellt.push_back(e);
    return erstellt;
}

bool Fenstermodell::HeuteVorhanden() const {
    std::error_code ec;
    // The error_code overload turns a failing file-system query into false instead of an
    // exception.
    return fs::is_regular_file(bereich_.Datenordner / kHeuteSeite, ec);
}

publish::Auswahl Fenstermodell::Umfang() const {
    publish::Auswahl umfang;
    bool modern = false;
    // Example: 2023 is written with its modern edition and 2024 without, and the user took 2023
    // out. Jahre is then {2024}, and the modern edition stays off even when chosen, because only
    // kept years count.
    for (const Jahreseintrag& e : ErstellteJahre()) {
        if (wahl_.Abgewaehlt.contains(e.Jahrgang.Zahl()))
            continue;
        umfang.Jahre.push_back(e.Jahrgang.Zahl());
        modern = modern || e.Ausgaben.Enthaelt(Ausgabe::Modern);
    }
    umfang.Heute = wahl_.Heute && HeuteVorhanden();
    umfang.Ausgaben.Setzen(Ausgabe::Modern, wahl_.Modern && modern);
    return umfang;
}

publish::Auswahl Fenstermodell::UmfangNur(int jahr) const {
    publish::Auswahl umfang;
    // Modern is set off first, so a jahr that is not among the written years yields no years and
    // no modern edition.
    umfang.Ausgaben.Setzen(Ausgabe::Modern, false);
    for (const Jahreseintrag& e : ErstellteJahre())
        if (e.Jahrgang.Zahl() == jahr) {
            umfang.Jahre.push_back(jahr);
            umfang.Ausgaben.Setzen(Ausgabe::Modern, e.Ausgaben.Enthaelt(Ausgabe::Modern));
        }
    umfang.Heute = HeuteVorhanden();
    return umfang;
}

void Fenstermodell::JahrAktualisieren(const Jahr& jahr) {
    jahre_.Aktualisieren(JahreseintragErmitteln(bereich_, jahr));
    emit Geaendert(Aenderung::Jahre);
}

void Fenstermodell::AusgabeSetzen(Ausgabe a, bool an) {
    // The classic edition cannot be switched off. An unchanged value neither writes the store nor
    // emits a report.
    if (a == Ausgabe::Klassisch || an == ausgaben_.Enthaelt(a))
        return;
    ausgaben_.Setzen(a, an);
    // The value is written at once, so the switch survives a restart; the constructor reads it
    // back.
    Speicher(einstellungsdatei_)->setValue(Ausgabeschluessel(a), an);
    emit Geaendert(Aenderung::Ausgaben);
}

QString Ausgabeschluessel(Ausgabe a) {
    return QStringLiteral("Ausgabe/") + QString::fromUtf8(AusgabeName(a).data(),
                                                           static_cast<int>(AusgabeName(a).size()));
}

} // namespace tf::gui

#include "gui/modell/fenstermodell.h"

#include <QSettings>
#include <algorithm>
#include <memory>

#include "core/data/datendatei.h"

namespace tf::gui {

namespace {

const QString kEintragsname = QStringLiteral("Editor für Tagesfunke");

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
    for (const Ausgabe a : kAusgaben)
        if (a != Ausgabe::Klassisch)
            ausgaben_.Setzen(a, Speicher(einstellungsdatei_)->value(Ausgabeschluessel(a), false).toBool());
}

void Fenstermodell::StandSetzen(EinstellungsStand stand) {
    stand_ = std::move(stand);
    emit Geaendert(Aenderung::Stil);
}

void Fenstermodell::FolgenAnwenden(std::int16_t Einstellung::*feld, std::int16_t wert) {
    for (const Folgeregel& regel : kFolgeregeln)
        if (regel.Feld == feld && regel.Wert == wert)
            stand_.Aktuell().*regel.Folge = regel.Folgewert;
}

void Fenstermodell::FeldSetzen(std::int16_t Einstellung::*feld, std::int16_t wert,
                               bool vorschau) {
    stand_.Aktuell().*feld = wert;
    FolgenAnwenden(feld, wert);
    stand_.AuswahlAufheben();
    emit Geaendert(vorschau ? Aenderung::Feld : Aenderung::FeldOhneVorschau);
}

void Fenstermodell::TextSetzen(std::string Einstellung::*feld, std::string wert, bool vorschau) {
    stand_.Aktuell().*feld = std::move(wert);
    stand_.AuswahlAufheben();
    emit Geaendert(vorschau ? Aenderung::Feld : Aenderung::FeldOhneVorschau);
}

bool Fenstermodell::VorgabeWaehlen(int position) {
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
}

void Fenstermodell::JahrAktualisieren(const Jahr& jahr) {
    jahre_.Aktualisieren(JahreseintragErmitteln(bereich_, jahr));
    emit Geaendert(Aenderung::Jahre);
}

void Fenstermodell::AusgabeSetzen(Ausgabe a, bool an) {
    if (a == Ausgabe::Klassisch || an == ausgaben_.Enthaelt(a))
        return;
    ausgaben_.Setzen(a, an);
    Speicher(einstellungsdatei_)->setValue(Ausgabeschluessel(a), an);
    emit Geaendert(Aenderung::Ausgaben);
}

QString Ausgabeschluessel(Ausgabe a) {
    return QStringLiteral("Ausgabe/") + QString::fromUtf8(AusgabeName(a).data(),
                                                           static_cast<int>(AusgabeName(a).size()));
}

} // namespace tf::gui

#include "gui/arbeit/veroeffentlichungssteuerung.h"

#include <chrono>
#include <memory>

#include "core/publish/bericht.h"
#include "core/publish/geheimnis.h"
#include "core/publish/stand.h"
#include "gui/arbeit/arbeitsfenster.h"
#include "gui/arbeit/sperrarbeit.h"

namespace tf::gui {

namespace pub = tf::publish;

namespace {

// How often the worker reports progress to the page.
constexpr std::chrono::milliseconds kFortschrittsabstand{50};

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

std::string KeinPasswort(const pub::Profil& p) {
    return "Für das Profil „" + p.Name +
           "“ ist kein Passwort gespeichert. Tragen Sie es im Feld „Passwort“ ein; mit "
           "„Speichern“ kommt es in den Schlüsselbund.";
}

std::string NichtVertraut(const pub::Profil& p) {
    return "Dem Server " + p.Host + " wurde nicht vertraut; es wurde nichts übertragen.";
}

} // namespace

Meldung Vertrauensfrage(const pub::Profil& p, const pub::Uebertragungsergebnis& r,
                        const pub::Gegenstellenschluessel& schluessel) {
    // An unknown SSH host is said plainly; an unverified certificate keeps the engine's reason
    // (issuer, name, date).
    const QString anlass =
        r.Fehler == pub::Uebertragungsfehler::HostUnbekannt
            ? QStringLiteral("Der Server %1 ist diesem Rechner noch nicht bekannt.")
                  .arg(Text(p.Host + (p.Port ? ":" + std::to_string(p.Port) : std::string())))
            : Text(r.Beschreibung);
    const QString art = schluessel.Art.empty() ? QString() : Text(schluessel.Art) + ", ";
    return {QStringLiteral("Unbekannter Server"),
            anlass + "\r\n\r\nFingerabdruck (" + art + "SHA-256):\r\n" +
                Text(schluessel.Fingerabdruck) +
                "\r\n\r\nVergleichen Sie ihn mit dem Fingerabdruck, den Ihr Anbieter nennt. "
                "Nur wenn beide gleich sind, wählen Sie „Vertrauen“; der Fingerabdruck wird "
                "dann gespeichert und künftig geprüft.",
            Symbol::Frage, Knoepfe::VertrauenAbbrechen};
}

Meldung GeaenderterSchluessel(const pub::Profil& p, const pub::Uebertragungsergebnis& r,
                              const pub::Gegenstellenschluessel& schluessel,
                              const std::filesystem::path& bekannteHosts) {
    return {QStringLiteral("Schlüssel des Servers geändert"),
            Text(r.Beschreibung) +
                "\r\n\r\nBekannter Fingerabdruck: " + Text(schluessel.BekannterFingerabdruck) +
                "\r\nJetzt gezeigt: " + Text(schluessel.Fingerabdruck) +
                "\r\n\r\nEin geänderter Schlüssel wird nicht angenommen: Es könnte sich jemand "
                "als Ihr Server ausgeben. Fragen Sie Ihren Anbieter, ob er den Schlüssel von " +
                Text(p.Host) +
                " gewechselt hat. Erst wenn er es bestätigt, entfernen Sie den alten Eintrag aus "
                "der Liste der bekannten Server (" +
                Text(bekannteHosts.string()) + " oder ~/.ssh/known_hosts).",
            Symbol::Kritisch, Knoepfe::OK};
}

Veroeffentlichungssteuerung::Veroeffentlichungssteuerung(Arbeitsfenster& fenster,
                                                         Sperrarbeit& arbeit, Meldungen& meldungen,
                                                         pub::Profilorte orte, QObject* parent)
    : QObject(parent), fenster_(fenster), arbeit_(arbeit), meldungen_(meldungen),
      orte_(std::move(orte)) {}

bool Veroeffentlichungssteuerung::Laeuft() const {
    return arbeit_.Laeuft();
}

void Veroeffentlichungssteuerung::Abbrechen() {
    if (arbeit_.Laeuft())
        arbeit_.Abbrechen();
}

template <class R, class Lauf>
void Veroeffentlichungssteuerung::Arbeiten(const pub::Profil& profil,
                                           std::optional<std::string> passwort,
                                           const Arbeitsmittel& mittel, R& ergebnis, Lauf lauf) {
    pub::Verbindungsangaben angaben = pub::VerbindungsangabenErstellen(profil, orte_);
    angaben.Passwort = std::move(passwort);
    if (!angaben.Passwort) {
        pub::Passwortfund f = pub::PasswortSuchen(profil, orte_.Netrc);
        angaben.Passwort = std::move(f.Passwort);
        // SFTP can log in with a key (the profile's, the agent's or a default one).
        if (!angaben.Passwort && profil.Art != pub::Protokoll::Sftp) {
            ergebnis = R(pub::Uebertragungsergebnis{pub::Uebertragungsfehler::Anmeldung, 0,
                                                    KeinPasswort(profil)});
            return;
        }
    }
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        const std::unique_ptr<pub::Gegenstelle> g = pub::GegenstelleErzeugen(angaben);
        if (!g) {
            ergebnis = R(pub::Uebertragungsergebnis{
                pub::Uebertragungsfehler::Protokoll, 0,
                "Das Protokoll „" + std::string(pub::ProtokollName(profil.Art)) +
                    "“ ist in diesem Programm nicht verfügbar."});
            break;
        }
        ergebnis = lauf(*g, angaben);
        if (!pub::VertrauenErfragbar(ergebnis.Fehler, ergebnis.Schluessel) ||
            angaben.VertrauterFingerabdruck)
            break;
        Antwort antwort = Antwort::Abbrechen;
        mittel.Warten([&] {
            antwort = meldungen_.Zeigen(fenster_.Fenster(),
                                        Vertrauensfrage(profil, ergebnis, ergebnis.Schluessel));
        });
        if (antwort != Antwort::Vertrauen) {
            ergebnis.Beschreibung = NichtVertraut(profil);
            break;
        }
        angaben.VertrauterFingerabdruck = ergebnis.Schluessel.Fingerabdruck;
    }
    angaben.Passwort.reset();
}

void Veroeffentlichungssteuerung::Vertrauensabschluss(const pub::Profil& profil,
                                                      const pub::Uebertragungsergebnis& r,
                                                      const pub::Gegenstellenschluessel& s) {
    if (r.Fehler == pub::Uebertragungsfehler::HostGeaendert)
        meldungen_.Zeigen(fenster_.Fenster(),
                          GeaenderterSchluessel(profil, r, s, orte_.BekannteHosts));
}

bool Veroeffentlichungssteuerung::Testen(const pub::Profil& profil,
                                         std::optional<std::string> passwort) {
    if (arbeit_.Laeuft())
        return false;
    auto ergebnis = std::make_shared<pub::Verbindungstest>();
    const bool gestartet = arbeit_.Starten(
        0,
        [this, ergebnis, profil, passwort](const Arbeitsmittel& mittel) {
            Arbeiten(profil, passwort, mittel, *ergebnis,
                     [](pub::Gegenstelle& g, const pub::Verbindungsangaben& a) {
                         return pub::VerbindungTesten(g, a);
                     });
            // A failure before the test's own steps (no password, trust refused) is its
            // sentence as it stands.
            if (ergebnis->Satz.empty() ||
                ergebnis->Fehler == pub::Uebertragungsfehler::HostUnbekannt ||
                ergebnis->Fehler == pub::Uebertragungsfehler::Zertifikat)
                ergebnis->Satz = ergebnis->Beschreibung;
        },
        [this, ergebnis, profil] {
            Vertrauensabschluss(profil, *ergebnis, ergebnis->Schluessel);
            emit Getestet(*ergebnis);
            emit Beendet();
        });
    if (gestartet)
        emit Gestartet();
    return gestartet;
}

bool Veroeffentlichungssteuerung::Veroeffentlichen(Veroeffentlichungsauftrag auftrag) {
    if (arbeit_.Laeuft())
        return false;
    auto ergebnis = std::make_shared<pub::Abgleichergebnis>();
    const bool probelauf = auftrag.Probelauf;
    pub::Profil profil = auftrag.Profil;
    const bool gestartet = arbeit_.Starten(
        0,
        [this, ergebnis, auftrag = std::move(auftrag)](const Arbeitsmittel& mittel) {
            pub::Abgleichauftrag a;
            a.Datenordner = auftrag.Datenordner;
            a.Umfang = auftrag.Umfang;
            a.Loeschen = auftrag.Loeschen;
            a.Probelauf = auftrag.Probelauf;
            a.AllesHochladen = auftrag.AllesHochladen;
            a.Standdatei = pub::Standdatei(orte_, auftrag.Profil.Name);
            a.Abbrechen = mittel.Abbruch;
            auto zuletzt = std::chrono::steady_clock::time_point{};
            a.Fortschritt = [this, &mittel, &zuletzt](const pub::Fortschrittsstand& f) {
                const auto jetzt = std::chrono::steady_clock::now();
                if (f.DateienFertig < f.DateienGesamt && jetzt - zuletzt < kFortschrittsabstand)
                    return;
                zuletzt = jetzt;
                mittel.Senden([this, f] { emit Fortschritt(f); });
            };
            Arbeiten(auftrag.Profil, auftrag.Passwort, mittel, *ergebnis,
                     [&a](pub::Gegenstelle& g, const pub::Verbindungsangaben& angaben) {
                         a.Ziel = pub::Zielkennung(angaben);
                         return pub::Abgleichen(g, a);
                     });
        },
        [this, ergebnis, probelauf, profil = std::move(profil)] {
            Vertrauensabschluss(profil, *ergebnis, ergebnis->Schluessel);
            emit Veroeffentlicht(*ergebnis, probelauf);
            emit Beendet();
        });
    if (gestartet)
        emit Gestartet();
    return gestartet;
}

} // namespace tf::gui

// Screenshots of the editor window for looking at the layout: page 1 with each of the five
// settings groups, then pages 2 to 5 (page 5 with a profile filled in, not saved), page 5 with
// a long line under the form, and the boxes of a changed server key (the box and the input of
// the new fingerprint), as PNG files. Run under an X server (e.g. xvfb-run) so the preview is
// drawn:
//   fensterbilder --program-dir DIR --data-dir DIR --out DIR
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

#include "core/workspace/arbeitsbereich.h"
#include "gui/app/anwendung.h"
#include "gui/app/bibeltext.h"
#include "gui/arbeit/veroeffentlichungssteuerung.h"
#include "gui/basis/meldungen.h"
#include "gui/widgets/registerleiste.h"

namespace {

// Lets events run for `ms` milliseconds (the preview draws in another process).
void Warten(int ms) {
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

// The whole window, and its lower part (settings and presets) enlarged twice for details.
bool Speichern(const QWidget& fenster, const QString& datei) {
    const QPixmap bild = fenster.screen()->grabWindow(fenster.winId());
    const QPixmap unten = bild.copy(0, 340, bild.width(), bild.height() - 340);
    QString lupe = datei;
    lupe.replace(".png", "_unten.png");
    return bild.save(datei) && unten.scaled(unten.size() * 2).save(lupe);
}

// Fills the publishing page's fields as a user would for a profile (nothing is saved).
void ProfilAusfuellen(const QWidget& fenster) {
    const std::pair<const char*, const char*> felder[] = {
        {"TextName", "Gemeinde"},
        {"TextHost", "web.example.org"},
        {"TextBenutzer", "gemeinde"},
        {"TextOrdner", "/var/www/losung"},
        {"TextAdresse", "https://www.example.org/losung/"},
        {"TextSchluessel", "/home/anna/.ssh/id_ed25519"},
        {"TextPasswort", "geheim"},
    };
    for (const auto& [name, text] : felder)
        if (auto* feld = fenster.findChild<QLineEdit*>(name))
            feld->setText(QString::fromUtf8(text));
}

// Saves the next modal box or dialog as `datei` once it shows, then presses `taste`.
void BoxAufnehmen(const QString& datei, const QString& taste, bool& gut) {
    QTimer::singleShot(600, [datei, taste, &gut] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            gut = false;
            return;
        }
        gut &= box->grab().save(datei);
        for (QAbstractButton* k : box->findChildren<QAbstractButton*>())
            if (k->text() == taste) {
                k->click();
                return;
            }
        box->close();
    });
}

} // namespace

int main(int argc, char** argv) {
    tf::gui::AnwendungVorbereiten();
    QApplication app(argc, argv);
    tf::gui::AnwendungEinrichten();
    QString programmordner = QCoreApplication::applicationDirPath() + "/..";
    QString datenordner = QDir::tempPath() + "/tagesfunke-fensterbilder";
    QString ziel = ".";
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--program-dir")
            programmordner = args[i + 1];
        else if (args[i] == "--data-dir")
            datenordner = args[i + 1];
        else if (args[i] == "--out")
            ziel = args[i + 1];
    }
    QDir().mkpath(ziel);
    const tf::Arbeitsbereich ab =
        tf::ArbeitsbereichEinrichten(programmordner.toStdString(), datenordner.toStdString());
    tf::gui::Meldungsfenster meldungen;
    tf::gui::Bibeltext fenster(ab, tf::gui::Fensteranschluesse{meldungen});
    fenster.Starten();
    fenster.show();
    Warten(2500);

    bool gut = true;
    for (int gruppe = 1; gruppe <= 5; ++gruppe) {
        fenster.findChild<tf::gui::Registerleiste*>("TabStrip3")->Tabs()->setCurrentIndex(gruppe - 1);
        Warten(300);
        gut &= Speichern(fenster, QStringLiteral("%1/seite1_gruppe%2.png").arg(ziel).arg(gruppe));
    }
    for (int seite = 2; seite <= 5; ++seite) {
        fenster.findChild<tf::gui::Registerleiste*>("TabStrip1")->Tabs()->setCurrentIndex(seite - 1);
        Warten(800);
        if (seite == 5) {
            ProfilAusfuellen(fenster);
            Warten(200);
        }
        gut &= Speichern(fenster, QStringLiteral("%1/seite%2.png").arg(ziel).arg(seite));
    }
    // The line under the form with a sentence longer than three lines.
    if (auto* zeile = fenster.findChild<QLabel*>("LabelTest")) {
        zeile->setText(QString::fromUtf8(
            "Der Schlüssel des Servers web.example.org hat sich geändert! Bekannt ist der "
            "Fingerabdruck SHA256:q0bXzD7cVdHf1b2Yy6Q1m2k3N4p5R6s7T8u9V0wXyZa, jetzt zeigt der "
            "Server SHA256:Zm9vYmFyYmF6cXV4cXV1eGNvcmdlZ3JhdWx0Z2FycGx5 (ssh-ed25519). Das kann "
            "ein Angriff sein; die Verbindung wird abgelehnt."));
        Warten(200);
        gut &= Speichern(fenster, QStringLiteral("%1/seite5_langezeile.png").arg(ziel));
    }
    // The boxes of a changed server key.
    tf::publish::Vertrauensfrage frage;
    frage.Host = "web.example.org";
    frage.Art = "ssh-ed25519";
    frage.Bekannt = "SHA256:q0bXzD7cVdHf1b2Yy6Q1m2k3N4p5R6s7T8u9V0wXyZa";
    frage.Fingerabdruck = "SHA256:Zm9vYmFyYmF6cXV4cXV1eGNvcmdlZ3JhdWx0Z2FycGx5";
    BoxAufnehmen(QStringLiteral("%1/schluessel_geaendert.png").arg(ziel),
                 QString::fromUtf8("Neuen Schlüssel übernehmen …"), gut);
    meldungen.Zeigen(&fenster, tf::gui::GeaenderterSchluessel(frage));
    BoxAufnehmen(QStringLiteral("%1/schluessel_eingeben.png").arg(ziel), "Abbrechen", gut);
    meldungen.Eingeben(&fenster, tf::gui::FingerabdruckEingabe(frage));
    BoxAufnehmen(QStringLiteral("%1/schluessel_falsch.png").arg(ziel), "OK", gut);
    meldungen.Zeigen(&fenster, tf::gui::FalscherFingerabdruck(frage));

    std::fprintf(stderr, "%s\n", gut ? "Bilder gespeichert." : "Nicht alle Bilder gespeichert.");
    return gut ? 0 : 1;
}

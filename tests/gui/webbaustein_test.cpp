// The widget script losung.js on a page of our own, served over HTTP as on a real site, and
// the modern edition's heute.html, both run in the embedded browser engine.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QtTest>

#include <string_view>

#include "core/base/datum.h"
#include "core/generator/modern/ausgabe.h"
#include "core/generator/modern/datendateien.h"
#include "core/generator/tagesangaben.h"
#include "hilfen/webskript.h"

namespace {

// Serves the files below one folder to GET and HEAD requests on 127.0.0.1.
class DateiServer {
  public:
    // Each pending socket is freed once it disconnects, and its readyRead calls Antworten; the
    // socket is the context of that connection, so the lambda goes away with it.
    explicit DateiServer(QString wurzel) : wurzel_(std::move(wurzel)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting clients, so the loop takes
            // them all.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Antworten(s); });
            }
        });
    }
    // Port 0 lets the system choose a free port, and Adresse reads it afterwards, so Starten must
    // succeed before any address is built.
    bool Starten() { return server_.listen(QHostAddress::LocalHost, 0); }
    QString Adresse(const QString& pfad) const {
        return QString("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(pfad);
    }

  private:
    void Antworten(QTcpSocket* s) {
        // operator[] creates an empty buffer on the first read from a socket, so the bytes of a
        // request can arrive over several readyRead calls.
        QByteArray& anfrage = puffer_[s];
        anfrage += s->readAll();
        // The answer waits for the empty line that ends the headers; any request body is ignored.
        if (!anfrage.contains("\r\n\r\n"))
            return;
        // The request line "GET /modern/2026/heute.html?datum=2026-04-17 HTTP/1.1" splits into
        // method, target and protocol; value() gives an empty array when a part is missing.
        const QList<QByteArray> teile = anfrage.left(anfrage.indexOf("\r\n")).split(' ');
        // Only one request is answered per connection, because the socket is closed below, so its
        // buffer can be dropped now.
        puffer_.remove(s);
        const bool kopf = teile.value(0) == "HEAD";
        // The query string is cut off, so "heute.html?datum=…" serves heute.html and only the
        // page's script sees the query; the path is appended to the root folder without URL
        // decoding.
        const QString pfad = QString::fromUtf8(teile.value(1)).section('?', 0, 0);
        QFile datei(wurzel_ + pfad);
        QByteArray antwort;
        // A path with ".." is refused so that no request reaches outside the root folder; a
        // missing file also gives a 404 with an empty body.
        if (pfad.contains("..") || !datei.open(QIODevice::ReadOnly)) {
            antwort = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            const QByteArray inhalt = datei.readAll();
            // The Content-Length is the file size for HEAD as well, so a HEAD request learns
            // whether the file exists and how large it is without receiving its content.
            antwort = "HTTP/1.1 200 OK\r\nContent-Type: " + Typ(pfad) +
                      "\r\nContent-Length: " + QByteArray::number(inhalt.size()) +
                      "\r\nConnection: close\r\n\r\n";
            if (!kopf)
                antwort += inhalt;
        }
        s->write(antwort);
        // disconnectFromHost closes only after the pending answer has been written; the
        // disconnected signal then frees the socket.
        s->disconnectFromHost();
    }
    // The type is chosen by the file suffix, so the page, the script, JSON data and the stylesheet
    // each arrive with a fitting Content-Type.
    static QByteArray Typ(const QString& pfad) {
        if (pfad.endsWith(".html"))
            return "text/html; charset=utf-8";
        if (pfad.endsWith(".js"))
            return "text/javascript; charset=utf-8";
        if (pfad.endsWith(".json"))
            return "application/json";
        if (pfad.endsWith(".css"))
            return "text/css; charset=utf-8";
        return "application/octet-stream";
    }

    QString wurzel_;
    QTcpServer server_;
    // Unfinished requests, one buffer per socket, kept until their header block is complete.
    QHash<QTcpSocket*, QByteArray> puffer_;
};

// The verse texts carry markup, quotes and characters outside any code page: the widget must
// show them as text.
tf::Tagestext Text(const std::string& iso) {
    // Each day gets its ISO date in the Losung line, so a widget can be checked for the right day.
    // The Lehrtext carries a tag, an ampersand, quotes and a four-byte UTF-8 sequence, which
    // ZeigtDenGewaehltenTagAlsText expects back unchanged as plain text.
    return tf::Tagestext{"",
                         "Losung am " + iso,
                         "Psalm 23,1",
                         "Jesus spricht: ",
                         "<b>Lehrtext</b> & \"" + iso + "\" \xF0\x9F\x98\x80",
                         "Johannes 10,11"};
}

bool Schreiben(const QString& pfad, std::string_view inhalt) {
    // The result of mkpath is not checked; if the folder is missing, open fails and the function
    // returns false.
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) &&
           f.write(inhalt.data(), static_cast<qint64>(inhalt.size())) ==
               static_cast<qint64>(inhalt.size());
}

} // namespace

class WebbausteinTest : public QObject {
    Q_OBJECT

    QTemporaryDir ordner_;
    // Created in initTestCase and deleted in cleanupTestCase, so all test functions share one
    // server.
    DateiServer* server_ = nullptr;
    // Fixed once, so that the generated edition, the page and all expected dates refer to the same
    // year.
    int jahr_ = 0;

    QString Iso(int monat, int tag) const {
        return QString::fromStdString(tf::IsoDatum(tf::Datum{jahr_, monat, tag}));
    }

    static bool Laden(QWebEnginePage& seite, const QString& adresse) {
        return tf::gui::test::SeiteLaden(&seite, QUrl(adresse));
    }

    static QVariant Js(QWebEnginePage& seite, const QString& skript) {
        return tf::gui::test::SkriptErgebnis(&seite, skript);
    }

    // Text of the n-th widget element once the script has filled it (or after the timeout).
    static QString WidgetText(QWebEnginePage& seite, int n, const QString& erwartet) {
        // Polls up to 100 times, 50 ms apart, because the deferred script fills the widget after
        // the load; the last text is returned even without a match, so the failure message shows
        // it.
        const QString skript =
            QString("document.querySelectorAll('.tagesfunke-losung')[%1].textContent").arg(n);
        QString text;
        for (int i = 0; i < 100; ++i) {
            text = Js(seite, skript).toString();
            if (text.contains(erwartet))
                break;
            QTest::qWait(50);
        }
        return text;
    }

  private slots:
    void initTestCase() {
        QVERIFY(ordner_.isValid());
        jahr_ = QDate::currentDate().year();
        tf::ModernerJahrgang j;
        j.Jahr = jahr_;
        // One day of the year for each n from 1 to 365 or 366, each with its own dated text.
        const int tage = tf::TageImJahr(jahr_);
        for (int n = 1; n <= tage; ++n) {
            const tf::Tagesangaben a = tf::TagesangabenErmitteln(std::to_string(jahr_), tage, n);
            j.Tage.push_back(
                tf::ModernerTagErmitteln(a, Text(tf::IsoDatum(tf::DatumZumTag(jahr_, n)))));
        }
        // The name for 17 April contains markup, so the widget must show it as text, as
        // ZeigtDenGewaehltenTagAlsText checks.
        tf::SonntagsnamenZuordnen(j, {{tf::Datum{jahr_, 4, 17}, "<b>Karfreitag</b> & \"x\""}});
        // The files go to <temp>/modern/<year>/, which the server publishes as /modern/<year>/.
        const QString modern = ordner_.path() + "/modern/" + QString::number(jahr_) + "/";
        bool ok = true;
        tf::ModerneAusgabeErstellen(
            tf::StandardEinstellung(), j, "20260101T000000Z",
            [&](std::string_view name, std::string_view inhalt) {
                // Schreiben comes first in the expression, so every file is still written after a
                // failure, and ok keeps any failure.
                ok = Schreiben(modern + QString::fromUtf8(name.data(), qsizetype(name.size())),
                               inhalt) &&
                     ok;
            });
        QVERIFY(ok);
        // The next year's edition beside it holds 1 January only.
        QVERIFY(Schreiben(ordner_.path() + "/modern/" + QString::number(jahr_ + 1) + "/0101.html",
                          "<!DOCTYPE html><title>Neujahr</title>"));

        // A page of our own: three widgets and the edition's stylesheet.
        const QString pfad = "/modern/" + QString::number(jahr_) + "/";
        // Widgets 0 and 3 name 17 April, widget 1 has no date and shows today, and widget 2 names
        // 1999-01-01, for which there is no data, so it keeps its link; all paths point into the
        // edition's folder.
        const QString eigene =
            "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
            "<title>Gemeinde</title><link rel=\"stylesheet\" href=\"" +
            pfad +
            "stil.css\">"
            "<script src=\"" +
            pfad +
            "losung.js\" defer></script></head><body>\n"
            "<div class=\"tagesfunke-losung\" data-datum=\"" +
            Iso(4, 17) +
            "\"></div>\n"
            "<div class=\"tagesfunke-losung\"><a href=\"" +
            pfad +
            "heute.html\">Losung von "
            "heute</a></div>\n"
            "<div class=\"tagesfunke-losung\" data-datum=\"1999-01-01\"><a href=\"" +
            pfad +
            "heute.html\">Losung von heute</a></div>\n"
            "<div class=\"tagesfunke-losung\" data-datum=\"" +
            Iso(4, 17) +
            "\"></div>\n"
            "</body></html>\n";
        // The page sits under /seite/ on the same server as the edition, as it would on a real
        // site.
        QVERIFY(Schreiben(ordner_.path() + "/seite/eigene.html", eigene.toStdString()));

        // The server root is the temporary folder, so it serves both the page and the edition.
        server_ = new DateiServer(ordner_.path());
        QVERIFY(server_->Starten());
    }

    void cleanupTestCase() { delete server_; }

    void ZeigtDenGewaehltenTagAlsText() {
        QWebEnginePage seite;
        QVERIFY(Laden(seite, server_->Adresse("/seite/eigene.html")));
        const QString iso = Iso(4, 17);
        const QString text = WidgetText(seite, 0, "Losung am " + iso);
        QVERIFY2(text.contains("Losung am " + iso), qPrintable(text));
        QVERIFY2(text.contains("Jesus spricht: <b>Lehrtext</b> & \"" + iso + "\" \U0001F600"),
                 qPrintable(text));
        QVERIFY(text.contains("Psalm 23,1"));
        QVERIFY(text.contains("Johannes 10,11"));
        QVERIFY(text.contains("Brüderunität Herrnhut verwendet"));
        QCOMPARE(
            Js(seite, "document.querySelector('.tagesfunke-losung').dataset.zustand").toString(),
            QString("gezeigt"));
        // The day's name above the Losung, as text.
        QCOMPARE(Js(seite, "document.querySelector('.tagesfunke-losung .sonntagsname')"
                           ".textContent")
                     .toString(),
                 QString("<b>Karfreitag</b> & \"x\""));
        // The day's name must come directly before the element with the classes "vers losung".
        QCOMPARE(Js(seite, "document.querySelector('.tagesfunke-losung .sonntagsname')"
                           ".nextElementSibling.className")
                     .toString(),
                 QString("vers losung"));
        // Markup in the data stays text: no element came from it.
        QCOMPARE(Js(seite, "document.querySelector('.tagesfunke-losung b') === null").toBool(),
                 true);
        QCOMPARE(Js(seite, "document.querySelector('.tagesfunke-losung time').dateTime").toString(),
                 iso);
        // The date title links to that day's own page, as an absolute address on the same server.
        QCOMPARE(Js(seite, "document.querySelector('.tagesfunke-losung .datumstitel a').href")
                     .toString(),
                 server_->Adresse("/modern/" + QString::number(jahr_) + "/0417.html"));
        QCOMPARE(
            Js(seite, "document.querySelector('.tagesfunke-losung .hinweis a').href").toString(),
            QString::fromUtf8(tf::StandardAdressen.HerausgeberSeite.data()));
        // Every element of the class gets the text, styled by the edition's stylesheet.
        QVERIFY(WidgetText(seite, 3, "Losung am " + iso).contains("Losung am " + iso));
        // A computed weight of 700 (bold) shows that the edition's stylesheet, loaded over HTTP,
        // applies to the widget.
        QCOMPARE(Js(seite, "getComputedStyle(document.querySelector('.tagesfunke-losung "
                           ".verstext')).fontWeight")
                     .toString(),
                 QString("700"));
    }

    void ZeigtHeute() {
        QWebEnginePage seite;
        QVERIFY(Laden(seite, server_->Adresse("/seite/eigene.html")));
        // Today's date in ISO form, compared with the Losung line that Text writes for each day.
        const QString heute = QDate::currentDate().toString(Qt::ISODate);
        const QString text = WidgetText(seite, 1, "Losung am " + heute);
        QVERIFY2(text.contains("Losung am " + heute), qPrintable(text));
        // The fallback link inside the widget must have been replaced by the Losung.
        QVERIFY(!text.contains("Losung von heute"));
    }

    void BehaeltSeinenInhaltOhneDaten() {
        QWebEnginePage seite;
        QVERIFY(Laden(seite, server_->Adresse("/seite/eigene.html")));
        const QString element = "document.querySelectorAll('.tagesfunke-losung')[2]";
        // The state "ohne-daten" is waited for, since the script only sets it after it has failed
        // to find data for 1999.
        QTRY_COMPARE_WITH_TIMEOUT(Js(seite, element + ".dataset.zustand").toString(),
                                  QString("ohne-daten"), 10000);
        // The element's original link must be left exactly as the page wrote it.
        QCOMPARE(Js(seite, element + ".innerHTML").toString(),
                 "<a href=\"/modern/" + QString::number(jahr_) +
                     "/heute.html\">Losung von heute</a>");
    }

    void HeuteSeiteLeitetZumTagWeiter_data() {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QString>("meldung");
        const QString j = QString::number(jahr_);
        const QString naechstes = QString::number(jahr_ + 1);
        QTest::newRow("ImJahr") << j + "-04-17"
                                << "/modern/" + j + "/0417.html"
                                << "";
        // The next year's folder holds only 0101.html, so this date has a page there.
        QTest::newRow("NaechstesJahrNebenan") << naechstes + "-01-01"
                                              << "/modern/" + naechstes + "/0101.html"
                                              << "";
        // No page exists for 1 February of the next year, so the browser stays on heute.html,
        // which must show this message.
        QTest::newRow("OhneAusgabe")
            << naechstes + "-02-01"
            << "/modern/" + j + "/heute.html"
            << "Diese Ausgabe enthält keine Losung für das Jahr " + naechstes + ".";
    }

    void HeuteSeiteLeitetZumTagWeiter() {
        QFETCH(QString, datum);
        QFETCH(QString, ziel);
        QFETCH(QString, meldung);
        QWebEnginePage seite;
        QVERIFY(Laden(seite, server_->Adresse("/modern/" + QString::number(jahr_) +
                                              "/heute.html?datum=" + datum)));
        // path() leaves out the query, so a page that stays on heute.html?datum=… compares equal
        // to the heute.html target.
        QTRY_COMPARE_WITH_TIMEOUT(seite.url().path(), ziel, 10000);
        if (!meldung.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(
                Js(seite, "document.body.textContent").toString().contains(meldung), 10000);
    }
};

// The browser engine keeps caches below the home folder: give it a temporary one.
int main(int argc, char** argv) {
    QTemporaryDir heim;
    // Without a temporary home the test cannot run, so it exits with 1.
    if (!heim.isValid())
        return 1;
    // All four variables point to the same temporary folder and are set before QApplication and
    // any page exist.
    for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, heim.path().toUtf8());
    QApplication app(argc, argv);
    WebbausteinTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "webbaustein_test.moc"

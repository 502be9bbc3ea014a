// The terms page: marks shown as blanks, the link word under the pointer with its hand and
// tooltip, the target opened on release, and the shipped document's six link words.
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include "core/data/rtf.h"
#include "core/data/zeichensatz.h"
#include "core/generator/adressen.h"
#include "gui/app/nutzungsseite.h"
#include "gui/widgets/rtfansicht.h"
#include "hilfen/eigenes_heim.h"

using namespace tf;
using namespace tf::gui;

// Checks the terms page against a small RTF written to a temporary folder, or against the terms
// file from the build. The Seite fixture loads a document into a NutzungsSeite, records opened
// links in a list instead of passing them to the desktop, and sends synthetic mouse moves and
// releases to the RtfAnsicht viewport. The tests then read the page's current Linkart, the
// tooltip, the cursor shape and the recorded URLs. Pairs of '&' marks enclose the words that may
// be links. Registering Linkart as a metatype lets it be a QTest data column.
Q_DECLARE_METATYPE(tf::gui::Linkart)

namespace {

// The terms file as it lies in the build tree.
const std::filesystem::path kNutzung =
    std::filesystem::path(TF_BINARY_DIR) / "Hilfe" / "Nutzungsbedingungen.rtf";

// Converts UTF-8 address constants to UTF-32, so they can be joined with U"" literals.
std::u32string U(std::string_view utf8) {
    return Utf8ZuU32(utf8);
}

// Link words at the start, between words, with a comma and a stop inside the marks, and a
// marked word that is no link.
std::u32string Beispieltext() {
    // Every marked phrase sits between two '&'; the first starts at index 0, so index 1 is its
    // first letter.
    return U"&" + U(StandardAdressen.HerstellerHost) + U"& steht vorn. Mehr unter&" +
           U(StandardAdressen.HerausgeberHost) +
           U"&und bei der&Brüder-Unität Herrnhut,&sowie&Ein Wort&oder&Nutzungsbedingungen&an&" +
           U(StandardAdressen.HerausgeberEmail) + U"&und&" + U(StandardAdressen.HerstellerEmail) +
           U".&";
}

// Members are built in declaration order: ordner before seite, and ansicht is looked up only after
// seite exists. geoeffnet collects the URLs the page would open.
struct Seite {
    QTemporaryDir ordner;
    NutzungsSeite seite;
    RtfAnsicht* ansicht = seite.findChild<RtfAnsicht*>("RtfNutzung");
    QList<QUrl> geoeffnet;

    explicit Seite(const std::filesystem::path& dokument) { Laden(dokument); }
    // Wraps the RTF-escaped text in a minimal "{\rtf1 ...}" group; binary mode keeps the bytes
    // unchanged.
    explicit Seite(const std::u32string& text) {
        const std::filesystem::path p = ordner.filePath("nutzung.rtf").toStdString();
        std::ofstream(p, std::ios::binary) << "{\\rtf1 " + RtfText(text) + "}";
        Laden(p);
    }

    void Laden(const std::filesystem::path& dokument) {
        // The opener is replaced before the page is shown and loaded, so a release records its URL
        // rather than launching it.
        seite.OeffnerSetzen([this](const QUrl& u) { geoeffnet << u; });
        seite.show();
        seite.DokumentLaden(dokument);
    }

    // Maps a character index to its viewport point and sends a button-less move there, which makes
    // the page pick the link under the pointer.
    void Zeigen(std::size_t index) {
        const QPoint p = ansicht->PunktVon(index);
        QMouseEvent e(QEvent::MouseMove, p, ansicht->viewport()->mapToGlobal(p), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ansicht->viewport(), &e);
    }

    // Sends a release at a fixed point; the tests show that what opens is the link chosen by the
    // last move, not the release position.
    void Loslassen(Qt::MouseButton taste) {
        const QPoint p(5, 5);
        QMouseEvent e(QEvent::MouseButtonRelease, p, ansicht->viewport()->mapToGlobal(p), taste,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ansicht->viewport(), &e);
    }

    // First match in the text with its marks, plus an offset; qFatal ends the whole run if the
    // word is missing.
    std::size_t Stelle(std::u32string_view teil, std::size_t versatz = 0) const {
        const std::size_t p = seite.Bedingungstext().find(teil);
        if (p == std::u32string::npos)
            qFatal("fixture text lacks a word");
        return p + versatz;
    }
};

} // namespace

class NutzungsSeiteTest : public QObject {
    Q_OBJECT

  private slots:
    // Bedingungstext keeps the marks, while the view shows each '&' as a space of the same length,
    // so indices agree between the two.
    void MarkenWerdenLeerzeichen() {
        Seite s(Beispieltext());
        std::u32string erwartet = Beispieltext();
        QVERIFY(s.seite.Bedingungstext() == erwartet);
        std::replace(erwartet.begin(), erwartet.end(), U'&', U' ');
        QVERIFY(s.ansicht->Text() == erwartet);
        QCOMPARE(s.ansicht->document()->toPlainText(), QString::fromStdU32String(erwartet));
        QCOMPARE(s.ansicht->CaretIndex(), std::size_t{0});
    }

    void LinkwortUnterDemZeiger_data() {
        const std::u32string herausgeber = U(StandardAdressen.HerausgeberHost);
        const std::u32string mail = U(StandardAdressen.HerstellerEmail);
        // -1 means the index is the position of wort plus versatz.
        QTest::addColumn<int>("index"); // into the fixture text, -1: from the word below
        QTest::addColumn<QString>("wort");
        QTest::addColumn<int>("versatz");
        QTest::addColumn<Linkart>("art");
        // Index 0 is the opening mark and links nothing; index 1 is the first letter of the
        // leading link word.
        QTest::newRow("Index 0") << 0 << QString() << 0 << Linkart::Keine;
        QTest::newRow("erster Buchstabe am Dokumentanfang")
            << 1 << QString() << 0 << Linkart::HerstellerSeite;
        const QString h = QString::fromStdU32String(herausgeber);
        const int laenge = static_cast<int>(herausgeber.size());
        // For a word of length n at position p: p-1 (opening mark) is no link, p to p+n (up to and
        // including the closing mark) is the link, and p+n+1 is none.
        QTest::newRow("oeffnende Marke") << -1 << h << -1 << Linkart::Keine;
        QTest::newRow("erster Buchstabe") << -1 << h << 0 << Linkart::HerausgeberSeite;
        QTest::newRow("letzter Buchstabe") << -1 << h << laenge - 1 << Linkart::HerausgeberSeite;
        QTest::newRow("schliessende Marke") << -1 << h << laenge << Linkart::HerausgeberSeite;
        QTest::newRow("nach der schliessenden Marke") << -1 << h << laenge + 1 << Linkart::Keine;
        // Offset 8 lands on the comma that ends the marked phrase; punctuation inside the marks
        // still belongs to the link.
        QTest::newRow("Komma vor der Marke") << -1 << QString("Herrnhut,") << 8 << Linkart::Unitaet;
        // Offset equal to the address length hits the stop that follows it inside the marks.
        QTest::newRow("Punkt vor der Marke")
            << -1 << QString::fromStdU32String(mail) << static_cast<int>(mail.size())
            << Linkart::HerstellerEmail;
        // Marked, but no link word, so it gives Keine.
        QTest::newRow("markiertes Wort ohne Link")
            << -1 << QString("Ein Wort") << 2 << Linkart::Keine;
        QTest::newRow("Nutzungsbedingungen")
            << -1 << QString("Nutzungsbedingungen") << 5 << Linkart::Nutzungsbedingungen;
    }

    void LinkwortUnterDemZeiger() {
        QFETCH(int, index);
        QFETCH(QString, wort);
        QFETCH(int, versatz);
        QFETCH(Linkart, art);
        Seite s(Beispieltext());
        const std::size_t stelle = index >= 0 ? static_cast<std::size_t>(index)
                                              : s.Stelle(wort.toStdU32String()) + versatz;
        s.Zeigen(stelle);
        QCOMPARE(s.seite.AktuelleLinkart(), art);
        // Mail links get the mail tooltip; every other link gets the connection tooltip.
        const bool mail = art == Linkart::HerausgeberEmail || art == Linkart::HerstellerEmail;
        QCOMPARE(s.ansicht->toolTip(), art == Linkart::Keine ? QString()
                                       : mail                ? QString("E-Mail-Programm starten")
                                                             : QString("Verbindung herstellen"));
        // Over a link the cursor is a pointing hand, elsewhere an I-beam.
        QCOMPARE(s.ansicht->viewport()->cursor().shape(),
                 art == Linkart::Keine ? Qt::IBeamCursor : Qt::PointingHandCursor);
    }

    void LoslassenOeffnetDasZiel_data() {
        QTest::addColumn<QString>("wort");
        QTest::addColumn<QString>("ziel");
        // string_view is converted with an explicit length, since it need not end in a null
        // character.
        const auto q = [](std::string_view s) { return QString::fromUtf8(s.data(), s.size()); };
        QTest::newRow("Hersteller") << q(StandardAdressen.HerstellerHost)
                                    << "http://" + q(StandardAdressen.HerstellerHost) +
                                           "/programme/editorfuerTagesfunke.html";
        QTest::newRow("Unitaet") << "Brüder-Unität" << q(StandardAdressen.UnitaetSeite);
        QTest::newRow("Herausgeber")
            << q(StandardAdressen.HerausgeberHost) << q(StandardAdressen.HerausgeberSeite);
        QTest::newRow("Herausgeber-Mail")
            << q(StandardAdressen.HerausgeberEmail)
            << "mailto:" + q(StandardAdressen.HerausgeberEmail) + "?Subject=Editor für Tagesfunke";
        QTest::newRow("Nutzungsbedingungen") << "Nutzungsbedingungen"
                                             << "http://" + q(StandardAdressen.HerausgeberHost) +
                                                    "/meinelosung/nutzungsbedingung.php";
        QTest::newRow("Hersteller-Mail")
            << q(StandardAdressen.HerstellerEmail)
            << "mailto:" + q(StandardAdressen.HerstellerEmail) + "?Subject=Editor für Tagesfunke";
    }

    void LoslassenOeffnetDasZiel() {
        QFETCH(QString, wort);
        QFETCH(QString, ziel);
        Seite s(Beispieltext());
        // Offset 1 points at the second character of the word, well inside the link.
        const std::size_t stelle = s.Stelle(wort.toStdU32String(), 1);
        s.Zeigen(stelle);
        // A right-button release opens nothing; the left one then opens exactly one URL.
        s.Loslassen(Qt::RightButton);
        QVERIFY(s.geoeffnet.isEmpty());
        s.Loslassen(Qt::LeftButton);
        QCOMPARE(s.geoeffnet.size(), 1);
        QCOMPARE(s.geoeffnet[0], QUrl(ziel));
        QVERIFY(s.geoeffnet[0].scheme() == "http" || s.geoeffnet[0].scheme() == "mailto");
    }

    // Neither a marked non-link word nor plain text opens anything on release.
    void LoslassenNebenLinkOeffnetNichts() {
        Seite s(Beispieltext());
        s.Zeigen(s.Stelle(U"Ein Wort", 1));
        s.Loslassen(Qt::LeftButton);
        s.Zeigen(s.Stelle(U"steht"));
        s.Loslassen(Qt::LeftButton);
        QVERIFY(s.geoeffnet.isEmpty());
    }

    // The shipped terms carry each of the six link words, and every marked word is one of them.
    void DokumentTraegtDieSechsLinkwoerter() {
        Seite s(kNutzung);
        const std::u32string& text = s.seite.Bedingungstext();
        QVERIFY(!text.empty());
        QVERIFY(s.ansicht->Text().find(U'&') == std::u32string::npos);
        QSet<int> arten;
        int marken = 0;
        // b is always an opening mark: the step finds the closing mark after b, then the next '&'
        // after that, so marks are taken in pairs.
        for (std::size_t b = text.find(U'&'); b != std::u32string::npos;
             b = text.find(U'&', text.find(U'&', b + 1) + 1)) {
            ++marken;
            // Puts the caret at the mark with its line at the top, so the word is in view before
            // its point is taken.
            s.ansicht->CaretMitZeileOben(b);
            s.Zeigen(b + 1);
            const Linkart art = s.seite.AktuelleLinkart();
            // On failure, shows 40 characters from the mark.
            QVERIFY2(art != Linkart::Keine,
                     qPrintable(QString::fromStdU32String(text.substr(b, 40))));
            arten << static_cast<int>(art);
        }
        // Exactly six marked words, each with a different Linkart.
        QCOMPARE(marken, 6);
        QCOMPARE(arten.size(), 6);
    }

    void OhneDokumentKeinLink() {
        // A path that does not exist leaves the text empty, and pointing at 0 finds no link.
        Seite s(std::filesystem::path("/nicht/vorhanden.rtf"));
        QVERIFY(s.seite.Bedingungstext().empty());
        s.Zeigen(0);
        QCOMPARE(s.seite.AktuelleLinkart(), Linkart::Keine);
    }
};

TF_QTEST_MAIN_EIGENES_HEIM(NutzungsSeiteTest)
#include "nutzungsseite_test.moc"

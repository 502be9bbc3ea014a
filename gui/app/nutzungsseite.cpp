/*
 * Provides the link handling for the terms page. Verweise builds the link table once. LinkwortBei
 * finds the marked word around a plain-text position. DokumentLaden keeps the plain text and shows
 * each mark as a blank. A mouse move looks up the word under the pointer, stores its link kind and
 * sets the cursor and tooltip. A left-button release opens the target of whatever link kind the
 * last move stored.
 */
#include "gui/app/nutzungsseite.h"

#include <QLabel>

#include <string_view>

#include "core/data/zeichensatz.h"
#include "core/generator/adressen.h"
#include "gui/basis/platzieren.h"
#include "gui/widgets/rtfansicht.h"
#include "gui/basis/text.h"

namespace tf::gui {
namespace {

constexpr char32_t kMarke = U'&';
const QString kVerbinden = QStringLiteral("Verbindung herstellen");
const QString kEmail = QStringLiteral("E-Mail-Programm starten");

QUrl Webseite(std::string_view host, std::string_view pfad) {
    return QUrl(QStringLiteral("http://") + Text(host) + Text(pfad));
}

QUrl Email(std::string_view adresse) {
    return QUrl(QStringLiteral("mailto:") + Text(adresse) +
                QStringLiteral("?Subject=Editor für Tagesfunke"));
}

} // namespace

const std::array<Verweis, 6>& Verweise() {
    // A function-local static: built on the first call, the same array on every later call.
    static const std::array<Verweis, 6> kVerweise{{
        {Linkart::HerstellerSeite, Utf8ZuU32(StandardAdressen.HerstellerHost), kVerbinden,
         Webseite(StandardAdressen.HerstellerHost, "/programme/editorfuerTagesfunke.html")},
        {Linkart::Unitaet, U"Brüder-Unität Herrnhut", kVerbinden,
         QUrl(Text(StandardAdressen.UnitaetSeite))},
        {Linkart::HerausgeberSeite, Utf8ZuU32(StandardAdressen.HerausgeberHost), kVerbinden,
         QUrl(Text(StandardAdressen.HerausgeberSeite))},
        {Linkart::HerausgeberEmail, Utf8ZuU32(StandardAdressen.HerausgeberEmail), kEmail,
         Email(StandardAdressen.HerausgeberEmail)},
        {Linkart::Nutzungsbedingungen, U"Nutzungsbedingungen", kVerbinden,
         Webseite(StandardAdressen.HerausgeberHost, "/meinelosung/nutzungsbedingung.php")},
        {Linkart::HerstellerEmail, Utf8ZuU32(StandardAdressen.HerstellerEmail), kEmail,
         Email(StandardAdressen.HerstellerEmail)},
    }};
    return kVerweise;
}

std::optional<std::u32string> LinkwortBei(const std::u32string& text, std::size_t index) {
    // Rejecting index 0 keeps index - 1 from wrapping around below.
    if (index == 0 || index > text.size() || text.empty())
        return std::nullopt;
    // The last mark strictly before the character, and the next mark after that one.
    const std::size_t b = text.rfind(kMarke, index - 1);
    if (b == std::u32string::npos)
        return std::nullopt;
    const std::size_t e = text.find(kMarke, b + 1);
    if (e == std::u32string::npos || index > e)
        return std::nullopt;
    std::u32string_view wort =
        OhneRandLeerzeichen(std::u32string_view(text).substr(b + 1, e - b - 1));
    // Only one final dot or comma is dropped, after the blanks have been trimmed.
    if (!wort.empty() && (wort.back() == U'.' || wort.back() == U','))
        wort.remove_suffix(1);
    return std::u32string(wort);
}

NutzungsSeite::NutzungsSeite(QWidget* eltern) : QWidget(eltern) {
    setFixedSize(777, 505);

    label14_ = Bezeichnung(this, "Label14", "Bitte lesen!", QPoint(0, 8));
    rtfNutzung_ = Platzieren(new RtfAnsicht(this), "RtfNutzung", {0, 24, 545, 481});
    // Its tooltip names the link under the mouse; the name stays.
    rtfNutzung_->setAccessibleName(QStringLiteral("Nutzungsbedingungen"));

    connect(rtfNutzung_, &RtfAnsicht::MausBewegt, this, &NutzungsSeite::MausBewegt);
    connect(rtfNutzung_, &RtfAnsicht::MausLosgelassen, this,
            [this](Qt::MouseButton taste, const QPoint&) { MausLosgelassen(taste); });
}

void NutzungsSeite::DokumentLaden(const std::filesystem::path& rtf) {
    rtfNutzung_->DateiLaden(rtf);
    bedingungstext_ = rtfNutzung_->Text();
    // The marks become blanks one for one, so positions stay those of Bedingungstext.
    for (std::size_t k = bedingungstext_.find(kMarke); k != std::u32string::npos;
         k = bedingungstext_.find(kMarke, k + 1))
        rtfNutzung_->ZeichenErsetzen(k, U' ');
    // The caret is put back at the start after the marks are blanked.
    rtfNutzung_->CaretSetzen(0);
}

void NutzungsSeite::MausBewegt(const QPoint& punkt) {
    linkart_ = Linkart::Keine;
    // No character under the pointer becomes index 0, which LinkwortBei always rejects.
    const std::size_t index = rtfNutzung_->ZeichenBei(punkt).value_or(0);
    QWidget* flaeche = rtfNutzung_->viewport();
    if (const auto wort = LinkwortBei(bedingungstext_, index)) {
        for (const Verweis& v : Verweise()) {
            if (v.Wort != *wort)
                continue;
            linkart_ = v.Art;
            // The tooltip and cursor are set only when they differ from the current ones.
            if (rtfNutzung_->toolTip() != v.Tooltip)
                rtfNutzung_->setToolTip(v.Tooltip);
            if (flaeche->cursor().shape() != Qt::PointingHandCursor)
                flaeche->setCursor(Qt::PointingHandCursor);
            return;
        }
    }
    flaeche->setCursor(Qt::IBeamCursor);
    rtfNutzung_->setToolTip(QString());
}

void NutzungsSeite::MausLosgelassen(Qt::MouseButton taste) {
    // Each Linkart occurs once in the table, so a release opens at most one target.
    if (taste != Qt::LeftButton || linkart_ == Linkart::Keine)
        return;
    for (const Verweis& v : Verweise())
        if (v.Art == linkart_)
            oeffner_(v.Ziel);
}

} // namespace tf::gui

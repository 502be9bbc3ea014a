#pragma once
// Page 3, "Nutzungsbedingungen": the terms of use. Words written between two "&" marks in the
// document are links; the marks show as blanks. Over one of the six known link words the
// pointer becomes a hand with a tooltip, and releasing the left button opens its target.
#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "gui/basis/oeffner.h"

class QLabel;

namespace tf::gui {

class RtfAnsicht;

enum class Linkart {
    Keine,
    HerstellerSeite,
    Unitaet,
    HerausgeberSeite,
    HerausgeberEmail,
    Nutzungsbedingungen,
    HerstellerEmail
};

struct Verweis {
    Linkart Art;
    std::u32string Wort; // as printed between the marks
    QString Tooltip;
    QUrl Ziel;
};

// The six link words with their tooltips and targets, built from the program's addresses.
const std::array<Verweis, 6>& Verweise();

// The word between the "&" marks around the character at `index` of the terms' plain text
// (marks included), trimmed of blanks, one final "." or "," dropped; nullopt when the character
// is not inside a marked word. Index 0 is never inside.
std::optional<std::u32string> LinkwortBei(const std::u32string& bedingungstext, std::size_t index);

class NutzungsSeite : public QWidget {
    Q_OBJECT

  public:
    explicit NutzungsSeite(QWidget* eltern = nullptr);

    // Loads the terms, keeps their plain text as Bedingungstext and shows every "&" as a blank.
    void DokumentLaden(const std::filesystem::path& rtf);

    const std::u32string& Bedingungstext() const { return bedingungstext_; }
    Linkart AktuelleLinkart() const { return linkart_; }

    // Replaces the desktop call that opens a link target (tests).
    void OeffnerSetzen(UrlOeffner oeffner) { oeffner_ = std::move(oeffner); }

  private:
    void MausBewegt(const QPoint& punkt);
    void MausLosgelassen(Qt::MouseButton taste);

    std::u32string bedingungstext_;
    Linkart linkart_ = Linkart::Keine;
    UrlOeffner oeffner_ = MitDesktopOeffnen;

    QLabel* label14_;
    RtfAnsicht* rtfNutzung_;
};

} // namespace tf::gui

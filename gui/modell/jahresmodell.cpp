/*
 * Holds the year entries in one vector and exposes them as a flat list model. Each row shows the
 * year text, and two custom roles tell whether the classic and modern pages exist. Setzen resets
 * the whole model, while Aktualisieren changes or inserts a single row with the matching row
 * signals. JahrAn turns a row back into a year by parsing its display text.
 */
#include "gui/modell/jahresmodell.h"

#include <algorithm>

#include "core/data/datendatei.h"

namespace tf::gui {

Jahresmodell::Jahresmodell(QObject* parent) : QAbstractListModel(parent) {}

int Jahresmodell::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, which keeps the list flat.
    return parent.isValid() ? 0 : static_cast<int>(jahre_.size());
}

QVariant Jahresmodell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Jahreseintrag& e = jahre_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(e.Jahrgang.Text());
    case ErstelltRolle:
        return e.Erstellt;
    case ModernRolle:
        return e.Ausgaben.Enthaelt(Ausgabe::Modern);
    default:
        return {};
    }
}

int Jahresmodell::Zeile(const Jahr& jahr) const {
    const auto treffer = std::find_if(jahre_.begin(), jahre_.end(),
                                      [&](const Jahreseintrag& e) { return e.Jahrgang == jahr; });
    return treffer == jahre_.end() ? -1 : static_cast<int>(treffer - jahre_.begin());
}

void Jahresmodell::Setzen(std::vector<Jahreseintrag> jahre) {
    beginResetModel();
    jahre_ = std::move(jahre);
    endResetModel();
}

void Jahresmodell::Aktualisieren(const Jahreseintrag& eintrag) {
    // A year already listed is replaced in place, and dataChanged is emitted for that one row.
    if (const int zeile = Zeile(eintrag.Jahrgang); zeile >= 0) {
        jahre_[static_cast<std::size_t>(zeile)] = eintrag;
        emit dataChanged(index(zeile), index(zeile));
        return;
    }
    // File-name order, as the discovery lists the years.
    const std::string name = DatendateiName(eintrag.Jahrgang.Text());
    // The new entry goes before the first entry whose data file name sorts after its own. Example:
    // with names A and C listed and B new, C is found at row 1, so B takes row 1. A name above all
    // others goes to the end.
    const auto stelle = std::find_if(jahre_.begin(), jahre_.end(), [&](const Jahreseintrag& e) {
        return DatendateiName(e.Jahrgang.Text()) > name;
    });
    const int zeile = static_cast<int>(stelle - jahre_.begin());
    beginInsertRows({}, zeile, zeile);
    jahre_.insert(stelle, eintrag);
    endInsertRows();
}

std::optional<Jahr> JahrAn(const QModelIndex& index) {
    if (!index.isValid())
        return std::nullopt;
    return Jahr::AusText(index.data(Qt::DisplayRole).toString().toStdString());
}

} // namespace tf::gui

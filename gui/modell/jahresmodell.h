#pragma once
// The core year list (JahreslisteErmitteln) as a Qt list model: the window's only store of the
// years. List2 shows every year; the test page shows the written ones through a filter.
#include <QAbstractListModel>
#include <optional>
#include <vector>

#include "core/generator/jahresliste.h"

namespace tf::gui {

class Jahresmodell : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Rolle {
        ErstelltRolle = Qt::UserRole + 1, // bool: the year's classic pages exist
        ModernRolle,                      // bool: the year's modern edition exists
    };

    explicit Jahresmodell(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the year as four digits.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<Jahreseintrag>& Eintraege() const { return jahre_; }
    // The row of `jahr`, -1 when it is not listed.
    int Zeile(const Jahr& jahr) const;

    // The whole list anew (discovery).
    void Setzen(std::vector<Jahreseintrag> jahre);
    // One year looked at again: its row changes, or a new year takes its place in file-name
    // order.
    void Aktualisieren(const Jahreseintrag& eintrag);

  private:
    std::vector<Jahreseintrag> jahre_;
};

// The display text of a year row as the year, nullopt for an invalid index.
std::optional<Jahr> JahrAn(const QModelIndex& index);

} // namespace tf::gui

#pragma once
// The publishing profiles as a list model: the profile file that the command line uses too,
// read and written through the engine. Passwords are not part of it; they go to the keyring
// (Schluesselbund) through the engine and never into a file.
#include <QAbstractListModel>
#include <functional>
#include <string>
#include <vector>

#include "core/publish/geheimnis.h"
#include "core/publish/profil.h"

namespace tf::gui {

class Profilmodell : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit Profilmodell(publish::Profilorte orte, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the profile's name.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const publish::Profilorte& Orte() const { return orte_; }
    const std::vector<publish::Profil>& Profile() const { return profile_; }
    // The row of the profile of this name, -1 when there is none.
    int Zeile(const std::string& name) const;

    // Reads the profile file again; a broken file leaves the list empty and says why.
    publish::Profilergebnis Laden();
    // The failure of the last Laden (a broken file): while there is one, Speichern and
    // Entfernen refuse, so that the user's file is not replaced by what the list shows.
    const publish::Profilergebnis& Ladefehler() const { return ladefehler_; }
    // Adds the profile or replaces the one of its name (keeping what the window does not
    // show: CA file and time-outs) and writes the file.
    publish::Profilergebnis Speichern(publish::Profil profil);
    // Removes the profile from the file, its password from the keyring (through
    // `schluesselbund`, which the page runs off the GUI thread) and its record of what was
    // published. A keyring that cannot be reached is told, the rest is done anyway.
    publish::Profilergebnis
    Entfernen(const std::string& name,
              const std::function<publish::Schluesselbundergebnis(const publish::Profil&)>&
                  schluesselbund = publish::SchluesselbundEntfernen);

  private:
    publish::Profilorte orte_;
    std::vector<publish::Profil> profile_;
    publish::Profilergebnis ladefehler_;
};

} // namespace tf::gui

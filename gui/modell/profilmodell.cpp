/*
 * Keeps the profiles of the shared profile file in a list model and writes each change to the file
 * before the list shows it. Laden rereads the file and remembers its result. While that result is
 * a failure, Speichern and Entfernen return a refusal naming the file instead of writing.
 * Entfernen also removes the profile's publish record and its keyring entry.
 */
#include "gui/modell/profilmodell.h"

#include <algorithm>

#include "core/publish/geheimnis.h"
#include "core/publish/stand.h"

namespace tf::gui {

namespace pub = tf::publish;

Profilmodell::Profilmodell(pub::Profilorte orte, QObject* parent)
    : QAbstractListModel(parent), orte_(std::move(orte)) {}

int Profilmodell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(profile_.size());
}

QVariant Profilmodell::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    return QString::fromStdString(profile_[static_cast<std::size_t>(index.row())].Name);
}

int Profilmodell::Zeile(const std::string& name) const {
    for (std::size_t i = 0; i < profile_.size(); ++i)
        if (profile_[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

pub::Profilergebnis Profilmodell::Laden() {
    pub::Profilliste l = pub::ProfileLesen(orte_.Profildatei);
    beginResetModel();
    // A failed read leaves the list empty rather than keeping the profiles from before.
    profile_ = l ? std::move(l.Profile) : std::vector<pub::Profil>{};
    endResetModel();
    ladefehler_ = l;
    return l;
}

namespace {

// The refusal to write over a profile file that could not be read.
pub::Profilergebnis Unlesbar(const pub::Profilorte& orte, const pub::Profilergebnis& fehler) {
    return {
        fehler.Fehler, fehler.Offset,
        "Die Profildatei " + orte.Profildatei.string() +
            " ist fehlerhaft; sie wird nicht überschrieben. Bitte berichtigen Sie sie zuerst (" +
            fehler.Beschreibung + ")."};
}

} // namespace

pub::Profilergebnis Profilmodell::Speichern(pub::Profil profil) {
    if (!ladefehler_)
        return Unlesbar(orte_, ladefehler_);
    // Changes are made on a copy. If writing the file fails, the list keeps its old content and
    // the write error is returned.
    std::vector<pub::Profil> neu = profile_;
    const auto alt = std::find_if(neu.begin(), neu.end(),
                                  [&](const pub::Profil& p) { return p.Name == profil.Name; });
    if (alt != neu.end()) {
        // A profile with the same name keeps the hidden fields that the window does not edit and
        // is then replaced in its place. A new name is appended at the end.
        pub::VerborgeneFelderUebernehmen(profil, *alt);
        *alt = profil;
    } else {
        neu.push_back(profil);
    }
    if (pub::Profilergebnis e = pub::ProfileSpeichern(orte_.Profildatei, neu); !e)
        return e;
    beginResetModel();
    profile_ = std::move(neu);
    endResetModel();
    return {};
}

pub::Profilergebnis Profilmodell::Entfernen(
    const std::string& name,
    const std::function<pub::Schluesselbundergebnis(const pub::Profil&)>& schluesselbund) {
    if (!ladefehler_)
        return Unlesbar(orte_, ladefehler_);
    const int zeile = Zeile(name);
    // An unknown name removes nothing and returns the same empty result as a success.
    if (zeile < 0)
        return {};
    std::vector<pub::Profil> neu = profile_;
    const pub::Profil weg = neu[static_cast<std::size_t>(zeile)];
    neu.erase(neu.begin() + zeile);
    if (pub::Profilergebnis e = pub::ProfileSpeichern(orte_.Profildatei, neu); !e)
        return e;
    beginRemoveRows({}, zeile, zeile);
    profile_ = std::move(neu);
    endRemoveRows();
    // The publish record and the keyring entry are removed only after the file is written. A
    // keyring failure is returned as NichtGeschrieben, with the profile already gone from the file
    // and the list.
    pub::StaendeEntfernen(orte_, weg.Name);
    if (const pub::Schluesselbundergebnis s = schluesselbund(weg); !s)
        return {pub::Profilfehler::NichtGeschrieben, 0,
                "Das Profil ist entfernt, sein Passwort im Schlüsselbund aber nicht: " +
                    s.Beschreibung};
    return {};
}

} // namespace tf::gui

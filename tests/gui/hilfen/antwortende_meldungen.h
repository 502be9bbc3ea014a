#pragma once
// Message boxes answered by the test: every shown box is recorded, answers come from a queue.
#include <QList>
#include <optional>

#include "gui/basis/meldungen.h"

namespace tf::gui::test {

class AntwortendeMeldungen : public Meldungen {
  public:
    // Answers for the next boxes, in order. A box without a queued answer gets OK for a
    // report and "Abbrechen" for a question.
    void Antworten(std::initializer_list<Antwort> antworten) { antworten_.append(antworten); }

    Antwort Zeigen(QWidget*, const Meldung& meldung) override {
        Gezeigt.append(meldung);
        if (!antworten_.isEmpty())
            return antworten_.takeFirst();
        return meldung.Tasten == Knoepfe::OK ? Antwort::OK : Antwort::Abbrechen;
    }

    // Answers for the next choices (the index marked), in order; without one the first.
    void Waehlen(std::initializer_list<int> wahl) { wahl_.append(wahl); }

    Wahlantwort Waehlen(QWidget* eltern, const Meldung& meldung) override {
        const Antwort knopf = Zeigen(eltern, meldung);
        return {knopf, wahl_.isEmpty() ? 0 : wahl_.takeFirst()};
    }

    // Reports that do not block are recorded in the same list.
    void Hinweisen(QWidget*, const Meldung& meldung) override { Gezeigt.append(meldung); }

    // Texts for the next inputs, in order (nullopt: cancelled); without one: cancelled. The
    // input's Meldung is recorded in Gezeigt like a box.
    void Eingaben(std::initializer_list<std::optional<QString>> eingaben) {
        eingaben_.append(eingaben);
    }

    std::optional<QString> Eingeben(QWidget*, const Meldung& meldung) override {
        Gezeigt.append(meldung);
        return eingaben_.isEmpty() ? std::nullopt : eingaben_.takeFirst();
    }

    QList<Meldung> Gezeigt;

  private:
    QList<Antwort> antworten_;
    QList<int> wahl_;
    QList<std::optional<QString>> eingaben_;
};

} // namespace tf::gui::test

/*
 * Holds what the board shows and tells a listener which kind of thing changed: the time, the look
 * or the entrants. The setters compare first, then store, then notify, so the listener already
 * reads the new state and is spared repeats. The texts are put together from that state on
 * request.
 */
#include "display/ScoreboardModel.h"

#include <QStringList>

namespace {

// Number and name may each be missing. Joining a list leaves no stray space: number 7 without a
// name gives "7", and neither gives an empty text.
QString entrantText(const BoardEntrant& entrant) {
    QStringList parts;
    if (entrant.number)
        parts << QString::number(*entrant.number);
    if (!entrant.name.isEmpty())
        parts << entrant.name;
    return parts.join(u' ');
}

} // namespace

void ScoreboardModel::changed(Change change) const {
    if (listener_)
        listener_(change);
}

void ScoreboardModel::showTime(std::int32_t milliseconds) {
    const MainTimeFaces faces = MainTimeFacesOf(SplitTime(milliseconds));
    // Stored before the comparison, so the exact time is kept even when the digits stay the same
    // and nobody is notified.
    milliseconds_ = milliseconds;
    if (faces.values == faces_.values && faces.lit == faces_.lit)
        return;
    faces_ = faces;
    changed(Change::Time);
}

QString ScoreboardModel::timeText() const {
    QString text;
    const int digits = visibleDigits();
    // Eight digits give a text like "01:23.45,67". With six the loop ends before index 6, so no
    // comma is left at the end.
    for (int i = 0; i < digits; ++i) {
        if (i == 2)
            text += u':';
        else if (i == 4)
            text += u'.';
        else if (i == 6)
            text += u',';
        text += QString::number(faces_.values[static_cast<std::size_t>(i)]);
    }
    return text;
}

// 0 and 1 stand for themselves; any other value, negative ones included, means two digits.
int ScoreboardModel::fractionDigits() const {
    return acc_ == 0 || acc_ == 1 ? acc_ : 2;
}

// Compares the raw setting, so going from 2 to 3 still notifies although both show two digits.
void ScoreboardModel::setResolution(int acc) {
    if (acc == acc_)
        return;
    acc_ = acc;
    changed(Change::Look);
}

void ScoreboardModel::setColors(const DisplayColors& colors) {
    if (colors.window == colors_.window && colors.digit == colors_.digit &&
        colors.dimDigit == colors_.dimDigit)
        return;
    colors_ = colors;
    changed(Change::Look);
}

void ScoreboardModel::setOnCourse(const std::optional<BoardEntrant>& entrant) {
    if (entrant == onCourse_)
        return;
    onCourse_ = entrant;
    changed(Change::Entrants);
}

void ScoreboardModel::setLastFinisher(const std::optional<BoardFinisher>& finisher) {
    if (finisher == lastFinisher_)
        return;
    lastFinisher_ = finisher;
    changed(Change::Entrants);
}

QString ScoreboardModel::onCourseText() const {
    if (!onCourse_)
        return {};
    return QStringLiteral("Auf der Strecke: ") + entrantText(*onCourse_);
}

// With rank 3 and category place "2. in U12" the line ends in "Rang 3 (2. in U12)". Each part
// drops out alone: without a rank the bracket follows the time.
QString ScoreboardModel::finisherText() const {
    if (!lastFinisher_)
        return {};
    QString text = QStringLiteral("Im Ziel: ") + entrantText(lastFinisher_->entrant) +
                   QStringLiteral("   ") + lastFinisher_->time;
    if (lastFinisher_->rank)
        text += QStringLiteral("   Rang ") + QString::number(*lastFinisher_->rank);
    if (!lastFinisher_->categoryRank.isEmpty())
        text += QStringLiteral(" (") + lastFinisher_->categoryRank + u')';
    return text;
}

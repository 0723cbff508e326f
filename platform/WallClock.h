/*
 * Gives callers the local time through an interface, with Qt's current date and time behind
 * SystemWallClock.
 */
#pragma once

#include <QDateTime>

// Local date and time.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

// The start list as the run entry sees it: the start numbers in start order and the
// name each stands for. The main window hands one over while a race is open.
class StartOrder {
public:
    virtual ~StartOrder() = default;

    virtual std::vector<int> startNumbers() const = 0;
    // The name the protocol gives the start number; nothing when it is not on the list.
    virtual std::optional<QString> nameOf(int startNumber) const = 0;
};

// The start numbers that are done in the run of the race in force at the protocol's
// end: started there (finished, abandoned or still going), or given a status there.
std::set<int> StartNumbersDone(const QStringList& protocolLines);

// The start number after `current` in start order that is not done, going round to the
// list's beginning for one that was left out; nothing when every one is done. A
// current number that is not on the list goes to the first that is not done.
std::optional<int> NextStartNumber(const std::vector<int>& startOrder, int current,
                                   const std::set<int>& done);

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
struct ProtocolRun;

// The number the next run takes after the protocol's runs: the one after the last
// numbered run, or that run's own number while it is the last run, has no stop and can
// be resumed. Nothing when no run has a number.
std::optional<int> RunNumberAfter(const std::vector<ProtocolRun>& runs, bool lastRunResumable);

// The entry of the next run's number and name. The name field doubles as a quick
// way to type a number: leaving it with only an integer in it sets the run number and
// empties the field, so the number never becomes the run's name as well.
//
// The protocol keeps its code page: a name with letters it cannot hold goes into the
// protocol with their closest letters, and the small label inside the field's right
// end shows that form while the operator types.
class RunNumberEntry final : public QObject {
    Q_OBJECT
public:
    static constexpr int firstRunNumber = 1;
    static constexpr int lastRunNumber = 1000000;

    // focusTarget takes the focus when Enter ends the entry; nameInProtocol is a child
    // of the name field.
    RunNumberEntry(QLineEdit* editStartN, QSpinBox* seStartN, QLabel* nameInProtocol,
                   QAction* mReset, QWidget* focusTarget, QObject* parent = nullptr);

    // The run number; a spin box text that is not an integer counts as the first number.
    int runNumber() const;
    // Kept within the spin box's range.
    void setRunNumber(int number);
    // Moves on to the next run's number, staying at the last one.
    void advance();
    // The name as the protocol stores it; none while the field holds only a number.
    QString name() const;
    // Gives the name field the focus with its text selected, so what the operator
    // types next replaces the last run's name instead of running on from it.
    void focusName();
    // Ends a typing in the name field, which commits a number typed there.
    void endEntry();

    // The name a number stands for (a start list's); none to fill in nothing. While
    // set, a new number fills its name into the name field, unless the operator has
    // typed a name of their own there.
    using NameLookup = std::function<std::optional<QString>(int number)>;
    void setNameLookup(NameLookup lookup);

    void editStartNEnter();
    void editStartNExit();
    void editStartNKeyDown(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNameInProtocol();
    void fillName();

    QLineEdit* editStartN;
    QSpinBox* seStartN;
    QLabel* nameInProtocol_;
    QAction* mReset;
    QWidget* focusTarget_;
    // The name field's text changed since it last set the run number: only then does
    // leaving it set the number, so a RESET's advance is not taken back.
    bool textChanged_ = false;
    NameLookup nameLookup_;
    // The last name filled in from the lookup: the field may be refilled while it
    // still holds that, or nothing.
    QString filledName_;
};

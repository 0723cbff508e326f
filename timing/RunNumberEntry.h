#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QLineEdit;
class QSpinBox;
class QWidget;

// The entry of the next run's number and name. The name field doubles as a quick
// way to type a number: leaving it with an integer in it sets the run number.
class RunNumberEntry final : public QObject {
    Q_OBJECT
public:
    static constexpr int firstRunNumber = 1;
    static constexpr int lastRunNumber = 1000000;

    // focusTarget takes the focus when Enter ends the entry.
    RunNumberEntry(QLineEdit* editStartN, QSpinBox* seStartN, QAction* mReset, QWidget* focusTarget,
                   QObject* parent = nullptr);

    // The run number; a spin box text that is not an integer counts as the first number.
    int runNumber() const;
    // Moves on to the next run's number, staying at the last one.
    void advance();
    QString name() const;
    // Gives the name field the focus with its text selected, so what the operator
    // types next replaces the last run's name instead of running on from it.
    void focusName();
    // Ends a typing in the name field, which commits a number typed there.
    void endEntry();

    void editStartNEnter();
    void editStartNExit();
    void editStartNKeyDown(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* editStartN;
    QSpinBox* seStartN;
    QAction* mReset;
    QWidget* focusTarget_;
    // The name field's text changed since it last set the run number: only then does
    // leaving it set the number, so a RESET's advance is not taken back.
    bool textChanged_ = false;
};

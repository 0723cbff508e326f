#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TickCounter;
struct Settings;

// The recovery dialog: shows an interrupted run's time counting on and asks for
// the number of splits already taken. Created once and reused; the split count
// stays from one use to the next.
class TFormTimer final : public QDialog {
    Q_OBJECT
public:
    static constexpr int noLimitMaximumSplits = 9999;
    static constexpr int dialogWidth = 280;

    TFormTimer(const TickCounter& ticks, const Settings& settings, QWidget* parent);

    // The start tick the interrupted run would have on the present tick counter.
    void setResumeStartTick(std::uint32_t tick) { ResumeStartTick = tick; }
    // Names the interrupted run and fills in the splits the protocol holds of it.
    void showRun(const QString& runText, std::optional<int> splitsTaken);

    void FormShow();
    void ClockTimer();
    void bOKClick();
    void FormClose();

    QLabel* LabelRun;
    QLabel* strTimer;
    QLabel* Label1;
    QSpinBox* seLaps;
    QPushButton* bOK;
    QPushButton* bCancel;
    QTimer* Clock;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const TickCounter& ticks_;
    const Settings& settings_;
    std::uint32_t ResumeStartTick = 0;
    // From the protocol; without it the count stays from the last use.
    std::optional<int> splitsTaken_;
};

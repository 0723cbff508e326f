#include "timing/TFormTimer.h"

#include "platform/TickCounter.h"
#include "protocol/format/TimeText.h"
#include "settings/Settings.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

TFormTimer::TFormTimer(const TickCounter& ticks, const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ticks_(ticks), settings_(settings) {
    setObjectName(QStringLiteral("FormTimer"));
    // In the main window's face like every form, not the desktop's default font,
    // which is too wide for "Splitanzahl:" in front of the spin box.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(QStringLiteral("Erneuern timer"));
    // Wide enough that a window manager's title bar shows the whole caption beside its
    // buttons; the controls keep their design size, centred.
    setFixedSize(dialogWidth, 121);
    const int left = (dialogWidth - 146) / 2;

    LabelRun = new QLabel(this);
    LabelRun->setGeometry(8, 6, dialogWidth - 16, 18);
    LabelRun->setAlignment(Qt::AlignCenter);
    LabelRun->setTextFormat(Qt::PlainText);

    strTimer = new QLabel(QStringLiteral("0:00"), this);
    strTimer->setGeometry(left + 8, 30, 129, 20);
    strTimer->setAlignment(Qt::AlignCenter);
    strTimer->setAutoFillBackground(true);
    QPalette timerPalette = strTimer->palette();
    timerPalette.setColor(QPalette::Window, Qt::black);
    timerPalette.setColor(QPalette::WindowText, Qt::yellow);
    strTimer->setPalette(timerPalette);
    QFont timerFont(QStringLiteral("MS Sans Serif"));
    timerFont.setPixelSize(16);
    timerFont.setBold(true);
    strTimer->setFont(timerFont);

    Label1 = new QLabel(QStringLiteral("Splitanzahl:"), this);
    Label1->move(left + 16, 58);

    seLaps = new QSpinBox(this);
    seLaps->setGeometry(left + 80, 54, 57, 22);
    seLaps->setRange(0, 0);

    bOK = new QPushButton(QStringLiteral("Erneuern"), this);
    bOK->setGeometry(left + 8, 86, 65, 25);
    bOK->setAutoDefault(false);
    connect(bOK, &QPushButton::clicked, this, &TFormTimer::bOKClick);

    // Enter and Escape both refuse: resuming a run takes a deliberate click.
    bCancel = new QPushButton(QStringLiteral("Nein"), this);
    bCancel->setGeometry(left + 80, 86, 57, 25);
    bCancel->setDefault(true);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    Clock = new QTimer(this);
    Clock->setTimerType(Qt::PreciseTimer);
    Clock->setInterval(10);
    connect(Clock, &QTimer::timeout, this, &TFormTimer::ClockTimer);
}

void TFormTimer::showRun(const QString& runText, std::optional<int> splitsTaken) {
    LabelRun->setText(runText);
    splitsTaken_ = splitsTaken;
}

void TFormTimer::FormShow() {
    bCancel->setFocus();
    const int limit = settings_.SplitLimit;
    // A run with at most N laps has at most N - 1 splits behind it.
    seLaps->setMaximum(limit > 0 ? limit - 1 : noLimitMaximumSplits);
    if (splitsTaken_)
        seLaps->setValue(*splitsTaken_); // the spin box keeps it within the limit
    ClockTimer();                        // no stale time from the last use, not even for 10 ms
    Clock->start();
}

void TFormTimer::ClockTimer() {
    strTimer->setText(TimeToText(tickDifference(ticks_.now(), ResumeStartTick), settings_.Acc));
}

void TFormTimer::bOKClick() {
    accept();
}

void TFormTimer::FormClose() {
    Clock->stop();
}

void TFormTimer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFormTimer::hideEvent(QHideEvent* event) {
    FormClose();
    QDialog::hideEvent(event);
}

#pragma once

#include "app/TFormMain.h"
#include "support/FakePlatform.h"

#include <QSpinBox>
#include <QTest>
#include <cstdint>

// One run as the operator times it from the keyboard: the start number, Alt+S, the
// fake clock moved on by `milliseconds`, Alt+P, and Entf for the next run.
inline void TimeRunByKeys(TFormMain& window, FakeTickCounter& ticks, int number,
                          std::uint32_t milliseconds) {
    window.ui().seStartN->setValue(number);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    ticks.value += milliseconds;
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_Delete);
}

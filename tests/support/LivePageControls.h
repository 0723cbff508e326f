#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

// The controls of the live page's group in the settings dialog, found by their names
// in the dialog, for tests that answer the dialog as the operator does.
struct LivePageControls {
    explicit LivePageControls(const QWidget& dialog)
        : GroupBoxWeb(named<QGroupBox>(dialog, "GroupBoxWeb")),
          cbWeb(named<QCheckBox>(dialog, "cbWeb")), seWebPort(named<QSpinBox>(dialog, "seWebPort")),
          edWebAddress(named<QLineEdit>(dialog, "edWebAddress")),
          LabelWebProblem(named<QLabel>(dialog, "LabelWebProblem")) {}

    QGroupBox* GroupBoxWeb;
    QCheckBox* cbWeb;
    QSpinBox* seWebPort;
    QLineEdit* edWebAddress;
    QLabel* LabelWebProblem;

    // A click on the switch's box, where the operator clicks.
    void clickSwitch() const {
        QTest::mouseClick(cbWeb, Qt::LeftButton, {}, QPoint(6, cbWeb->height() / 2));
    }

private:
    template <class Control> static Control* named(const QWidget& dialog, const char* name) {
        auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
        if (control == nullptr)
            ADD_FAILURE() << "no " << name << " in the settings dialog";
        return control;
    }
};

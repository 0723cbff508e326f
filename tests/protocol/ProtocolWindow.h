#pragma once

#include "app/TFDlgYesNo.h"
#include "app/TFormMain.h"
#include "protocol/ProtocolPane.h"
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// QFileDialog::accept() is protected; through QDialog it checks the choice as the
// dialog's own button does.
inline void acceptFileDialog(QFileDialog& dialog) {
    static_cast<QDialog&>(dialog).accept();
}

// Picks the file type in the dialog's list the way a user does, by keyboard.
inline void chooseFileType(QFileDialog& dialog, const QString& type) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    const int wanted = types->findText(type);
    ASSERT_GE(wanted, 0) << type.toStdString();
    while (types->currentIndex() != wanted)
        QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

inline QLineEdit& fileNameEdit(QFileDialog& dialog) {
    return *dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}
// What the dialog's name field shows.
inline QString fileNameField(QFileDialog& dialog) {
    return fileNameEdit(dialog).text();
}
// A user types a full path into the name field.
inline void typeFileName(QFileDialog& dialog, const QString& path) {
    fileNameEdit(dialog).setText(path);
}

// The main window on the fakes, for the commands of the protocol tool bar and the
// pane's popup menu. Dialogs are answered from inside their own event loops.
class ProtocolWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    void addLines(const QStringList& lines) {
        for (const QString& line : lines)
            window->protocol().AddProtocolLine(line);
    }
    QStringList paneLines() const { return window->protocol().lines(); }
    QString documents() const { return fake.location.documentsFolder() + QLatin1Char('/'); }

    // The next file dialog chooses the path (and the type, when given) and closes.
    static void chooseInFileDialog(const QString& path, const QString& type = QString()) {
        whenModalShows<QFileDialog>([path, type](QFileDialog& dialog) {
            if (!type.isEmpty())
                chooseFileType(dialog, type);
            typeFileName(dialog, path);
            acceptFileDialog(dialog);
        });
    }
    static void cancelFileDialog() {
        whenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    }
    // The next yes/no question is answered; its text and first focus are kept.
    void answerQuestion(bool yes) {
        whenModalShows<TFDlgYesNo>([this, yes](TFDlgYesNo& dialog) {
            questions.append(dialog.Label1->text());
            focusOnNo.push_back(dialog.focusWidget() == dialog.CancelBtn);
            (yes ? dialog.OKBtn : dialog.CancelBtn)->click();
        });
    }

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
    QStringList questions;
    std::vector<bool> focusOnNo;
};

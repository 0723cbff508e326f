#include "timing/RunNumberEntry.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <utility>

RunNumberEntry::RunNumberEntry(QLineEdit* nameField, QSpinBox* numberBox, QAction* resetItem,
                               QWidget* focusTarget, QObject* parent)
    : QObject(parent), editStartN(nameField), seStartN(numberBox), mReset(resetItem),
      focusTarget_(focusTarget) {
    editStartN->installEventFilter(this);
    seStartN->installEventFilter(this);
    connect(editStartN, &QLineEdit::textChanged, this, [this] { textChanged_ = true; });
}

int RunNumberEntry::runNumber() const {
    bool isNumber = false;
    const int typed = seStartN->cleanText().toInt(&isNumber);
    if (!isNumber)
        return seStartN->minimum();
    return std::clamp(typed, seStartN->minimum(), seStartN->maximum());
}

void RunNumberEntry::advance() {
    const int current = runNumber();
    // The last number is reused rather than wrapping round.
    seStartN->setValue(current < seStartN->maximum() ? current + 1 : current);
}

QString RunNumberEntry::name() const {
    return editStartN->text();
}

void RunNumberEntry::endEntry() {
    if (editStartN->hasFocus())
        focusTarget_->setFocus();
}

void RunNumberEntry::focusName() {
    editStartN->setFocus();
    editStartN->selectAll();
}

void RunNumberEntry::editStartNEnter() {
    // Delete has to reach the field: the reset item's shortcut would take the key
    // even while the item is disabled.
    mReset->setShortcut(QKeySequence());
}

void RunNumberEntry::editStartNExit() {
    mReset->setShortcut(QKeySequence(Qt::Key_Delete));
    if (!std::exchange(textChanged_, false))
        return;
    bool isNumber = false;
    const int typed = editStartN->text().toInt(&isNumber);
    if (isNumber)
        seStartN->setValue(typed); // the spin box keeps it within its range
}

void RunNumberEntry::editStartNKeyDown(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        focusTarget_->setFocus(); // ends the entry, which commits a typed number
}

bool RunNumberEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == seStartN) {
        // Enter takes the typed number and goes on to the name, as Tab does.
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter) {
            seStartN->interpretText();
            focusName();
        }
        return enter;
    }
    if (watched != editStartN)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        editStartNEnter();
        break;
    case QEvent::FocusOut:
        editStartNExit();
        break;
    case QEvent::KeyPress:
        editStartNKeyDown(static_cast<const QKeyEvent&>(*event));
        break;
    default:
        break;
    }
    return false;
}

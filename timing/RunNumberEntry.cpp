#include "timing/RunNumberEntry.h"

#include "platform/Windows1252.h"
#include "protocol/format/ProtocolRuns.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <utility>

namespace {

std::optional<int> numberIn(const QString& text) {
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

// The label sits in the field's right end, as wide as its text but never wider than
// three fifths of the field; the field's own text keeps clear of it.
void placeInRightEnd(QLineEdit& field, QLabel& label, const QString& text) {
    constexpr int padding = 4;
    const int widest = field.width() * 3 / 5;
    const QString shown =
        label.fontMetrics().elidedText(text, Qt::ElideRight, widest - 2 * padding);
    label.setText(shown);
    const int width = label.fontMetrics().horizontalAdvance(shown) + 2 * padding;
    label.setGeometry(field.width() - width, 0, width, field.height());
    field.setTextMargins(0, 0, width, 0);
}

} // namespace

std::optional<int> RunNumberAfter(const std::vector<ProtocolRun>& runs, bool lastRunResumable) {
    const auto numbered =
        std::find_if(runs.rbegin(), runs.rend(), [](const ProtocolRun& run) { return run.number; });
    if (numbered == runs.rend())
        return std::nullopt;
    const bool offeredForResuming =
        lastRunResumable && numbered == runs.rbegin() && !numbered->finished();
    return offeredForResuming ? *numbered->number : *numbered->number + 1;
}

RunNumberEntry::RunNumberEntry(QLineEdit* nameField, QSpinBox* numberBox, QLabel* nameInProtocol,
                               QAction* resetItem, QWidget* focusTarget, QObject* parent)
    : QObject(parent), editStartN(nameField), seStartN(numberBox), nameInProtocol_(nameInProtocol),
      mReset(resetItem), focusTarget_(focusTarget) {
    editStartN->installEventFilter(this);
    seStartN->installEventFilter(this);
    connect(editStartN, &QLineEdit::textChanged, this, [this] {
        textChanged_ = true;
        showNameInProtocol();
    });
    connect(seStartN, &QSpinBox::valueChanged, this, &RunNumberEntry::fillName);
    showNameInProtocol();
}

int RunNumberEntry::runNumber() const {
    bool isNumber = false;
    const int typed = seStartN->cleanText().toInt(&isNumber);
    if (!isNumber)
        return seStartN->minimum();
    return std::clamp(typed, seStartN->minimum(), seStartN->maximum());
}

void RunNumberEntry::setRunNumber(int number) {
    seStartN->setValue(number); // the spin box keeps it within its range
}

void RunNumberEntry::advance() {
    const int current = runNumber();
    // The last number is reused rather than wrapping round.
    seStartN->setValue(current < seStartN->maximum() ? current + 1 : current);
}

QString RunNumberEntry::name() const {
    const QString typed = editStartN->text();
    if (numberIn(typed))
        return QString();
    return Windows1252::asStored(typed);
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
    if (const std::optional<int> typed = numberIn(editStartN->text())) {
        // The number goes where it belongs; left in the field, the next run would
        // carry it as its name too.
        editStartN->clear();
        textChanged_ = false;
        setRunNumber(*typed);
        fillName(); // also when the number was already set
    }
}

void RunNumberEntry::setNameLookup(NameLookup lookup) {
    nameLookup_ = std::move(lookup);
    filledName_.clear();
    fillName();
}

void RunNumberEntry::fillName() {
    if (!nameLookup_)
        return;
    const QString typed = editStartN->text();
    if (!typed.isEmpty() && typed != filledName_)
        return; // the operator's own name stays
    filledName_ = nameLookup_(runNumber()).value_or(QString());
    if (typed == filledName_)
        return;
    const bool changedBefore = textChanged_;
    editStartN->setText(filledName_);
    textChanged_ = changedBefore; // a filled name is nothing the operator typed
}

void RunNumberEntry::editStartNKeyDown(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        focusTarget_->setFocus(); // ends the entry, which commits a typed number
}

void RunNumberEntry::showNameInProtocol() {
    const QString typed = editStartN->text();
    const QString stored = name();
    // Compared with the composed form: an accent typed as a mark of its own is stored
    // as the one letter it makes, which is no change to point out.
    const bool changed =
        !stored.isEmpty() && stored != typed.normalized(QString::NormalizationForm_C);
    nameInProtocol_->setVisible(changed);
    if (!changed) {
        editStartN->setTextMargins(0, 0, 0, 0);
        nameInProtocol_->clear();
        nameInProtocol_->setToolTip(QString());
        return;
    }
    placeInRightEnd(*editStartN, *nameInProtocol_, QStringLiteral("Protokoll: %1").arg(stored));
    nameInProtocol_->setToolTip(
        QStringLiteral("Das Protokoll speichert nur Buchstaben des Zeichensatzes Windows-1252.\n"
                       "Der Name steht darin als „%1“.")
            .arg(stored));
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

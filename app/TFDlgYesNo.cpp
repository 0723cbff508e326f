#include "app/TFDlgYesNo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

TFDlgYesNo::TFDlgYesNo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDlgYesNo"));
    setWindowTitle(QApplication::applicationDisplayName());
    setFixedSize(222, 94);

    Label1 = new QLabel(QStringLiteral("?"), this);
    Label1->setGeometry(40, 24, 169, 33);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Icon = new QLabel(this);
    Icon->setGeometry(4, 14, 32, 32);

    OKBtn = new QPushButton(QStringLiteral("Ja"), this);
    OKBtn->setGeometry(39, 60, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(resultYes); });

    CancelBtn = new QPushButton(QStringLiteral("Nein"), this);
    CancelBtn->setGeometry(135, 60, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &TFDlgYesNo::reject);
    firstFocus_ = OKBtn;
}

// A question of more lines than the design's two pushes the buttons down, so that
// what is at stake is read in full.
void TFDlgYesNo::fitQuestion() {
    constexpr int designLabelHeight = 33;
    const int labelHeight = std::max(designLabelHeight, Label1->heightForWidth(Label1->width()));
    const int growth = labelHeight - designLabelHeight;
    Label1->resize(Label1->width(), labelHeight);
    OKBtn->move(OKBtn->x(), 60 + growth);
    CancelBtn->move(CancelBtn->x(), 60 + growth);
    setFixedSize(222, 94 + growth);
}

void TFDlgYesNo::showEvent(QShowEvent* event) {
    // The icon comes from the desktop's icon theme and its image readers: looked up at
    // the first question, so that the program's start does not wait for them.
    if (Icon->pixmap().isNull())
        Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    fitQuestion();
    if (parentWidget() != nullptr)
        move(parentWidget()->window()->geometry().center() - rect().center());
    firstFocus_->setFocus();
    QDialog::showEvent(event);
}

void TFDlgYesNo::reject() {
    done(resultCancel);
}

/*
 * Keeps one QColorDialog for repeated use.
 */
#include "controls/TColorDialog.h"

#include <QColorDialog>

TColorDialog::TColorDialog(QWidget* parent) : QObject(parent), dialog_(new QColorDialog(parent)) {
    dialog_->setObjectName(QStringLiteral("ColorDialog1"));
}

bool TColorDialog::Execute() {
    // Set before each run, because a cancelled dialog may still hold the colour picked in it.
    dialog_->setCurrentColor(Colors::toQColor(color_));
    if (dialog_->exec() != QDialog::Accepted)
        return false;
    color_ = Colors::fromQColor(dialog_->selectedColor());
    return true;
}

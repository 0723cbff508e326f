#include "controls/print/PrintPreview.h"

#include "platform/FeatureModule.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

PrintPreview chosenPreview = nullptr;

void tellCannotPrint(QWidget& parent, const QString& why) {
    QMessageBox::warning(&parent, QStringLiteral("Drucken"),
                         QStringLiteral("Drucken ist nicht möglich: %1").arg(why));
}

} // namespace

void SetPrintPreview(PrintPreview preview) {
    chosenPreview = preview;
}

void ShowPrintPreview(QWidget& parent, const QString& documentName, const PaintPages& paint) {
    if (chosenPreview == nullptr) {
        tellCannotPrint(parent, QStringLiteral("Die Druckunterstützung ist nicht geladen."));
        return;
    }
    chosenPreview(parent, documentName, paint);
}

void PrintPreviewModule::Show(QWidget& parent, const QString& documentName,
                              const PaintPages& paint) {
    // Loaded once and kept for the program's life, like every module.
    static FeatureModule module(QString::fromLatin1(name), QCoreApplication::applicationFilePath());
    const auto show = module.function<Factory>(factory);
    if (show == nullptr) {
        tellCannotPrint(parent, module.errorString());
        return;
    }
    show(&parent, &documentName, &paint);
}

/*
 * Opens the print preview either through a function installed beforehand or through a factory from
 * a module, and answers with a German warning when there is none.
 */
#include "controls/print/PrintPreview.h"

#include "platform/ModuleLoader.h"

#include <QMessageBox>
#include <utility>

namespace {

PrintPreview chosenPreview;

void tellCannotPrint(QWidget& parent, const QString& why) {
    QMessageBox::warning(&parent, QStringLiteral("Drucken"),
                         QStringLiteral("Drucken ist nicht möglich: %1").arg(why));
}

} // namespace

void SetPrintPreview(PrintPreview preview) {
    chosenPreview = std::move(preview);
}

void ShowPrintPreview(QWidget& parent, const QString& documentName, const PaintPages& paint) {
    // Calling an empty std::function would throw, so the user gets a message instead. Installing
    // an empty preview leads back here.
    if (!chosenPreview) {
        tellCannotPrint(parent, QStringLiteral("Die Druckunterstützung ist nicht geladen."));
        return;
    }
    chosenPreview(parent, documentName, paint);
}

void PrintPreviewModule::Show(ModuleLoader& modules, QWidget& parent, const QString& documentName,
                              const PaintPages& paint) {
    // The result holds either the factory or the reason for its absence, which goes into the
    // message.
    const auto show = modules.factory<PrintPreviewModule>();
    if (!show) {
        tellCannotPrint(parent, show.why());
        return;
    }
    (*show)(&parent, &documentName, &paint);
}

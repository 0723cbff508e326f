/*
 * Sets up a printer and runs a modal preview dialog that calls back for the pages.
 */
#include "controls/print/PreviewAndPrint.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

void PreviewAndPrint(QWidget& parent, const QString& documentName, const PaintPages& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(documentName);
    QPrintPreviewDialog preview(&printer, &parent);
    preview.setWindowModality(Qt::WindowModal);
    // The dialog may ask for the pages repeatedly, so paint has to be repeatable. exec() blocks
    // until it closes, which keeps the captured reference valid.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &parent,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}

#pragma once

#include "controls/print/PrintPreview.h"

// The print preview itself, on Qt's print support (see PrintPreview.h): A4 portrait,
// high resolution, the document's name for the print queue.
void PreviewAndPrint(QWidget& parent, const QString& documentName, const PaintPages& paint);

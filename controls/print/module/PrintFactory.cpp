// The print preview as a module of its own (see PrintPreview.h).
#include "controls/print/PreviewAndPrint.h"

namespace {

void Preview(QWidget* parent, const QString* documentName, const PaintPages* paint) {
    PreviewAndPrint(*parent, *documentName, *paint);
}

} // namespace

KRONALT_MODULE_FACTORY(PrintPreviewModule, Preview)

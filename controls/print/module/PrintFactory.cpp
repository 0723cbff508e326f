// The print preview as a module of its own (see PrintPreview.h).
#include "controls/print/PreviewAndPrint.h"
#include "platform/FeatureModule.h"

KRONALT_FEATURE_FACTORY void KronaltPreviewAndPrint(QWidget* parent, const QString* documentName,
                                                    const PaintPages* paint) {
    PreviewAndPrint(*parent, *documentName, *paint);
}

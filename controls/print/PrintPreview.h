#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

// Paints a document's pages on a printer or any other paged device.
using PaintPages = std::function<void(QPagedPaintDevice&)>;

// Shows the print preview of a document on A4 portrait, modal to `parent`, and prints
// from it.
using PrintPreview = void (*)(QWidget& parent, const QString& documentName,
                              const PaintPages& paint);

// The print support (Qt's print module, the print dialogs, the printer plugins) is not
// part of the program's start: the program hands over the preview from its module
// (PrintPreviewModule::Show), tests the dialog itself (PreviewAndPrint), once before
// the first printout. Until then printing says that it cannot.
void SetPrintPreview(PrintPreview preview);
void ShowPrintPreview(QWidget& parent, const QString& documentName, const PaintPages& paint);

// The print preview from the module "kronalt-print" beside the running program, loaded
// at its first use; a message when it cannot be loaded.
namespace PrintPreviewModule {
inline constexpr auto name = "kronalt-print";
inline constexpr auto factory = "KronaltPreviewAndPrint";
using Factory = void (*)(QWidget*, const QString*, const PaintPages*);

void Show(QWidget& parent, const QString& documentName, const PaintPages& paint);
} // namespace PrintPreviewModule

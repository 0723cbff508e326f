#pragma once

#include "platform/ModuleInterface.h"

#include <QString>
#include <functional>

class ModuleLoader;
class QPagedPaintDevice;
class QWidget;

// Paints a document's pages on a printer or any other paged device.
using PaintPages = std::function<void(QPagedPaintDevice&)>;

// Shows the print preview of a document on A4 portrait, modal to `parent`, and prints
// from it.
using PrintPreview =
    std::function<void(QWidget& parent, const QString& documentName, const PaintPages& paint)>;

// The print support (Qt's print module, the print dialogs, the printer plugins) is not
// part of the program's start: the program hands over the preview from its module
// (PrintPreviewModule::Show), tests the dialog itself (PreviewAndPrint), once before
// the first printout. Until then printing says that it cannot.
void SetPrintPreview(PrintPreview preview);
void ShowPrintPreview(QWidget& parent, const QString& documentName, const PaintPages& paint);

// The print preview from the module "kronalt-print", loaded at its first use.
struct PrintPreviewModule {
    KRONALT_MODULE_INTERFACE(PrintPreviewModule, "kronalt-print", "de.kronalt.PrintPreview/1");
    using Factory = void(QWidget* parent, const QString* documentName, const PaintPages* paint);

    // A message when the module cannot be loaded.
    static void Show(ModuleLoader& modules, QWidget& parent, const QString& documentName,
                     const PaintPages& paint);
};

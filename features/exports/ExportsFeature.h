#pragma once

#include "feature/Feature.h"

#include <QString>
#include <memory>

class QAction;
class QToolButton;
class WordExport;
struct FeatureContext;

// The protocol's tool buttons and pop-up items that hand it to the word processor and to
// the spreadsheet program.
struct ExportControls {
    QToolButton* bWord;
    QAction* exporttoWord1;
    QToolButton* bExcel;
    QAction* exportexcel1;
};

// The exports of the protocol as it stands: to Word from the starting document, to Excel
// a cell per word. Their failures go to the standard error report.
class ExportsFeature final : public Feature {
public:
    ExportsFeature(FeatureContext& context, const ExportControls& controls,
                   QString wordTemplatePath);
    ~ExportsFeature() override;

    void exporttoWord1Click();
    void exportexcel1Click();

private:
    FeatureContext& context_;
    const std::unique_ptr<WordExport> wordExport_;
};

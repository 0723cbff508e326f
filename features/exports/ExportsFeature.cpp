#include "features/exports/ExportsFeature.h"

#include "controls/ErrorReport.h"
#include "feature/FeatureContext.h"
#include "protocol/ExcelExport.h"
#include "protocol/ProtocolPane.h"
#include "protocol/WordExport.h"

#include <QAction>
#include <QToolButton>

ExportsFeature::ExportsFeature(FeatureContext& context, const ExportControls& controls,
                               QString wordTemplatePath)
    : context_(context),
      wordExport_(std::make_unique<WordExport>(context.platform.automation,
                                               context.platform.wallClock, *controls.exporttoWord1,
                                               std::move(wordTemplatePath))) {
    connect(controls.bWord, &QToolButton::clicked, this, &ExportsFeature::exporttoWord1Click);
    connect(controls.exporttoWord1, &QAction::triggered, this, &ExportsFeature::exporttoWord1Click);
    connect(controls.bExcel, &QToolButton::clicked, this, &ExportsFeature::exportexcel1Click);
    connect(controls.exportexcel1, &QAction::triggered, this, &ExportsFeature::exportexcel1Click);
}

ExportsFeature::~ExportsFeature() = default;

// A document that was not saved goes to the standard error report, as a text file would.
void ExportsFeature::exporttoWord1Click() {
    runGuarded([this] { wordExport_->bWordClick(context_.pane.lines()); });
}

// Failures once the spreadsheet program is reached end the export with the standard error
// report; the cells written so far stay in the workbook.
void ExportsFeature::exportexcel1Click() {
    runGuarded([this] {
        ExportProtocolToExcel(context_.pane.lines(), context_.platform.automation, this);
    });
}

/*
 * Drives a spreadsheet program by name through automation calls. Connect has to succeed first,
 * because the other calls reach the program through excelApp, which throws while nothing is
 * connected. NewWorkbook puts the line counter back to 1, and each completed WriteLine moves it on
 * by one.
 */
#include "protocol/TExcel.h"

#include "platform/Automation.h"

namespace {

const QString excelId = QStringLiteral("Excel.Application");

} // namespace

TExcel::TExcel(Automation& automation, QObject* owner) : QObject(owner), automation_(automation) {}

TExcel::~TExcel() = default;

bool TExcel::Connect() {
    try {
        if (!ExcelNew_) {
            try {
                ExcelApp_ = automation_.attach(excelId);
            } catch (const EAutomationError&) {
                // Nothing running: start one below.
            }
        }
        if (!ExcelApp_)
            ExcelApp_ = automation_.create(excelId);
    } catch (const EAutomationError&) {
        return false;
    }
    ExcelApp_->setProperty(QStringLiteral("visible"), {}, true);
    return true;
}

AutomationObject& TExcel::excelApp() const {
    if (!ExcelApp_)
        throw EAutomationError("Excel.Application: not connected");
    return *ExcelApp_;
}

void TExcel::NewWorkbook() {
    line_ = 1;
    excelApp().callForObject(QStringLiteral("Workbooks"))->call(QStringLiteral("add"));
}

void TExcel::WriteLine() {
    AutomationObject& application = excelApp();
    for (int i = 1; i <= Values_.size(); ++i) {
        // Cells count from 1, the list from 0. With line_ 3, the second text goes to cell (3, 2)
        // when Horizontal_ is set and to (2, 3) otherwise.
        const AutomationArguments cell =
            Horizontal_ ? AutomationArguments{line_, i} : AutomationArguments{i, line_};
        application.setProperty(QStringLiteral("Cells"), cell, Values_.at(i - 1));
    }
    // A cell that fails throws past this step, so line_ still names the partly written line.
    ++line_;
}

void TExcel::AutoFitColumns() {
    AutomationObject& application = excelApp();
    application.callForObject(QStringLiteral("cells"))->call(QStringLiteral("select"));
    application.callForObject(QStringLiteral("Selection"))
        ->callForObject(QStringLiteral("Columns"))
        ->call(QStringLiteral("Autofit"));
}

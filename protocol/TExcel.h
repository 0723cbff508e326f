#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class Automation;
class AutomationObject;

// Writes lists of texts into consecutive rows (or columns) of a new spreadsheet
// workbook, through the spreadsheet program's automation object "Excel.Application".
// Only Connect catches failures: once connected, every failed call is thrown as
// EAutomationError to the caller. Releasing the component releases the spreadsheet
// program without asking it to quit, so the user keeps the workbook.
class TExcel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ExcelNew READ ExcelNew WRITE setExcelNew)
    Q_PROPERTY(bool Horizontal READ Horizontal WRITE setHorizontal)
    Q_PROPERTY(int line READ line WRITE setLine)
public:
    TExcel(Automation& automation, QObject* owner);
    ~TExcel() override;

    // True: Connect always starts a new spreadsheet program; false: it first attaches
    // to a running one.
    bool ExcelNew() const { return ExcelNew_; }
    void setExcelNew(bool value) { ExcelNew_ = value; }
    // True: WriteLine fills row `line`; false: column `line`.
    bool Horizontal() const { return Horizontal_; }
    void setHorizontal(bool value) { Horizontal_ = value; }
    // The row (or column) the next WriteLine fills, from 1.
    int line() const { return line_; }
    void setLine(int value) { line_ = value; }
    // The texts the next WriteLine writes, one cell each.
    const QStringList& Values() const { return Values_; }
    void setValues(QStringList values) { Values_ = std::move(values); }

    // Reaches the spreadsheet program and makes it visible; false when none can be reached.
    bool Connect();
    // Adds a workbook, which becomes the active one, and starts again at line 1.
    void NewWorkbook();
    // Writes Values at `line` of the active sheet, then moves to the next line, also
    // when there was nothing to write.
    void WriteLine();
    // Sizes every column of the active sheet to its contents.
    void AutoFitColumns();

private:
    AutomationObject& excelApp() const;

    Automation& automation_;
    bool ExcelNew_ = false;
    bool Horizontal_ = true;
    int line_ = 1;
    QStringList Values_;
    std::shared_ptr<AutomationObject> ExcelApp_;
};

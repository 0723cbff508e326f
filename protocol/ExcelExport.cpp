/*
 * Splits protocol lines into cell texts and writes them row by row through one TExcel, fitting the
 * columns at the end.
 */
#include "protocol/ExcelExport.h"

#include "protocol/TExcel.h"

#include <QRegularExpression>

QStringList ExcelCellTexts(const QString& line) {
    static const QRegularExpression separators(QStringLiteral("[ \t]+"));
    QStringList words = line.split(separators, Qt::SkipEmptyParts);
    for (QString& word : words) {
        // Only the first comma changes: "3,5,7" becomes "3.5,7".
        const qsizetype comma = word.indexOf(QLatin1Char(','));
        if (comma >= 0)
            word[comma] = QLatin1Char('.');
    }
    return words;
}

void ExportProtocolToExcel(const QStringList& lines, Automation& automation, QObject* owner) {
    TExcel excel(automation, owner);
    // Emptiness is tested first, so Connect() is not called for an empty protocol.
    if (lines.isEmpty() || !excel.Connect())
        return;
    excel.NewWorkbook();
    for (const QString& line : lines) {
        excel.setValues(ExcelCellTexts(line));
        excel.WriteLine();
    }
    excel.AutoFitColumns();
}

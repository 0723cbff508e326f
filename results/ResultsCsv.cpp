/*
 * Turns a results table into CSV bytes. Headings and rows take the same path: the time behind is
 * replaced, a column of seconds goes in after the shown time, and record passes each field through
 * neutralised and the quoting before joining them. Changing the columns of one without the other
 * would shift values under the wrong heading.
 */
#include "results/ResultsCsv.h"

namespace {

QString neutralised(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString field(const QString& text, QChar separator) {
    // The apostrophe is added before quoting, so it stands inside the quotes: with semicolons,
    // =A;B becomes "'=A;B".
    const QString value = neutralised(text);
    const bool quoted = value.contains(separator) || value.contains(QLatin1Char('"')) ||
                        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!quoted)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString seconds(const std::optional<ProtocolTime>& time, QChar decimalSeparator) {
    if (!time)
        return QString();
    // 1230 ms timed with two digits gives 1.23, or 1,23 in the German style.
    QString text = QString::number(time->milliseconds / 1000.0, 'f', time->fractionDigits);
    return text.replace(QLatin1Char('.'), decimalSeparator);
}

} // namespace

QByteArray ResultsCsv(const ResultsTable& table, CsvStyle style) {
    const bool german = style == CsvStyle::German;
    const QChar separator = german ? QLatin1Char(';') : QLatin1Char(',');
    const QChar decimalSeparator = german ? QLatin1Char(',') : QLatin1Char('.');
    constexpr int secondsColumn = ResultsTable::timeColumn + 1;

    const auto record = [separator](QStringList fields) {
        for (QString& text : fields)
            text = field(text, separator);
        return fields.join(separator) + QStringLiteral("\r\n");
    };

    // The time behind as a number a spreadsheet computes with; as text its "+" would
    // need the apostrophe that keeps formulas out.
    QStringList headings = table.headings;
    // Replaced before the insertion below, which moves the time behind from column 4 to 5. The
    // rows keep the same order of steps.
    headings[ResultsTable::behindColumn] = QStringLiteral("Rückstand (s)");
    headings.insert(secondsColumn, QStringLiteral("Zeit (s)"));
    QString text = record(headings);
    for (const ResultsTable::Row& row : table.rows) {
        QStringList cells = row.cells;
        cells[ResultsTable::behindColumn] = seconds(row.behind, decimalSeparator);
        cells.insert(secondsColumn, seconds(row.time, decimalSeparator));
        text += record(cells);
    }
    QByteArray bytes = german ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + text.toUtf8();
}

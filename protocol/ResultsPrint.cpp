#include "protocol/ResultsPrint.h"

// Placeholders until the printout is laid out: they keep the results window building.
void PaintResults(QPagedPaintDevice&, const ResultsTable&, const QString&) {}

std::optional<QString> WriteResultsPdf(const QString&, const ResultsTable&, const QString&) {
    return QStringLiteral("Der PDF-Ausdruck ist noch nicht eingebaut.");
}

std::optional<QString> WriteResultsCsvFile(const QString&, const ResultsTable&, CsvStyle) {
    return QStringLiteral("Das Schreiben der CSV-Datei ist noch nicht eingebaut.");
}

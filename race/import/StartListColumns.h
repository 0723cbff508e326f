#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The fields of a start list line that a column can fill.
enum class StartListField { StartNumber, Surname, FirstName, Club, Category, YearOfBirth };
inline constexpr int StartListFieldCount = 6;

// German name of a field, for the mapping dialog and messages.
QString StartListFieldName(StartListField field);

// Which column (from 0) fills each field; -1 for none.
struct ColumnMapping {
    std::array<int, StartListFieldCount> columns{-1, -1, -1, -1, -1, -1};

    int column(StartListField field) const { return columns[std::size_t(field)]; }
    void set(StartListField field, int column) { columns[std::size_t(field)] = column; }
    friend bool operator==(const ColumnMapping&, const ColumnMapping&) = default;
};

// The field a heading names, in German or English, as spreadsheets head their columns
// ("Startnummer", "Start-Nr.", "Bib", "Nachname", "Last name", "Jg.", ...): case, spaces,
// points and hyphens do not count.
std::optional<StartListField> RecognisedField(const QString& heading);

// Each field from the first column whose heading names it.
ColumnMapping RecognisedColumns(const QStringList& headings);

#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

// The geometry of the printed results list, kept apart from the painting so that it
// can be checked without a printer (its pages break by PaginateSections). Lengths are
// in the paint device's pixels.

// Where one column of the table stands within a row: `line` 0 is the row's first line.
struct ColumnPlace {
    double x = 0;
    double width = 0;
    int line = 0;

    friend bool operator==(const ColumnPlace&, const ColumnPlace&) = default;
};

struct ColumnLayout {
    std::vector<ColumnPlace> columns; // one for each column of the table
    int linesPerRow = 1;
};

struct ColumnSpacing {
    double pageWidth = 0;
    double gap = 0; // between two columns
    // The least the name and the note keep before the split times move to lines of
    // their own; below it a name would be elided to a few letters.
    double minimumTextWidth = 0;
};

// Places the columns of the results list (rank, number, name, time, time behind, the
// splits, the note; ResultsTable's order) across the page from their natural widths.
// The name and the note share what the other columns leave: the name its natural width
// where the note keeps its least, else each in proportion to its natural width (a name
// narrower than its text takes further lines of its row; see ResultsPrint). When the
// splits do not fit beside them, the row wraps rather than shrinking its font to an
// unreadable size: rank, number, name, time, time behind and note stay on the first
// line, and the splits follow in a grid of equal cells on further lines, indented under
// the name, as many lines as they need.
ColumnLayout LayOutColumns(const std::vector<double>& naturalWidths, const ColumnSpacing& spacing);

// A text in lines no wider than `width` as `advance` measures them, broken between
// words: a name too long for its column takes further lines of its row instead of
// losing its end. A single word wider than the column stays one line (the printout
// elides it). An empty text is one empty line.
QStringList WrapWords(const QString& text, double width,
                      const std::function<double(const QString&)>& advance);

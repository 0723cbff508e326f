#include "results/ResultsPageLayout.h"

#include "results/ResultsList.h"

#include <algorithm>
#include <cmath>

namespace {

// Shares `available` between name and note: the name its natural width while the note
// keeps its least (its natural width up to the minimum); else in proportion to their
// natural widths, neither below its least where the room allows.
std::pair<double, double> shareText(double available, double name, double note, double minimum) {
    const double noteLeast = std::min(note, minimum);
    if (name + noteLeast <= available || name + note <= 0)
        return {name, available - name};
    const double nameShare = std::min(available * name / (name + note), available - noteLeast);
    const double nameWidth =
        std::min({std::max(nameShare, std::min(minimum, name)), name, std::max(available, 0.0)});
    return {nameWidth, std::max(available - nameWidth, 0.0)};
}

} // namespace

ColumnLayout LayOutColumns(const std::vector<double>& naturalWidths, const ColumnSpacing& spacing) {
    constexpr std::size_t name = ResultsTable::nameColumn;
    constexpr std::size_t firstSplit = ResultsTable::firstSplitColumn;
    ColumnLayout layout;
    const std::size_t count = naturalWidths.size();
    layout.columns.resize(count);
    if (count <= firstSplit)
        return layout; // not a results table; nothing to place sensibly
    const std::size_t note = count - 1;
    const std::size_t splits = note - firstSplit;
    const double gap = spacing.gap;

    // The widest split cell sets every split cell, so that a wrapped grid lines up.
    double splitWidth = 0;
    for (std::size_t column = firstSplit; column < note; ++column)
        splitWidth = std::max(splitWidth, naturalWidths[column]);

    // Rank, number, time and the time behind, with their gaps and the gap before the note.
    double fixed = 0;
    for (std::size_t column = 0; column < firstSplit; ++column)
        if (column != name)
            fixed += naturalWidths[column];
    fixed += static_cast<double>(firstSplit) * gap;

    const double splitsInline = static_cast<double>(splits) * (splitWidth + gap);
    const auto least = [&](std::size_t column) {
        return std::min(naturalWidths[column], spacing.minimumTextWidth);
    };
    const bool oneLine = fixed + splitsInline + least(name) + least(note) <= spacing.pageWidth;
    const double textWidth = spacing.pageWidth - fixed - (oneLine ? splitsInline : 0);
    const auto [nameWidth, noteWidth] =
        shareText(textWidth, naturalWidths[name], naturalWidths[note], spacing.minimumTextWidth);

    double x = 0;
    const auto place = [&](std::size_t column, double width) {
        layout.columns[column] = {x, width, 0};
        x += width + gap;
    };
    for (std::size_t column = 0; column < firstSplit; ++column)
        place(column, column == name ? nameWidth : naturalWidths[column]);
    if (oneLine) {
        for (std::size_t column = firstSplit; column < note; ++column)
            place(column, splitWidth);
        place(note, noteWidth);
        return layout;
    }
    place(note, noteWidth);

    const double indent = layout.columns[name].x;
    const double cell = splitWidth + gap;
    const double fitting = cell > 0 ? std::floor((spacing.pageWidth - indent + gap) / cell) : 1.0;
    const std::size_t perLine =
        fitting >= 1 ? static_cast<std::size_t>(std::min(fitting, double(splits))) : 1;
    for (std::size_t split = 0; split < splits; ++split) {
        const double column = static_cast<double>(split % perLine);
        layout.columns[firstSplit + split] = {indent + column * cell, splitWidth,
                                              1 + static_cast<int>(split / perLine)};
    }
    layout.linesPerRow = 1 + static_cast<int>((splits + perLine - 1) / perLine);
    return layout;
}

QStringList WrapWords(const QString& text, double width,
                      const std::function<double(const QString&)>& advance) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || advance(longer) <= width) {
            line = longer;
            continue;
        }
        lines.append(line);
        line = word;
    }
    lines.append(line);
    return lines;
}

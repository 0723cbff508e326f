/*
 * Turns the ranked table into printed pages, a PDF or a CSV file. Printer and PDF share one
 * description of the document: its heading and a function that builds a ResultsPages for the frame
 * it is handed. ResultsPages does its measuring once, in its constructor: column widths first,
 * then the wrapped names, the row heights and the page breaks, each step using the one before.
 * Painting a page then reads these results, so the heights painted must equal the heights
 * measured. The CSV takes none of this path.
 */
#include "results/ResultsPrint.h"

#include "controls/DesignFont.h"
#include "controls/print/PageBreaks.h"
#include "controls/print/PrintedDocument.h"
#include "platform/SaveChosenFile.h"
#include "results/ResultsPageLayout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The line on top of every page, and the PDF's title: a list without a heading still
// says what it is.
QString shownHeading(const QString& heading) {
    // A heading of blanks counts as none: "  " gives "Ergebnisliste", " Lauf 1 " gives "Lauf 1".
    const QString text = heading.trimmed();
    return text.isEmpty() ? QStringLiteral("Ergebnisliste") : text;
}

// Numbers and times line up on their last digit; texts start on the left.
Qt::Alignment alignmentOf(int column, int columnCount) {
    // The note is found as the last column, because the number of splits before it varies.
    // Headings are aligned by the same rule as the cells under them.
    const bool text = column == ResultsTable::nameColumn || column == columnCount - 1;
    return (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

// The results list's body on one device: measured once, then painted page by page, the
// column headings on top of each page.
class ResultsPages final : public PageBody {
public:
    // The order of the steps matters: the layout gives the width at which names wrap, and
    // rowHeight() reads both layout_ and names_, so the page breaks come last.
    ResultsPages(const PageFrame& frame, const ResultsTable& table)
        : frame_(frame), table_(table), columnHeadingMetrics_(columnHeadingFont_, &frame.device()),
          cellMetrics_(cellFont_, &frame.device()) {
        lineHeight_ = frame.lineHeight();
        layout_ = LayOutColumns(naturalWidths(),
                                {frame.width(), frame.millimetres(2.5), frame.millimetres(30)});
        headingRowHeight_ = lineHeight_ * layout_.linesPerRow;
        // A table without headings yields no columns at all; the check keeps the index in range,
        // and names then wrap at the page width.
        const double nameWidth = layout_.columns.size() > ResultsTable::nameColumn
                                     ? layout_.columns[ResultsTable::nameColumn].width
                                     : frame.width();
        for (const ResultsTable::Row& row : table_.rows)
            names_.push_back(WrapWords(
                row.cells.value(ResultsTable::nameColumn), nameWidth,
                [this](const QString& text) { return cellMetrics_.horizontalAdvance(text); }));
        // The whole list is one section whose head is the row of column headings.
        SectionHeights heights{lineHeight_ * 0.6 + headingRowHeight_ + frame.millimetres(1), {}};
        // One height per row in the table's order, so that a block's row number also indexes
        // table_.rows and names_.
        for (std::size_t row = 0; row < table_.rows.size(); ++row)
            heights.rows.push_back(rowHeight(row));
        pages_ = PaginateSections({heights}, frame.bodyHeight());
    }

    std::size_t pageCount() const override { return pages_.size(); }

    // Walks down the page by the same heights that the page breaks were computed from. `page` must
    // be below pageCount().
    void paintPage(QPainter& painter, std::size_t page) const override {
        double y = frame_.bodyTop();
        for (const PageBlock& block : pages_[page]) {
            if (block.kind == PageBlock::Kind::Head) {
                y = paintHeadings(painter, y);
                continue;
            }
            paintRow(painter, block.row, y);
            y += rowHeight(block.row);
        }
    }

private:
    // The natural width of a column is its widest text, the heading measured in the heading font
    // and the cells in theirs. The headings decide how many columns there are.
    std::vector<double> naturalWidths() const {
        std::vector<double> widths;
        for (const QString& text : table_.headings)
            widths.push_back(columnHeadingMetrics_.horizontalAdvance(text));
        for (const ResultsTable::Row& row : table_.rows) {
            // A row may have fewer or more cells than there are headings; what goes beyond the
            // shorter of the two is not measured.
            const std::size_t count = std::min(widths.size(), std::size_t(row.cells.size()));
            for (std::size_t column = 0; column < count; ++column)
                widths[column] = std::max(
                    widths[column], cellMetrics_.horizontalAdvance(row.cells[qsizetype(column)]));
        }
        // Rounded up to whole pixels: 41.2 becomes 42, so a column given its natural width is not
        // narrower than its widest text.
        for (double& width : widths)
            width = std::ceil(width);
        return widths;
    }

    // The name's further lines push the splits' lines down.
    int nameLines(std::size_t row) const { return static_cast<int>(names_[row].size()); }
    // The name's first line shares the row's first line, hence the minus one: with splits on a
    // second line (linesPerRow 2) and a name of three lines, the row is 2 + 3 - 1 = 4 lines high.
    // An empty name still counts as one line.
    double rowHeight(std::size_t row) const {
        return lineHeight_ * (layout_.linesPerRow + nameLines(row) - 1);
    }

    // A row's cells, or the headings with no row; the name on as many lines as it takes.
    void paintCells(QPainter& painter, const QStringList& cells, double y,
                    const QFontMetricsF& metrics, const QStringList* nameParts = nullptr) const {
        const int count = static_cast<int>(layout_.columns.size());
        // How far the split lines move down: a name of three lines pushes them by two. The
        // headings pass no parts, so theirs stay where the layout put them.
        const int belowName = nameParts ? static_cast<int>(nameParts->size()) - 1 : 0;
        const auto paintText = [&](int column, const QString& text, int line) {
            const ColumnPlace& place = layout_.columns[column];
            const QRectF box(place.x, y + line * lineHeight_, place.width, lineHeight_);
            painter.drawText(box, alignmentOf(column, count),
                             metrics.elidedText(text, Qt::ElideRight, place.width));
        };
        // Stops at the shorter of layout and cells, so a short row leaves its last columns blank.
        for (int column = 0; column < count && column < cells.size(); ++column) {
            const int line = layout_.columns[column].line;
            if (column == ResultsTable::nameColumn && nameParts) {
                for (int part = 0; part < nameParts->size(); ++part)
                    paintText(column, nameParts->at(part), part);
                continue;
            }
            paintText(column, cells[column], line > 0 ? line + belowName : line);
        }
    }

    // The column headings and their rule; where the rows start.
    double paintHeadings(QPainter& painter, double y) const {
        // The space above, the heading row and the millimetre below add up to the head's height
        // given to PaginateSections in the constructor; change both together, or the rows no
        // longer end where the page breaks expect. The rule lies within that last millimetre.
        const double top = y + lineHeight_ * 0.6;
        painter.setFont(columnHeadingFont_);
        paintCells(painter, table_.headings, top, columnHeadingMetrics_);
        frame_.paintRule(painter, top + headingRowHeight_ + frame_.millimetres(0.5));
        return top + headingRowHeight_ + frame_.millimetres(1);
    }

    void paintRow(QPainter& painter, std::size_t row, double y) const {
        // Every second row is shaded, counted through the whole list and not afresh on each page.
        // The band goes first, since the text is painted over it.
        if (row % 2 == 1)
            frame_.paintBand(painter, y, rowHeight(row));
        // The headings leave their own font on the painter, so each row sets the cell font again.
        painter.setFont(cellFont_);
        painter.setPen(Qt::black);
        paintCells(painter, table_.rows[row].cells, y, cellMetrics_, &names_[row]);
    }

    // Both are references: the frame and the table must outlive this object, and the table must
    // not change between measuring and painting.
    const PageFrame& frame_;
    const ResultsTable& table_;
    // The fonts stand before the metrics because members are initialised in the order of
    // declaration, and the metrics are built from the fonts.
    const QFont columnHeadingFont_ = PrintType::font(PrintType::cellPoints, true);
    const QFont cellFont_ = PrintType::font(PrintType::cellPoints);
    const QFontMetricsF columnHeadingMetrics_;
    const QFontMetricsF cellMetrics_;
    ColumnLayout layout_;
    std::vector<QStringList> names_; // each row's name in the lines it takes
    std::vector<PageBlocks> pages_;
    double lineHeight_ = 0;
    double headingRowHeight_ = 0;
};

PrintedDocument resultsDocument(const ResultsTable& table, const QString& heading) {
    // The heading is settled here, but the table is captured by reference and read when the pages
    // are built. The document must therefore not be kept longer than the table; both callers below
    // use it up within one statement.
    return {shownHeading(heading), [&table](const PageFrame& frame) {
                return std::make_unique<ResultsPages>(frame, table);
            }};
}

} // namespace

void PaintResults(QPagedPaintDevice& device, const ResultsTable& table, const QString& heading) {
    PaintDocument(device, resultsDocument(table, heading));
}

std::optional<QString> WriteResultsPdf(const QString& path, const ResultsTable& table,
                                       const QString& heading) {
    return WriteDocumentPdf(path, resultsDocument(table, heading));
}

std::optional<QString> WriteResultsCsvFile(const QString& path, const ResultsTable& table,
                                           CsvStyle style) {
    // The complete text is made before SaveChosenFile is called. The user's heading has no part in
    // it.
    return SaveChosenFile(path, ResultsCsv(table, style), QStringLiteral("Die CSV-Datei"));
}

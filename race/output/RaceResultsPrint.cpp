/*
 * Lays out and paints the results for whichever device they are printed on. `RaceResultsDocument`
 * hands over the heading and a function that makes a body for a given frame. The body measures its
 * columns and breaks its pages once, on construction; painting then only walks the blocks of the
 * page asked for. Page breaks are counted in whole lines, so what a block paints must be as high
 * as what was counted for it.
 */
#include "controls/DesignFont.h"
#include "controls/print/PageBreaks.h"
#include "controls/print/PrintedDocument.h"
#include "race/output/RaceResultsFiles.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double titlePoints = 11;
// A category's head in lines of the body: its title takes two, its column headings one.
constexpr int titleLines = 2;
constexpr int headLines = titleLines + 1;

// The race results' body on one device: a section per category, broken into pages in
// lines of the body.
class RaceResultsPages final : public PageBody {
public:
    // The metrics are taken for the frame's device, so the measured widths are in the units the
    // painter draws in.
    RaceResultsPages(const PageFrame& frame, const RaceResultsSheet& sheet)
        : frame_(frame), sheet_(sheet), boldMetrics_(boldFont_, &frame.device()),
          cellMetrics_(cellFont_, &frame.device()), lineHeight_(frame.lineHeight()) {
        layOutColumns();
        std::vector<SectionHeights> sections;
        for (const RaceResultsSheet::Section& section : sheet_.sections)
            sections.push_back({headLines, std::vector<double>(section.rows.size(), 1.0)});
        // A line's room stays free below the heading.
        const int bodyLines = static_cast<int>((frame.bodyHeight() - lineHeight_) / lineHeight_);
        // A body 41.7 lines high leaves 40.7 below the free line, cut down to 40, so that no row
        // is begun that would not fit whole.
        pages_ = PaginateSections(sections, bodyLines);
    }

    std::size_t pageCount() const override { return pages_.size(); }

    void paintPage(QPainter& painter, std::size_t page) const override {
        // Skips the same line that the constructor took off the body's height; the two must change
        // together. Each block then returns the y at which the next one starts.
        double y = frame_.bodyTop() + lineHeight_;
        for (const PageBlock& block : pages_[page])
            y = block.kind == PageBlock::Kind::Head ? paintHead(painter, block, y)
                                                    : paintRow(painter, block, y);
    }

private:
    double millimetres(double length) const { return frame_.millimetres(length); }

    // The same columns that the model aligns left in the window.
    bool isText(int column) const {
        return column == RaceResultsSheet::nameColumn ||
               column == RaceResultsSheet::nameColumn + 1 || column == sheet_.headings.size() - 1;
    }

    // Numbers and times take their natural widths. Name and club keep theirs while the
    // status keeps at least 30 mm; else they share what is left in proportion. What does
    // not fit is elided.
    void layOutColumns() {
        const qsizetype count = sheet_.headings.size();
        std::vector<double> widths(std::size_t(count), 0.0);
        for (qsizetype column = 0; column < count; ++column)
            widths[std::size_t(column)] = boldMetrics_.horizontalAdvance(sheet_.headings[column]);
        // Each column becomes as wide as its widest text, the heading included. Cells beyond the
        // headings are not measured.
        for (const RaceResultsSheet::Section& section : sheet_.sections)
            for (const RaceResultsSheet::Row& row : section.rows)
                for (qsizetype column = 0; column < std::min(count, row.cells.size()); ++column)
                    widths[std::size_t(column)] =
                        std::max(widths[std::size_t(column)],
                                 cellMetrics_.horizontalAdvance(row.cells[column]));
        const double gap = millimetres(2.5);
        const std::size_t name = RaceResultsSheet::nameColumn;
        const std::size_t club = name + 1;
        const std::size_t status = std::size_t(count - 1);
        // Gaps lie between columns only: eight columns have seven.
        double fixed = gap * double(count - 1);
        for (std::size_t column = 0; column < std::size_t(count); ++column) {
            // Rounded up so that a fraction of a unit does not get the widest text elided.
            widths[column] = std::ceil(widths[column]);
            if (column != name && column != club && column != status)
                fixed += widths[column];
        }
        const double available = std::max(0.0, frame_.width() - fixed);
        // With 120 mm available, a name of 60, a club of 60 and a status of 45, nothing would be
        // left for the status, so it gets its 30 mm. A status that needs only 20 gets 20.
        widths[status] = std::min(
            widths[status], std::max(available - widths[name] - widths[club], millimetres(30)));
        const double names = widths[name] + widths[club];
        const double left = std::max(0.0, available - widths[status]);
        // In that example 90 mm are left for 120, so name and club shrink by the same factor of
        // 0.75 to 45 each. `names` keeps the old sum while both are scaled.
        if (names > left && names > 0) {
            widths[name] *= left / names;
            widths[club] *= left / names;
        }
        double x = 0;
        // Turns the widths into left edges; it appends to `columns_`, so the layout must run once
        // per body.
        for (const double width : widths) {
            columns_.push_back({x, width});
            x += width + gap;
        }
    }

    void paintCells(QPainter& painter, const QStringList& cells, double y,
                    const QFontMetricsF& metrics) const {
        for (int column = 0; column < int(columns_.size()) && column < cells.size(); ++column) {
            const auto [x, width] = columns_[std::size_t(column)];
            const Qt::Alignment alignment =
                (isText(column) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            // `metrics` must belong to the font the painter has set, else the text is cut at the
            // wrong length.
            painter.drawText(QRectF(x, y, width, lineHeight_), alignment,
                             metrics.elidedText(cells[column], Qt::ElideRight, width));
        }
    }

    // A category's title and its column headings with their rule.
    double paintHead(QPainter& painter, const PageBlock& block, double y) const {
        const RaceResultsSheet::Section& section = sheet_.sections[block.section];
        painter.setFont(titleFont_);
        const QString title = block.continued ? section.category + QStringLiteral(" (Fortsetzung)")
                                              : section.category;
        // The title sits at the bottom of its two lines: 0.6 of a line stays free above it and 1.4
        // hold the text.
        painter.drawText(QRectF(0, y + lineHeight_ * 0.6, frame_.width(), lineHeight_ * 1.4),
                         Qt::AlignLeft | Qt::AlignBottom, title);
        y += titleLines * lineHeight_;
        painter.setFont(boldFont_);
        paintCells(painter, sheet_.headings, y, boldMetrics_);
        frame_.paintRule(painter, y + lineHeight_);
        // Two lines for the title and one for the headings, the three that `headLines` counts.
        return y + lineHeight_;
    }

    double paintRow(QPainter& painter, const PageBlock& block, double y) const {
        // Rows are counted within their category, so each category starts without a band and the
        // alternation carries on over a page break.
        if (block.row % 2 == 1)
            frame_.paintBand(painter, y, lineHeight_);
        painter.setFont(cellFont_);
        // Set for every row, so that its text does not depend on what was painted before it.
        painter.setPen(Qt::black);
        paintCells(painter, sheet_.sections[block.section].rows[block.row].cells, y, cellMetrics_);
        return y + lineHeight_;
    }

    // Left edge and width in device units, one per heading and in the same order.
    struct Column {
        double x = 0;
        double width = 0;
    };

    // Both are only referred to, so the frame too must outlive the body.
    const PageFrame& frame_;
    const RaceResultsSheet& sheet_;
    // The fonts must stay declared before the metrics, which are built from them in the order of
    // declaration.
    const QFont titleFont_ = PrintType::font(titlePoints, true);
    const QFont boldFont_ = PrintType::font(PrintType::cellPoints, true);
    const QFont cellFont_ = PrintType::font(PrintType::cellPoints);
    const QFontMetricsF boldMetrics_;
    const QFontMetricsF cellMetrics_;
    const double lineHeight_;
    std::vector<Column> columns_;
    std::vector<PageBlocks> pages_;
};

} // namespace

PrintedDocument RaceResultsDocument(const RaceResultsSheet& sheet) {
    // Every call makes a new body, so each frame gets widths and page breaks of its own.
    return {sheet.heading, [&sheet](const PageFrame& frame) {
                return std::make_unique<RaceResultsPages>(frame, sheet);
            }};
}

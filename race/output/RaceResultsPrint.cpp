#include "controls/DesignFont.h"
#include "race/output/RaceResultsFiles.h"
#include "race/output/RaceResultsPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double titlePoints = 11;

class RaceResultsPrintout {
public:
    RaceResultsPrintout(QPagedPaintDevice& device, const RaceResultsSheet& sheet)
        : device_(device), sheet_(sheet), boldMetrics_(boldFont_, &device),
          cellMetrics_(cellFont_, &device) {
        lineHeight_ = points(PrintType::cellPoints * PrintType::lineSpacing);
        headHeight_ = points(PrintType::headingPoints * PrintType::lineSpacing) + lineHeight_;
        footHeight_ = points(PrintType::footPoints * PrintType::lineSpacing) + lineHeight_;
        layOutColumns();
    }

    void paint() {
        QPainter painter;
        if (!painter.begin(&device_))
            return;
        std::vector<std::size_t> sizes;
        for (const RaceResultsSheet::Section& section : sheet_.sections)
            sizes.push_back(section.rows.size());
        const int bodyLines =
            static_cast<int>((device_.height() - headHeight_ - footHeight_) / lineHeight_);
        const auto pages = PaginateRaceResults(sizes, bodyLines);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                device_.newPage();
            paintHead(painter);
            double y = headHeight_;
            for (const PrintLine& line : pages[page])
                y = paintLine(painter, line, y);
            paintFoot(painter, int(page) + 1, int(pages.size()));
        }
    }

private:
    double millimetres(double length) const { return length * device_.logicalDpiX() / 25.4; }
    double points(double length) const { return length * device_.logicalDpiY() / 72.0; }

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
        double fixed = gap * double(count - 1);
        for (std::size_t column = 0; column < std::size_t(count); ++column) {
            widths[column] = std::ceil(widths[column]);
            if (column != name && column != club && column != status)
                fixed += widths[column];
        }
        const double available = std::max(0.0, device_.width() - fixed);
        widths[status] = std::min(
            widths[status], std::max(available - widths[name] - widths[club], millimetres(30)));
        const double names = widths[name] + widths[club];
        const double left = std::max(0.0, available - widths[status]);
        if (names > left && names > 0) {
            widths[name] *= left / names;
            widths[club] *= left / names;
        }
        double x = 0;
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
            painter.drawText(QRectF(x, y, width, lineHeight_), alignment,
                             metrics.elidedText(cells[column], Qt::ElideRight, width));
        }
    }

    double paintLine(QPainter& painter, const PrintLine& line, double y) const {
        const RaceResultsSheet::Section& section = sheet_.sections[line.section];
        switch (line.kind) {
        case PrintLine::Kind::Title: {
            painter.setFont(titleFont_);
            const QString title = line.continued
                                      ? section.category + QStringLiteral(" (Fortsetzung)")
                                      : section.category;
            painter.drawText(QRectF(0, y + lineHeight_ * 0.6, device_.width(), lineHeight_ * 1.4),
                             Qt::AlignLeft | Qt::AlignBottom, title);
            return y + 2 * lineHeight_;
        }
        case PrintLine::Kind::Headings:
            painter.setFont(boldFont_);
            paintCells(painter, sheet_.headings, y, boldMetrics_);
            painter.setPen(QPen(Qt::black, millimetres(0.25)));
            painter.drawLine(QPointF(0, y + lineHeight_),
                             QPointF(device_.width(), y + lineHeight_));
            return y + lineHeight_;
        case PrintLine::Kind::Row:
            // Every other row on a light band, so the eye keeps the line across the page.
            if (line.row % 2 == 1)
                painter.fillRect(QRectF(0, y, device_.width(), lineHeight_),
                                 QColor(0xEE, 0xEE, 0xEE));
            painter.setFont(cellFont_);
            painter.setPen(Qt::black);
            paintCells(painter, section.rows[line.row].cells, y, cellMetrics_);
            return y + lineHeight_;
        }
        return y;
    }

    void paintHead(QPainter& painter) const {
        painter.setFont(headingFont_);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(headingFont_, &device_);
        painter.drawText(QRectF(0, 0, device_.width(),
                                points(PrintType::headingPoints * PrintType::lineSpacing)),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(sheet_.heading, Qt::ElideRight, device_.width()));
    }

    void paintFoot(QPainter& painter, int page, int pageCount) const {
        painter.setFont(footFont_);
        const double height = points(PrintType::footPoints * PrintType::lineSpacing);
        painter.drawText(QRectF(0, device_.height() - height, device_.width(), height),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount));
    }

    struct Column {
        double x = 0;
        double width = 0;
    };

    QPagedPaintDevice& device_;
    const RaceResultsSheet& sheet_;
    const QFont headingFont_ = PrintType::font(PrintType::headingPoints, true);
    const QFont titleFont_ = PrintType::font(titlePoints, true);
    const QFont boldFont_ = PrintType::font(PrintType::cellPoints, true);
    const QFont cellFont_ = PrintType::font(PrintType::cellPoints);
    const QFont footFont_ = PrintType::font(PrintType::footPoints);
    const QFontMetricsF boldMetrics_;
    const QFontMetricsF cellMetrics_;
    std::vector<Column> columns_;
    double lineHeight_ = 0;
    double headHeight_ = 0;
    double footHeight_ = 0;
};

} // namespace

void PaintRaceResults(QPagedPaintDevice& device, const RaceResultsSheet& sheet) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
    RaceResultsPrintout(device, sheet).paint();
}

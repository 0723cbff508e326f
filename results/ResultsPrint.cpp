#include "results/ResultsPrint.h"

#include "controls/DesignFont.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "results/ResultsPageLayout.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

// The line on top of every page, and the PDF's title: a list without a heading still
// says what it is.
QString shownHeading(const QString& heading) {
    const QString text = heading.trimmed();
    return text.isEmpty() ? QStringLiteral("Ergebnisliste") : text;
}

// Numbers and times line up on their last digit; texts start on the left.
Qt::Alignment alignmentOf(int column, int columnCount) {
    const bool text = column == ResultsTable::nameColumn || column == columnCount - 1;
    return (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

// One printout of the results list: measured once, then painted page by page.
class ResultsPrintout {
public:
    ResultsPrintout(QPagedPaintDevice& device, const ResultsTable& table, const QString& heading)
        : device_(device), table_(table), heading_(shownHeading(heading)),
          headingMetrics_(headingFont_, &device),
          columnHeadingMetrics_(columnHeadingFont_, &device), cellMetrics_(cellFont_, &device) {
        headingHeight_ = points(PrintType::headingPoints * PrintType::lineSpacing);
        lineHeight_ = points(PrintType::cellPoints * PrintType::lineSpacing);
        footTextHeight_ = points(PrintType::footPoints * PrintType::lineSpacing);
        layout_ = LayOutColumns(naturalWidths(), {static_cast<double>(device.width()),
                                                  millimetres(2.5), millimetres(30)});
        headingRowHeight_ = lineHeight_ * layout_.linesPerRow;
        headHeight_ = headingHeight_ + lineHeight_ * 0.6 + headingRowHeight_ + millimetres(1);
        footHeight_ = footTextHeight_ + lineHeight_;
        const double nameWidth = layout_.columns.size() > ResultsTable::nameColumn
                                     ? layout_.columns[ResultsTable::nameColumn].width
                                     : device.width();
        for (const ResultsTable::Row& row : table_.rows)
            names_.push_back(WrapWords(
                row.cells.value(ResultsTable::nameColumn), nameWidth,
                [this](const QString& text) { return cellMetrics_.horizontalAdvance(text); }));
    }

    void paint() {
        QPainter painter;
        if (!painter.begin(&device_))
            return;
        std::vector<double> rowHeights;
        for (std::size_t row = 0; row < table_.rows.size(); ++row)
            rowHeights.push_back(rowHeight(row));
        const std::vector<PageRows> pages =
            PaginateRows(rowHeights, device_.height() - headHeight_ - footHeight_);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                device_.newPage();
            paintHead(painter);
            double y = headHeight_;
            for (std::size_t row = pages[page].first; row < pages[page].first + pages[page].count;
                 y += rowHeight(row), ++row)
                paintRow(painter, row, y);
            paintFoot(painter, static_cast<int>(page) + 1, static_cast<int>(pages.size()));
        }
    }

private:
    double millimetres(double length) const { return length * device_.logicalDpiX() / 25.4; }
    double points(double length) const { return length * device_.logicalDpiY() / 72.0; }

    std::vector<double> naturalWidths() const {
        std::vector<double> widths;
        for (const QString& text : table_.headings)
            widths.push_back(columnHeadingMetrics_.horizontalAdvance(text));
        for (const ResultsTable::Row& row : table_.rows) {
            const std::size_t count = std::min(widths.size(), std::size_t(row.cells.size()));
            for (std::size_t column = 0; column < count; ++column)
                widths[column] = std::max(
                    widths[column], cellMetrics_.horizontalAdvance(row.cells[qsizetype(column)]));
        }
        for (double& width : widths)
            width = std::ceil(width);
        return widths;
    }

    // The name's further lines push the splits' lines down.
    int nameLines(std::size_t row) const { return static_cast<int>(names_[row].size()); }
    double rowHeight(std::size_t row) const {
        return lineHeight_ * (layout_.linesPerRow + nameLines(row) - 1);
    }

    // A row's cells, or the headings with no row; the name on as many lines as it takes.
    void paintCells(QPainter& painter, const QStringList& cells, double y,
                    const QFontMetricsF& metrics, const QStringList* nameParts = nullptr) const {
        const int count = static_cast<int>(layout_.columns.size());
        const int belowName = nameParts ? static_cast<int>(nameParts->size()) - 1 : 0;
        const auto paintText = [&](int column, const QString& text, int line) {
            const ColumnPlace& place = layout_.columns[column];
            const QRectF box(place.x, y + line * lineHeight_, place.width, lineHeight_);
            painter.drawText(box, alignmentOf(column, count),
                             metrics.elidedText(text, Qt::ElideRight, place.width));
        };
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

    void paintHead(QPainter& painter) const {
        painter.setFont(headingFont_);
        painter.drawText(QRectF(0, 0, device_.width(), headingHeight_),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         headingMetrics_.elidedText(heading_, Qt::ElideRight, device_.width()));
        const double top = headingHeight_ + lineHeight_ * 0.6;
        painter.setFont(columnHeadingFont_);
        paintCells(painter, table_.headings, top, columnHeadingMetrics_);
        const double rule = top + headingRowHeight_ + millimetres(0.5);
        painter.setPen(QPen(Qt::black, millimetres(0.25)));
        painter.drawLine(QPointF(0, rule), QPointF(device_.width(), rule));
    }

    // Every other row on a light band, so the eye keeps the line across the page.
    void paintRow(QPainter& painter, std::size_t row, double y) const {
        if (row % 2 == 1)
            painter.fillRect(QRectF(0, y, device_.width(), rowHeight(row)),
                             QColor(0xEE, 0xEE, 0xEE));
        painter.setFont(cellFont_);
        painter.setPen(Qt::black);
        paintCells(painter, table_.rows[row].cells, y, cellMetrics_, &names_[row]);
    }

    void paintFoot(QPainter& painter, int page, int pageCount) const {
        painter.setFont(footFont_);
        painter.drawText(
            QRectF(0, device_.height() - footTextHeight_, device_.width(), footTextHeight_),
            Qt::AlignHCenter | Qt::AlignBottom,
            QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount));
    }

    QPagedPaintDevice& device_;
    const ResultsTable& table_;
    const QString heading_;
    const QFont headingFont_ = PrintType::font(PrintType::headingPoints, true);
    const QFont columnHeadingFont_ = PrintType::font(PrintType::cellPoints, true);
    const QFont cellFont_ = PrintType::font(PrintType::cellPoints);
    const QFont footFont_ = PrintType::font(PrintType::footPoints);
    const QFontMetricsF headingMetrics_;
    const QFontMetricsF columnHeadingMetrics_;
    const QFontMetricsF cellMetrics_;
    ColumnLayout layout_;
    std::vector<QStringList> names_; // each row's name in the lines it takes
    double headingHeight_ = 0;
    double lineHeight_ = 0;
    double footTextHeight_ = 0;
    double headingRowHeight_ = 0;
    double headHeight_ = 0;
    double footHeight_ = 0;
};

// The German message for a file that could not be written, with the system's reason.
QString notWritten(const QString& what, const EFileError& error) {
    return QStringLiteral("%1 konnte nicht gespeichert werden:\n%2")
        .arg(what, QString::fromLocal8Bit(error.what()));
}

std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes,
                                  const QString& what) {
    try {
        // The user chose the file: a link there is followed, as any editor does.
        AtomicFile::replace(path, bytes, AtomicFile::Links::ReplaceTarget);
    } catch (const EFileError& error) {
        return notWritten(what, error);
    }
    return std::nullopt;
}

} // namespace

void PaintResults(QPagedPaintDevice& device, const ResultsTable& table, const QString& heading) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
    ResultsPrintout(device, table, heading).paint();
}

std::optional<QString> WriteResultsPdf(const QString& path, const ResultsTable& table,
                                       const QString& heading) {
    // The PDF is made in memory and then written whole, so that a failed write never
    // leaves half a document behind.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(shownHeading(heading));
        writer.setCreator(QStringLiteral("Kronalt"));
        PaintResults(writer, table, heading);
    }
    if (bytes.isEmpty())
        return QStringLiteral("Die PDF-Datei konnte nicht erzeugt werden.");
    return writeWhole(path, bytes, QStringLiteral("Die PDF-Datei"));
}

std::optional<QString> WriteResultsCsvFile(const QString& path, const ResultsTable& table,
                                           CsvStyle style) {
    return writeWhole(path, ResultsCsv(table, style), QStringLiteral("Die CSV-Datei"));
}

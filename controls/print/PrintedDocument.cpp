/*
 * Paints a document page by page on a paged device, and into a PDF in memory by the same routine.
 * The page layout is set first, because PageFrame measures the device and the body is laid out
 * from those measures. Only then does painting begin, with heading, body and foot for each page.
 * The PDF path merely supplies another device and passes the finished bytes on to be saved.
 */
#include "controls/print/PrintedDocument.h"

#include "controls/DesignFont.h"
#include "platform/SaveChosenFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

const QColor bandColor(0xEE, 0xEE, 0xEE);

} // namespace

// These heights are computed once from the device's resolution, so the resolution must be settled
// before a frame is made. Width and page height are asked of the device on each call.
PageFrame::PageFrame(QPagedPaintDevice& device) : device_(device) {
    headingHeight_ = points(PrintType::headingPoints * PrintType::lineSpacing);
    lineHeight_ = points(PrintType::cellPoints * PrintType::lineSpacing);
    footTextHeight_ = points(PrintType::footPoints * PrintType::lineSpacing);
}

double PageFrame::width() const {
    return device_.width();
}

double PageFrame::bodyHeight() const {
    // The page number stands a line below the body.
    return device_.height() - headingHeight_ - footTextHeight_ - lineHeight_;
}

// An inch is 25.4 mm, so at 300 dpi a length of 25.4 gives 300 pixels.
double PageFrame::millimetres(double length) const {
    return length * device_.logicalDpiX() / 25.4;
}

// An inch is 72 points, so at 300 dpi a length of 12 gives 50 pixels. Text heights use the
// vertical resolution, millimetres the horizontal one.
double PageFrame::points(double length) const {
    return length * device_.logicalDpiY() / 72.0;
}

void PageFrame::paintBand(QPainter& painter, double y, double height) const {
    painter.fillRect(QRectF(0, y, width(), height), bandColor);
}

void PageFrame::paintRule(QPainter& painter, double y) const {
    painter.setPen(QPen(Qt::black, millimetres(0.25)));
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

void PageFrame::paintHeading(QPainter& painter, const QString& heading) const {
    const QFont font = PrintType::font(PrintType::headingPoints, true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured for the device rather than the screen, so that the heading is shortened at the
    // width it really takes on paper.
    const QFontMetricsF metrics(font, &device_);
    painter.drawText(QRectF(0, 0, width(), headingHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(heading, Qt::ElideRight, width()));
}

void PageFrame::paintFoot(QPainter& painter, std::size_t page, std::size_t pageCount) const {
    painter.setFont(PrintType::font(PrintType::footPoints));
    painter.drawText(QRectF(0, device_.height() - footTextHeight_, width(), footTextHeight_),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount));
}

void PaintDocument(QPagedPaintDevice& device, const PrintedDocument& document) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
    const PageFrame frame(device);
    const std::unique_ptr<PageBody> body = document.layOut(frame);
    QPainter painter;
    // A device that cannot be painted on gets no pages, and the caller is not told.
    if (!painter.begin(&device))
        return;
    const std::size_t pageCount = body->pageCount();
    for (std::size_t page = 0; page < pageCount; ++page) {
        // begin() has already opened the first page; a call for page 0 would put an empty sheet in
        // front.
        if (page > 0)
            device.newPage();
        frame.paintHeading(painter, document.heading);
        body->paintPage(painter, page);
        // Pages count from 0 inside and from 1 on paper.
        frame.paintFoot(painter, page + 1, pageCount);
    }
}

std::optional<QString> WriteDocumentPdf(const QString& path, const PrintedDocument& document) {
    QByteArray bytes;
    {
        // The writer and the buffer live only in this block, so both are closed before the bytes
        // are looked at. The writer goes first, as it still needs the buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(document.heading);
        writer.setCreator(QStringLiteral("Kronalt"));
        PaintDocument(writer, document);
    }
    // Catches the case where nothing was written, so that no empty file is saved.
    if (bytes.isEmpty())
        return QStringLiteral("Die PDF-Datei konnte nicht erzeugt werden.");
    return SaveChosenFile(path, bytes, QStringLiteral("Die PDF-Datei"));
}

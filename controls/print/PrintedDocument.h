#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;
struct PrintedDocument;

// The one way a list goes to paper: the preview and the printer (ShowPrintPreview) and
// the PDF file all paint a PrintedDocument with PaintDocument.

// A page of a printed list on one device, A4 portrait: the heading on top, "Seite n
// von m" at the foot, the list's body between them. Lengths in the device's pixels,
// measured from the device, so that a printer of any resolution breaks the pages where
// the PDF does.
class PageFrame {
public:
    explicit PageFrame(QPagedPaintDevice& device);

    QPagedPaintDevice& device() const { return device_; }
    double width() const;
    // Where the body starts (right below the heading) and how much room it has.
    double bodyTop() const { return headingHeight_; }
    double bodyHeight() const;
    // The height of a line of the lists' cells (PrintType::cellPoints).
    double lineHeight() const { return lineHeight_; }
    double millimetres(double length) const;
    double points(double length) const;

    // A row on a light band, so the eye keeps the line across the page.
    void paintBand(QPainter& painter, double y, double height) const;
    // The rule below a row of column headings.
    void paintRule(QPainter& painter, double y) const;

private:
    friend void PaintDocument(QPagedPaintDevice&, const PrintedDocument&);
    void paintHeading(QPainter& painter, const QString& heading) const;
    void paintFoot(QPainter& painter, std::size_t page, std::size_t pageCount) const;

    QPagedPaintDevice& device_;
    double headingHeight_ = 0;
    double lineHeight_ = 0;
    double footTextHeight_ = 0;
};

// A list's body laid out on one device: its pages, each painted below the heading.
class PageBody {
public:
    virtual ~PageBody() = default;
    virtual std::size_t pageCount() const = 0;
    virtual void paintPage(QPainter& painter, std::size_t page) const = 0;
};

// A document of pages: the heading on every page (and the PDF's title), and the body
// laid out for the frame of the device it goes to.
struct PrintedDocument {
    QString heading;
    std::function<std::unique_ptr<PageBody>(const PageFrame&)> layOut;
};

// Sets the device's page layout (A4 portrait, margins of 15 mm, 12 mm at the foot),
// lays the body out on it and paints every page with its heading and number.
void PaintDocument(QPagedPaintDevice& device, const PrintedDocument& document);

// The document as a PDF file, A4 at 300 dpi with the heading as its title; made in
// memory and written whole, so that a failed write leaves no half document. Nothing on
// success, else why not, in German.
std::optional<QString> WriteDocumentPdf(const QString& path, const PrintedDocument& document);

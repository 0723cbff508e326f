#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>
#include <variant>
#include <vector>

// How a cell looks: what the workbooks of this program need, nothing more.
struct XlsxStyle {
    bool bold = false;
    double fontSize = 0;          // in points; 0 keeps the default
    QByteArray numberFormat = {}; // "0.00", "[h]:mm:ss.0"; empty for the general format
    bool alignRight = false;

    friend bool operator==(const XlsxStyle&, const XlsxStyle&) = default;
};

// One worksheet as it goes to the file. Rows and columns count from 0. Cells are added
// row by row, each row from left to right: the writer streams them to disk in that
// order, so a long sheet never sits in its memory a second time.
class XlsxSheet {
public:
    using StyleId = int; // 0 is the plain cell
    using Value = std::variant<QString, double>;
    struct Cell {
        int row = 0;
        int column = 0;
        Value value;
        StyleId style = 0;
    };

    explicit XlsxSheet(QString name) : name_(std::move(name)) {}

    // The id of a style, the same one for an equal style.
    StyleId style(const XlsxStyle& look);
    // Widths in character widths; a column not set keeps the default width.
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    // A text cell holds its text whatever it looks like: "=1+2" is never run as a formula.
    void addText(int row, int column, const QString& text, StyleId style = 0);
    void addNumber(int row, int column, double number, StyleId style = 0);

    const QString& name() const { return name_; }
    const std::vector<XlsxStyle>& styles() const { return styles_; }
    const std::map<int, double>& columnWidths() const { return columnWidths_; }
    const std::vector<Cell>& cells() const { return cells_; }

private:
    void add(Cell cell);

    QString name_;
    std::vector<XlsxStyle> styles_{XlsxStyle{}};
    std::map<int, double> columnWidths_;
    std::vector<Cell> cells_;
};

using XlsxWorkbook = std::vector<XlsxSheet>;

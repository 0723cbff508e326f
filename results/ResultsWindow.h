#pragma once

#include "results/ResultsListModel.h"
#include "results/ResultsPrint.h"

#include <QWidget>
#include <functional>
#include <optional>

class QFileDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class WallClock;

// Where the results list goes besides the screen: the printout's and the files' own
// functions, unless a test puts others in. A writer returns why it failed, or nothing.
struct ResultsOutput {
    std::function<void(QPagedPaintDevice&, const ResultsTable&, const QString& heading)> paint =
        PaintResults;
    std::function<std::optional<QString>(const QString& path, const ResultsTable&,
                                         const QString& heading)>
        writePdf = WriteResultsPdf;
    std::function<std::optional<QString>(const QString& path, const ResultsTable&, CsvStyle)>
        writeCsv = WriteResultsCsvFile;
};

struct ResultsWindowControls {
    QLineEdit* heading;
    QTableView* table;
    QRadioButton* byTime;
    QRadioButton* byNumber;
    QPushButton* print;
    QPushButton* pdf;
    QPushButton* csv;
};

// "Ergebnisliste": the runs of the protocol ranked in a table, ordered by time or by
// number (the buttons) or by any column (a click on its heading) and kept up to date
// while the window shows; printed, or saved as PDF or CSV
// under the heading the user typed (prefilled with today's date).
//
// A window of its own rather than a child of the main window: its dialogs are modal to
// it alone, so the run commands keep working in the main window behind them.
class ResultsWindow final : public QWidget {
    Q_OBJECT
public:
    // The file dialogs start in `documentsFolder`.
    ResultsWindow(const WallClock& wallClock, const QString& documentsFolder,
                  ResultsOutput output = {});

    ResultsListModel& model() { return *model_; }
    const ResultsWindowControls& ui() const { return ui_; }

    // Shows the window, or brings it to the front when it is open already.
    void showInFront();
    // Moves the window beside the main window when the screen has room for it: never
    // over the running time, 720 x 480 where there is room.
    void placeBeside(const QWidget& mainWindow);

    void printClick();
    void pdfClick();
    void csvClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void wire();
    void showOrder();
    // The path chosen under a name with today's time stamp, or nothing when cancelled.
    std::optional<QString> chooseFile(QFileDialog& dialog);
    void report(const std::optional<QString>& failure);
    QString headingText() const;

    const WallClock& wallClock_;
    const ResultsOutput output_;
    ResultsListModel* const model_;
    ResultsWindowControls ui_{};
    QFileDialog* const pdfDialog_;
    QFileDialog* const csvDialog_;
};

#include "results/ResultsWindow.h"

#include "controls/PlaceBeside.h"
#include "controls/WindowFrame.h"
#include "controls/print/PrintPreview.h"
#include "platform/WallClock.h"
#include "protocol/format/TimeStampFileName.h"
#include "protocol/format/TimeText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString resultsTitle = QStringLiteral("Ergebnisliste");
const QString germanCsvType = QStringLiteral("CSV (Semikolon, für Excel) (*.csv)");
const QString plainCsvType = QStringLiteral("CSV (Komma) (*.csv)");
// Outer size: room for the columns of two splits and a note.
constexpr QSize preferredSize(720, 480);

// The way the protocol writes a time: "1.05,43", "59,9", "0,94" (TimeToText already
// drops the leading zeros and keeps the seconds' units).
QString displayTime(const ProtocolTime& time) {
    return TimeToText(time.milliseconds, time.fractionDigits);
}

// Qt's own dialog, like the protocol's: the same on every desktop, and it keeps its
// folder from one use to the next. Modal to the results window only.
QFileDialog* makeSaveDialog(QWidget* window, const QString& folder, const QString& title,
                            const QStringList& types, const QString& suffix) {
    auto* dialog = new QFileDialog(window, title, folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(types);
    dialog->setDefaultSuffix(suffix);
    return dialog;
}

} // namespace

ResultsWindow::ResultsWindow(const WallClock& wallClock, const QString& documentsFolder,
                             ResultsOutput output)
    : wallClock_(wallClock), output_(std::move(output)),
      model_(new ResultsListModel(displayTime, this)),
      pdfDialog_(makeSaveDialog(this, documentsFolder, QStringLiteral("Als PDF speichern"),
                                {QStringLiteral("PDF-Datei (*.pdf)")}, QStringLiteral("pdf"))),
      csvDialog_(makeSaveDialog(this, documentsFolder, QStringLiteral("Als CSV speichern"),
                                {germanCsvType, plainCsvType}, QStringLiteral("csv"))) {
    setWindowTitle(resultsTitle);
    // Closing the main window ends the program, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
    wire();
    resize(ClientSizeForOuter(preferredSize));
}

void ResultsWindow::buildControls() {
    auto* column = new QVBoxLayout(this);

    auto* headingRow = new QHBoxLayout;
    ui_.heading = new QLineEdit(wallClock_.now().date().toString(QStringLiteral("dd.MM.yyyy")));
    ui_.heading->setToolTip(QStringLiteral("Überschrift des Ausdrucks: Rennen, Datum"));
    auto* headingLabel = new QLabel(QStringLiteral("Ü&berschrift:"));
    headingLabel->setBuddy(ui_.heading);
    headingRow->addWidget(headingLabel);
    headingRow->addWidget(ui_.heading, 1);
    column->addLayout(headingRow);

    ui_.table = new QTableView;
    ui_.table->setModel(model_);
    ui_.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.table->setAlternatingRowColors(true);
    ui_.table->verticalHeader()->setVisible(false);
    ui_.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Measured on the rows in view only: the list is laid out again at every protocol
    // change, and measuring thousands of rows each time would hold the GUI thread.
    ui_.table->horizontalHeader()->setResizeContentsPrecision(0);
    ui_.table->horizontalHeader()->setStretchLastSection(true);
    // A click on a heading orders the list by that column, a second click the other way.
    ui_.table->horizontalHeader()->setSortIndicator(ResultsTable::rankColumn, Qt::AscendingOrder);
    ui_.table->setSortingEnabled(true);
    column->addWidget(ui_.table, 1);

    auto* commandRow = new QHBoxLayout;
    ui_.byTime = new QRadioButton(QStringLiteral("nach &Zeit"));
    ui_.byNumber = new QRadioButton(QStringLiteral("nach &Nummer"));
    ui_.byTime->setChecked(true);
    ui_.print = new QPushButton(QStringLiteral("&Drucken…"));
    ui_.pdf = new QPushButton(QStringLiteral("PD&F…"));
    ui_.csv = new QPushButton(QStringLiteral("&CSV…"));
    commandRow->addWidget(ui_.byTime);
    commandRow->addWidget(ui_.byNumber);
    commandRow->addStretch(1);
    for (QPushButton* button : {ui_.print, ui_.pdf, ui_.csv}) {
        button->setAutoDefault(false);
        commandRow->addWidget(button);
    }
    column->addLayout(commandRow);
    ui_.table->setFocus();
}

void ResultsWindow::wire() {
    for (auto [button, order] : {std::pair{ui_.byTime, ResultsOrder::ByTime},
                                 std::pair{ui_.byNumber, ResultsOrder::ByNumber}})
        connect(button, &QRadioButton::toggled, this, [this, order](bool checked) {
            if (checked)
                model_->setOrder(order);
        });
    connect(model_, &ResultsListModel::orderChanged, this, &ResultsWindow::showOrder);
    // The columns may have changed: the indicator follows its column.
    connect(model_, &QAbstractItemModel::modelReset, this, &ResultsWindow::showOrder);
    connect(ui_.print, &QPushButton::clicked, this, &ResultsWindow::printClick);
    connect(ui_.pdf, &QPushButton::clicked, this, &ResultsWindow::pdfClick);
    connect(ui_.csv, &QPushButton::clicked, this, &ResultsWindow::csvClick);
}

// The heading's arrow and the buttons show the order the model keeps; an order the
// buttons do not offer checks neither.
void ResultsWindow::showOrder() {
    const ResultsOrder order = model_->order();
    ui_.table->horizontalHeader()->setSortIndicator(
        model_->sortColumn(), order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    for (auto [button, offered] : {std::pair{ui_.byTime, ResultsOrder::ByTime},
                                   std::pair{ui_.byNumber, ResultsOrder::ByNumber}}) {
        const QSignalBlocker quiet(button);
        button->setAutoExclusive(false);
        button->setChecked(order == offered);
        button->setAutoExclusive(true);
    }
}

void ResultsWindow::showInFront() {
    show();
    raise();
    activateWindow();
}

void ResultsWindow::placeBeside(const QWidget& mainWindow) {
    const std::optional<WindowPlace> place =
        PlaceBeside(mainWindow, ClientSizeForOuter(preferredSize), minimumSizeHint());
    if (!place)
        return;
    move(place->frameTopLeft);
    resize(place->clientSize);
}

void ResultsWindow::showEvent(QShowEvent* event) {
    model_->setFollowing(true);
    QWidget::showEvent(event);
}

void ResultsWindow::hideEvent(QHideEvent* event) {
    model_->setFollowing(false);
    QWidget::hideEvent(event);
}

void ResultsWindow::printClick() {
    ShowPrintPreview(*this, resultsTitle, [this](QPagedPaintDevice& device) {
        output_.paint(device, model_->table(), headingText());
    });
}

void ResultsWindow::pdfClick() {
    if (const std::optional<QString> path = chooseFile(*pdfDialog_))
        report(output_.writePdf(*path, model_->table(), headingText()));
}

void ResultsWindow::csvClick() {
    const std::optional<QString> path = chooseFile(*csvDialog_);
    if (!path)
        return;
    const CsvStyle style =
        csvDialog_->selectedNameFilter() == plainCsvType ? CsvStyle::Plain : CsvStyle::German;
    report(output_.writeCsv(*path, model_->table(), style));
}

std::optional<QString> ResultsWindow::chooseFile(QFileDialog& dialog) {
    dialog.selectFile(QStringLiteral("Ergebnisliste-%1.%2")
                          .arg(TimeStampFileName(wallClock_.now()), dialog.defaultSuffix()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString path = dialog.selectedFiles().value(0);
    // The next file goes to the same folder, also when a full path was typed.
    dialog.setDirectory(QFileInfo(path).absolutePath());
    return path;
}

void ResultsWindow::report(const std::optional<QString>& failure) {
    if (!failure)
        return;
    QMessageBox box(QMessageBox::Warning, resultsTitle, *failure, QMessageBox::Ok, this);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString ResultsWindow::headingText() const {
    return ui_.heading->text().trimmed();
}

/*
 * Shows the ranked race as a tree of categories and participants, and hands the same sheet to the
 * print, PDF, CSV and Excel output. The model holds the data: each of its resets runs showSheet,
 * which renews the heading and restores the tree's layout. Showing and hiding the window switch
 * the model's following on and off. A right click stores the participant and run pointed at, and
 * the menu's actions pass them to the callbacks in requests_; no result is changed here.
 */
#include "race/output/RaceResultsWindow.h"

#include "controls/print/PreviewAndPrint.h"
#include "controls/print/PrintedDocument.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>

RaceResultsWindow::RaceResultsWindow(RaceResultsModel::TakeRanking takeRanking,
                                     QString documentsFolder)
    : model_(new RaceResultsModel(std::move(takeRanking), this)),
      documentsFolder_(std::move(documentsFolder)) {
    setWindowTitle(QStringLiteral("Ergebnisse des Rennens"));
    resize(820, 560);
    // The default way to ask for a path; setChooseFile replaces it, and saveClick goes through
    // chooseFile_ alone.
    chooseFile_ = [this](const QString& title, const QString& filter, const QString& suffix) {
        return askForFile(title, filter, suffix);
    };
    // Must come before showSheet, which uses ui_.heading and ui_.tree. The tree in turn needs
    // model_, made in the initializer list.
    buildControls();
    // The tree connected itself to the model in buildControls, so on a reset it drops its old
    // state first and showSheet then works on the new rows.
    connect(model_, &RaceResultsModel::modelReset, this, &RaceResultsWindow::showSheet);
    showSheet();
}

void RaceResultsWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    auto* notice = new QLabel(
        QStringLiteral("Im Protokoll von Hand geänderte Zeiten, Startnummern und Status ändern "
                       "die Ergebnisse des Rennens nicht. Eine Zeit korrigieren: rechte Maustaste "
                       "auf den Teilnehmer, „Zeit korrigieren …“ (auch im Menü des Protokolls "
                       "und unter „Rennen“)."),
        this);
    notice->setObjectName(QStringLiteral("handEditNotice"));
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    // A label does not paint its own background by default; without this the Window colour set
    // below would not show.
    notice->setAutoFillBackground(true);
    QPalette noted = notice->palette();
    noted.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xc2));
    // Set together with the pale background, since a desktop palette with light text would be
    // unreadable on it.
    noted.setColor(QPalette::WindowText, Qt::black);
    notice->setPalette(noted);
    notice->setMargin(4);
    // A child hidden explicitly stays hidden when the window is shown, until showHandEditNotice
    // shows it.
    notice->hide();
    auto* tree = new QTreeView(this);
    tree->setModel(model_);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    // Lets the tree take one row's height for all instead of measuring each; every row must
    // therefore stay equally high.
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(true);
    tree->header()->setStretchLastSection(true);
    // Fitting every column to its contents would measure every row again on every
    // protocol line; the columns are fitted once, to the first results, and then kept.
    tree->header()->setSectionResizeMode(QHeaderView::Interactive);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& text) {
        auto* pushButton = new QPushButton(text, this);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    // Braced initializers are evaluated in the order written, so the calls of button() also fix
    // the order of the buttons from left to right. The menu's pointers stay null until
    // buildRunMenu fills them.
    ui_ = RaceResultsWindowControls{.heading = heading,
                                    .handEditNotice = notice,
                                    .tree = tree,
                                    .print = button(QStringLiteral("&Drucken …")),
                                    .pdf = button(QStringLiteral("&PDF speichern …")),
                                    .csv = button(QStringLiteral("&CSV speichern …")),
                                    .xlsx = button(QStringLiteral("&Excel speichern …")),
                                    .runMenu = nullptr,
                                    .correctTime = nullptr,
                                    .liftStatus = nullptr};
    buttons->addStretch();
    layout->addWidget(heading);
    layout->addWidget(notice);
    layout->addWidget(tree);
    layout->addLayout(buttons);

    connect(ui_.print, &QPushButton::clicked, this, &RaceResultsWindow::printClick);
    connect(ui_.pdf, &QPushButton::clicked, this, [this] {
        saveClick(QStringLiteral("PDF-Dokument (*.pdf)"), QStringLiteral("pdf"),
                  WriteRaceResultsPdf);
    });
    connect(ui_.csv, &QPushButton::clicked, this, [this] {
        saveClick(QStringLiteral("CSV (Semikolon, für Excel) (*.csv)"), QStringLiteral("csv"),
                  WriteRaceResultsCsv);
    });
    connect(ui_.xlsx, &QPushButton::clicked, this, [this] {
        saveClick(QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"), QStringLiteral("xlsx"),
                  WriteRaceResultsXlsx);
    });
    // Comes last because it connects ui_.tree, which is set only by the assignment above.
    buildRunMenu();
}

void RaceResultsWindow::buildRunMenu() {
    ui_.runMenu = new QMenu(this);
    ui_.correctTime = ui_.runMenu->addAction(QStringLiteral("&Zeit korrigieren …"));
    ui_.correctTime->setObjectName(QStringLiteral("correctTime"));
    ui_.liftStatus = ui_.runMenu->addAction(QStringLiteral("Status &aufheben …"));
    ui_.liftStatus->setObjectName(QStringLiteral("liftStatus"));
    // With this policy the tree emits customContextMenuRequested instead of handling the right
    // click itself.
    ui_.tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.tree, &QWidget::customContextMenuRequested, this, &RaceResultsWindow::showRunMenu);
    // requests_ is read when the action fires, so setRunRequests may come after the window is
    // built. Calling an empty std::function would throw, hence the test.
    connect(ui_.correctTime, &QAction::triggered, this, [this] {
        if (requests_.correctTime)
            requests_.correctTime(pointedNumber_, pointedRaceRun_);
    });
    connect(ui_.liftStatus, &QAction::triggered, this, [this] {
        if (requests_.liftStatus)
            requests_.liftStatus(pointedNumber_, pointedRaceRun_);
    });
}

// A participant's row, in the column of a run when the operator pointed at one.
void RaceResultsWindow::showRunMenu(const QPoint& place) {
    const QModelIndex pointed = ui_.tree->indexAt(place);
    // Top-level rows are categories and have no parent, so they get no menu; nor does any row
    // before setRunRequests has supplied correctTime.
    if (!pointed.isValid() || !pointed.parent().isValid() || !requests_.correctTime)
        return;
    // The start number is read back from the row's text in the number column, whichever column was
    // clicked. Text that is no integer, an empty one included, gives no menu.
    bool isNumber = false;
    const int number =
        model_->index(pointed.row(), RaceResultsSheet::numberColumn, pointed.parent())
            .data()
            .toString()
            .toInt(&isNumber);
    if (!isNumber)
        return;
    // popup() returns at once and the actions fire later, when a reset may have invalidated the
    // index; so the number and the run are kept as plain values.
    pointedNumber_ = number;
    pointedRaceRun_ = raceRunOfColumn(pointed.column());
    // The tree reports the place in its viewport's coordinates, below the header, so the viewport
    // has to map it.
    ui_.runMenu->popup(ui_.tree->viewport()->mapToGlobal(place));
}

// The columns of the runs are headed by the run: "2. Durchgang".
std::optional<int> RaceResultsWindow::raceRunOfColumn(int column) const {
    // Must match the headings the model supplies. "2. Durchgang" gives 2; any other heading gives
    // no run, and the request then goes out with the start number alone.
    static const QRegularExpression runHeading(QStringLiteral("^([1-9])\\. Durchgang$"));
    const QRegularExpressionMatch match =
        runHeading.match(model_->headerData(column, Qt::Horizontal).toString());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

void RaceResultsWindow::showHandEditNotice() {
    ui_.handEditNotice->show();
}

// Categories span the row and stand open: the list is read, not browsed.
void RaceResultsWindow::showSheet() {
    ui_.heading->setText(model_->sheet().heading);
    // A model reset makes the tree forget its spans and expanded rows, so both are set again each
    // time.
    for (int row = 0; row < model_->rowCount(); ++row)
        ui_.tree->setFirstColumnSpanned(row, QModelIndex(), true);
    ui_.tree->expandAll();
    // An empty sheet does not use up the one fitting; it waits for the first sheet with rows.
    // Later resets leave widths the operator has changed alone.
    if (!columnsFitted_ && model_->rowCount() > 0) {
        columnsFitted_ = true;
        for (int column = 0; column < model_->columnCount(); ++column)
            ui_.tree->resizeColumnToContents(column);
    }
}

void RaceResultsWindow::showInFront() {
    show();
    // show() does nothing for a window that is already visible behind others; raise() lifts it and
    // activateWindow() asks for the keyboard focus.
    raise();
    activateWindow();
}

void RaceResultsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->setFollowing(true);
}

void RaceResultsWindow::hideEvent(QHideEvent* event) {
    model_->setFollowing(false);
    QWidget::hideEvent(event);
}

void RaceResultsWindow::printClick() {
    // The document is built from the model's sheet whenever the painter is called, while the title
    // is the heading at the time of the click.
    ShowPrintPreview(*this, model_->sheet().heading, [this](QPagedPaintDevice& device) {
        PaintDocument(device, RaceResultsDocument(model_->sheet()));
    });
}

void RaceResultsWindow::saveClick(
    const QString& filter, const QString& suffix,
    const std::function<std::optional<QString>(const QString&, const RaceResultsSheet&)>& write) {
    const std::optional<QString> path =
        chooseFile_(QStringLiteral("Ergebnisse speichern"), filter, suffix);
    if (!path)
        return;
    // The sheet is read after the dialog has closed, so the file gets the results as they stand
    // then, not as they stood at the click. A writer returns a message on failure and nothing on
    // success.
    if (const std::optional<QString> failure = write(*path, model_->sheet()))
        QMessageBox::warning(this, windowTitle(), *failure);
}

std::optional<QString> RaceResultsWindow::askForFile(const QString& title, const QString& filter,
                                                     const QString& suffix) {
    QFileDialog dialog(this, title, documentsFolder_);
    // Set before the other properties, because QFileDialog asks for its options to be chosen
    // first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Completes a name typed without a suffix: "Damen" becomes "Damen.csv" when the suffix is
    // "csv".
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QStringLiteral("Ergebnisse.") + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// The caller owns the window through the returned pointer; no parent widget deletes it.
std::unique_ptr<RaceResultsView>
CreateRaceResultsView(std::function<std::function<RaceRanking()>()> takeRanking,
                      const QString& documentsFolder) {
    // The race results' module has the print support linked in and a copy of the
    // preview's hand-over of its own, which the program's main never reaches.
    SetPrintPreview(&PreviewAndPrint);
    return std::make_unique<RaceResultsWindow>(std::move(takeRanking), documentsFolder);
}

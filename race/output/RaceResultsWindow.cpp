#include "race/output/RaceResultsWindow.h"

#include "controls/print/PreviewAndPrint.h"
#include "controls/print/PrintedDocument.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

RaceResultsWindow::RaceResultsWindow(RaceResultsModel::TakeRanking takeRanking,
                                     QString documentsFolder)
    : model_(new RaceResultsModel(std::move(takeRanking), this)),
      documentsFolder_(std::move(documentsFolder)) {
    setWindowTitle(QStringLiteral("Ergebnisse des Rennens"));
    resize(820, 560);
    chooseFile_ = [this](const QString& title, const QString& filter, const QString& suffix) {
        return askForFile(title, filter, suffix);
    };
    buildControls();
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
    auto* tree = new QTreeView(this);
    tree->setModel(model_);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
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
    ui_ = RaceResultsWindowControls{.heading = heading,
                                    .tree = tree,
                                    .print = button(QStringLiteral("&Drucken …")),
                                    .pdf = button(QStringLiteral("&PDF speichern …")),
                                    .csv = button(QStringLiteral("&CSV speichern …")),
                                    .xlsx = button(QStringLiteral("&Excel speichern …"))};
    buttons->addStretch();
    layout->addWidget(heading);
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
}

// Categories span the row and stand open: the list is read, not browsed.
void RaceResultsWindow::showSheet() {
    ui_.heading->setText(model_->sheet().heading);
    for (int row = 0; row < model_->rowCount(); ++row)
        ui_.tree->setFirstColumnSpanned(row, QModelIndex(), true);
    ui_.tree->expandAll();
    if (!columnsFitted_ && model_->rowCount() > 0) {
        columnsFitted_ = true;
        for (int column = 0; column < model_->columnCount(); ++column)
            ui_.tree->resizeColumnToContents(column);
    }
}

void RaceResultsWindow::showInFront() {
    show();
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
    if (const std::optional<QString> failure = write(*path, model_->sheet()))
        QMessageBox::warning(this, windowTitle(), *failure);
}

std::optional<QString> RaceResultsWindow::askForFile(const QString& title, const QString& filter,
                                                     const QString& suffix) {
    QFileDialog dialog(this, title, documentsFolder_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QStringLiteral("Ergebnisse.") + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<RaceResultsView>
CreateRaceResultsView(std::function<std::function<RaceRanking()>()> takeRanking,
                      const QString& documentsFolder) {
    // The race results' module has the print support linked in and a copy of the
    // preview's hand-over of its own, which the program's main never reaches.
    SetPrintPreview(&PreviewAndPrint);
    return std::make_unique<RaceResultsWindow>(std::move(takeRanking), documentsFolder);
}

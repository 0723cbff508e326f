/*
 * Leads the user from a chosen file to a reviewed list of participants. AskForStartList runs the
 * steps in order: choose the file, read its sheet, ask for a mapping if important columns were not
 * recognised, then show the review dialog. The dialog keeps the sheet unchanged and works out its
 * result anew from it for each mapping, so a second mapping does not build on the first.
 * Cancelling at any of these steps gives nothing, and the caller's list is not touched here.
 */
#include "race/import/StartListImportDialog.h"

#include "race/import/ColumnMappingDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Runs the mapping dialog modally and reads the choice while the dialog still exists. Both
// AskForStartList, before the review, and the review's own mapping button come through here.
std::optional<ColumnMapping> askForMapping(QWidget* parent, const StartListSheet& sheet,
                                           const ColumnMapping& proposed) {
    ColumnMappingDialog dialog(sheet.headings, proposed, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.mapping();
}

} // namespace

StartListImportDialog::StartListImportDialog(StartListSheet sheet, const ColumnMapping& mapping,
                                             const QString& fileName, QWidget* parent)
    : QDialog(parent), sheet_(std::move(sheet)) {
    setWindowTitle(QStringLiteral("Startliste importieren"));
    resize(560, 400);
    // The default asks the user with this dialog as parent; setMapColumns can replace it later,
    // because the button looks up mapColumns_ only when it is clicked.
    mapColumns_ = [this](const StartListSheet& from, const ColumnMapping& proposed) {
        return askForMapping(this, from, proposed);
    };
    auto* layout = new QVBoxLayout(this);
    auto* file = new QLabel(QStringLiteral("Datei: %1").arg(fileName), this);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    failedRows_ = new QTableWidget(0, 2, this);
    failedRows_->setHorizontalHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Grund")});
    failedRows_->horizontalHeader()->setStretchLastSection(true);
    failedRows_->verticalHeader()->hide();
    failedRows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* buttons = new QDialogButtonBox(this);
    take_ = buttons->addButton(QStringLiteral("Ü&bernehmen"), QDialogButtonBox::AcceptRole);
    map_ = buttons->addButton(QStringLiteral("&Spalten zuordnen …"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(file);
    layout->addWidget(summary_);
    layout->addWidget(failedRows_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The current mapping is offered as the starting point. When the user cancels, `chosen` is
    // empty and the mapping, the result and the table stay as they are.
    connect(map_, &QPushButton::clicked, this, [this] {
        if (const std::optional<ColumnMapping> chosen = mapColumns_(sheet_, mapping_))
            take(*chosen);
    });
    // Has to come after the widgets are created, since take() writes to the summary, the table and
    // the button.
    take(mapping);
}

// Recomputes the result and brings all widgets in line with it, so that what is shown matches what
// import() returns. It runs once from the constructor and again after each new mapping.
void StartListImportDialog::take(const ColumnMapping& mapping) {
    mapping_ = mapping;
    import_ = TakeStartList(sheet_, mapping_);
    const std::size_t taken = import_.participants.size();
    const std::size_t failed = import_.failedRows.size();
    // An error for the whole sheet, such as no column for the start number, comes with no
    // participants and no failed rows. The summary is then the error alone, the table is hidden
    // and the button disabled, while the columns can still be mapped again.
    QString text = import_.error.isEmpty()
                       ? QStringLiteral("%1 Teilnehmer können übernommen werden.").arg(taken)
                       : import_.error;
    if (failed > 0)
        text += QStringLiteral(" %1 Zeilen können nicht übernommen werden; die Startliste "
                               "bekommt dann nur die übrigen.")
                    .arg(failed);
    if (taken > 0)
        text += QStringLiteral(" Die bisherige Startliste wird ersetzt.");
    summary_->setText(text);
    // The row count is set first because setItem needs an existing cell. The table owns its items
    // and deletes those that are replaced or fall away when the new mapping has fewer failures.
    failedRows_->setRowCount(int(failed));
    for (int row = 0; row < int(failed); ++row) {
        const FailedRow& failure = import_.failedRows[std::size_t(row)];
        auto* number = new QTableWidgetItem(QString::number(failure.row));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        failedRows_->setItem(row, 0, number);
        failedRows_->setItem(row, 1, new QTableWidgetItem(failure.reason));
    }
    failedRows_->setVisible(failed > 0);
    take_->setEnabled(taken > 0);
}

std::optional<std::vector<Participant>>
AskForStartList(QWidget* parent, const std::function<std::optional<QString>()>& chooseFile) {
    const std::optional<QString> path = chooseFile();
    if (!path)
        return std::nullopt;
    const StartListSheet sheet = ReadStartListSheet(*path);
    // An unreadable file ends the import here, so the review dialog below gets only a sheet that
    // could be read.
    if (!sheet.error.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Startliste importieren"),
                             QStringLiteral("%1 ist nicht lesbar:\n%2")
                                 .arg(QFileInfo(*path).fileName(), sheet.error));
        return std::nullopt;
    }
    ColumnMapping mapping = RecognisedColumns(sheet.headings);
    // Only the start number and the surname are required. A missing club or category column does
    // not bring up the question; those fields simply stay empty.
    if (mapping.column(StartListField::StartNumber) < 0 ||
        mapping.column(StartListField::Surname) < 0) {
        const std::optional<ColumnMapping> chosen = askForMapping(parent, sheet, mapping);
        if (!chosen)
            return std::nullopt;
        // The chosen mapping is not checked again here. Should it lack the start number, the
        // review shows that as its error and takes nothing.
        mapping = *chosen;
    }
    StartListImportDialog review(sheet, mapping, QFileInfo(*path).fileName(), parent);
    // An accepted review without participants counts as a cancel, so a caller that replaces its
    // list never receives an empty one.
    if (review.exec() != QDialog::Accepted || review.import().participants.empty())
        return std::nullopt;
    // Returns a copy, as import() refers to a member of the local dialog.
    return review.import().participants;
}

std::optional<QString> ChooseStartListFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Startliste importieren"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The name filter only narrows what is listed. Under "Alle Dateien" any file can be picked,
    // because the format is judged by content later.
    dialog.setNameFilters(
        {QStringLiteral("Startlisten (*.csv *.txt *.xlsx)"), QStringLiteral("Alle Dateien (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

#pragma once

#include "race/import/StartListImport.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// "Startliste importieren": what a file gives before anything is taken. It names how many
// participants would be taken and lists every row that cannot be, with its number and
// why; "Übernehmen" takes all of them, "Abbrechen" none. "Spalten zuordnen …" maps the
// columns again and reads the rows anew.
class StartListImportDialog final : public QDialog {
    Q_OBJECT
public:
    // Asked for a new mapping; nothing when the user cancels. Tests put in their own.
    using MapColumns =
        std::function<std::optional<ColumnMapping>(const StartListSheet&, const ColumnMapping&)>;

    StartListImportDialog(StartListSheet sheet, const ColumnMapping& mapping,
                          const QString& fileName, QWidget* parent = nullptr);

    void setMapColumns(MapColumns mapColumns) { mapColumns_ = std::move(mapColumns); }
    const StartListImport& import() const { return import_; }

    QLabel* summary() const { return summary_; }
    QTableWidget* failedRows() const { return failedRows_; }
    QPushButton* takeButton() const { return take_; }
    QPushButton* mapButton() const { return map_; }

private:
    void take(const ColumnMapping& mapping);

    const StartListSheet sheet_;
    ColumnMapping mapping_;
    StartListImport import_;
    MapColumns mapColumns_;
    QLabel* summary_ = nullptr;
    QTableWidget* failedRows_ = nullptr;
    QPushButton* take_ = nullptr;
    QPushButton* map_ = nullptr;
};

// The whole import: file choice, column mapping when the headings do not name the start
// number and the name, the review above. The participants to take, or nothing.
// `chooseFile` gives the file, or nothing when the user cancels.
std::optional<std::vector<Participant>>
AskForStartList(QWidget* parent, const std::function<std::optional<QString>()>& chooseFile);

// The file dialog for start lists (CSV, text, .xlsx), starting in `folder`.
std::optional<QString> ChooseStartListFile(QWidget* parent, const QString& folder);

#pragma once

#include "race/output/RaceResultsFiles.h"
#include "race/output/RaceResultsModel.h"
#include "race/output/RaceResultsView.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

struct RaceResultsWindowControls {
    QLabel* heading;
    // Hidden until the operator first edits a line of the race in the protocol's text.
    QLabel* handEditNotice;
    QTreeView* tree;
    QPushButton* print;
    QPushButton* pdf;
    QPushButton* csv;
    QPushButton* xlsx;
    // The context menu of a participant's row.
    QMenu* runMenu;
    QAction* correctTime;
    QAction* liftStatus;
};

// "Ergebnisse des Rennens": the race results by category, kept up to date while shown;
// printed, or saved as PDF, CSV or Excel workbook; a participant's row offers the
// corrections of a run in its context menu. A window of its own (no parent), so
// that its dialogs are modal to it alone and the run keys keep working behind them.
class RaceResultsWindow final : public QWidget, public RaceResultsView {
    Q_OBJECT
public:
    // Asked for the file to save; nothing when the user cancels. Tests put in their own.
    using ChooseFile = std::function<std::optional<QString>(
        const QString& title, const QString& filter, const QString& suffix)>;

    RaceResultsWindow(RaceResultsModel::TakeRanking takeRanking, QString documentsFolder);

    void setChooseFile(ChooseFile chooseFile) { chooseFile_ = std::move(chooseFile); }
    RaceResultsModel& model() { return *model_; }
    const RaceResultsWindowControls& ui() const { return ui_; }

    void showInFront() override;
    void protocolChanged() override { model_->protocolChanged(); }
    QWidget* widget() override { return this; }
    void setRunRequests(RaceRunRequests requests) override { requests_ = std::move(requests); }
    void showHandEditNotice() override;

    void printClick();
    void saveClick(const QString& filter, const QString& suffix,
                   const std::function<std::optional<QString>(const QString&,
                                                              const RaceResultsSheet&)>& write);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void buildRunMenu();
    void showRunMenu(const QPoint& place);
    std::optional<int> raceRunOfColumn(int column) const;
    void showSheet();
    std::optional<QString> askForFile(const QString& title, const QString& filter,
                                      const QString& suffix);

    RaceResultsModel* model_;
    const QString documentsFolder_;
    ChooseFile chooseFile_;
    RaceRunRequests requests_;
    // The participant and the run of the race the context menu was opened at.
    int pointedNumber_ = 0;
    std::optional<int> pointedRaceRun_;
    RaceResultsWindowControls ui_{};
    bool columnsFitted_ = false;
};

/*
 * Plays the part of a spreadsheet application for automation clients: cells are written into
 * sheets in memory, and files appear only when clients let go. Each object handed out shares a
 * Connection, and each Connection holds the Instance. When the last Connection goes, the Instance
 * writes its changed workbooks, opens them if it was made visible, and otherwise counts as ended.
 * The server keeps the latest Instance, so a visible one can be attached to again with its
 * workbooks intact.
 */
#include "office/excel/ExcelApplicationServer.h"

#include "office/BuiltInAutomation.h"
#include "office/DispatchObject.h"
#include "office/excel/SpreadsheetSheet.h"
#include "office/xlsx/XlsxFile.h"
#include "platform/NumberedFile.h"
#include "platform/Shell.h"

#include <QDir>
#include <QUrl>
#include <utility>
#include <vector>

namespace {

// One workbook with its single sheet. Range objects keep references to it, so it must stay at its
// address for as long as the Instance lives.
struct Workbook {
    SpreadsheetSheet sheet;
    // The selected columns; a new sheet has A1 selected.
    int selectedFirstColumn = 1;
    int selectedLastColumn = 1;
    // Added or changed since it was last written.
    bool changed = true;
};

const QString sheetName = QStringLiteral("Tabelle1");

// Gives the file name for a number, so 3 becomes Mappe3.xlsx.
QString workbookFileName(int number) {
    return QStringLiteral("Mappe%1.xlsx").arg(number);
}

} // namespace

// The state behind one started application. It must be owned by a shared_ptr, because connect()
// calls shared_from_this().
class ExcelApplicationServer::Instance : public std::enable_shared_from_this<Instance> {
public:
    Instance(Shell& shell, QString documentsFolder, FailureReport reportFailure)
        : shell_(shell), documentsFolder_(std::move(documentsFolder)),
          reportFailure_(std::move(reportFailure)) {}

    // A new connection: the application object, which with everything reached through
    // it keeps the connection open.
    std::shared_ptr<AutomationObject> connect();
    // Once true it stays true, and attach() then refuses this instance.
    bool ended() const { return ended_; }

private:
    // Lives as long as any object of one connection.
    struct Connection {
        // Counting here and in the destructor ties connections_ to the lifetime of the handles,
        // however many objects share one.
        explicit Connection(std::shared_ptr<Instance> instance) : instance_(std::move(instance)) {
            ++instance_->connections_;
        }
        // The body runs while instance_ is still held, so the Instance exists throughout the final
        // write even if this was the last reference to it.
        ~Connection() { instance_->connectionReleased(); }
        // A copy would be counted down on destruction without having been counted up.
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

    private:
        std::shared_ptr<Instance> instance_;
    };
    using ConnectionHandle = std::shared_ptr<Connection>;

    std::shared_ptr<AutomationObject> applicationObject(const ConnectionHandle& connection);
    std::shared_ptr<AutomationObject> workbooksObject(const ConnectionHandle& connection);
    std::shared_ptr<AutomationObject> rangeObject(const ConnectionHandle& connection,
                                                  Workbook& workbook, int firstColumn,
                                                  int lastColumn);
    // Throws an automation error naming the member while no workbook has been added.
    Workbook& activeWorkbook(const QString& member) const;

    void connectionReleased();
    void writeChangedWorkbooks();
    void write(Workbook& workbook);

    Shell& shell_;
    const QString documentsFolder_;
    const FailureReport reportFailure_;
    // Held by pointer so that growing the vector moves only the pointers; active_ and the
    // references inside range objects stay valid.
    std::vector<std::unique_ptr<Workbook>> workbooks_;
    // Points into workbooks_, at the one added last; null until the first Add.
    Workbook* active_ = nullptr;
    // Decides two things at release: whether written files are opened, and whether the instance
    // survives without connections.
    bool visible_ = false;
    // Can rise again from 0 when a client attaches to a visible instance.
    int connections_ = 0;
    bool ended_ = false;
};

std::shared_ptr<AutomationObject> ExcelApplicationServer::Instance::connect() {
    // Makes one new Connection per call; the objects reached from this application object share it
    // instead of making their own.
    return applicationObject(std::make_shared<Connection>(shared_from_this()));
}

Workbook& ExcelApplicationServer::Instance::activeWorkbook(const QString& member) const {
    if (!active_)
        throwAutomationError(member, QStringLiteral("no workbook is open"));
    return *active_;
}

std::shared_ptr<AutomationObject>
ExcelApplicationServer::Instance::applicationObject(const ConnectionHandle& connection) {
    using namespace DispatchArguments;
    // The functions below capture a plain this. It stays valid because the object holds the
    // connection, which in turn holds the Instance.
    auto application = std::make_shared<DispatchObject>(QStringLiteral("Application"), connection);
    application->property(QStringLiteral("Visible"),
                          [this](const AutomationArguments& indices, const AutomationValue& value) {
                              expectCount(QStringLiteral("Visible"), indices, 0);
                              visible_ = boolean(QStringLiteral("Visible"), value);
                          });
    // Writing needs two indices and goes to whichever workbook is active at that moment. The
    // method of the same name further down takes none and returns a range.
    application->property(QStringLiteral("Cells"),
                          [this](const AutomationArguments& indices, const AutomationValue& value) {
                              const QString member = QStringLiteral("Cells");
                              expectCount(member, indices, 2);
                              Workbook& workbook = activeWorkbook(member);
                              workbook.sheet.setCell(integer(member, indices, 0),
                                                     integer(member, indices, 1), text(value));
                              // Set after the cell is stored, so a call refused for its indices or
                              // value does not mark the workbook.
                              workbook.changed = true;
                          });
    application->method(QStringLiteral("Workbooks"),
                        [this, connection](const AutomationArguments& arguments) {
                            expectCount(QStringLiteral("Workbooks"), arguments, 0);
                            return workbooksObject(connection);
                        });
    application->method(QStringLiteral("Cells"),
                        [this, connection](const AutomationArguments& arguments) {
                            // The range covers columns 1 to maxColumn and stays bound to the
                            // workbook active now, even if another is added later.
                            expectCount(QStringLiteral("Cells"), arguments, 0);
                            return rangeObject(connection, activeWorkbook(QStringLiteral("Cells")),
                                               1, SpreadsheetSheet::maxColumn);
                        });
    application->method(QStringLiteral("Selection"),
                        [this, connection](const AutomationArguments& arguments) {
                            expectCount(QStringLiteral("Selection"), arguments, 0);
                            Workbook& workbook = activeWorkbook(QStringLiteral("Selection"));
                            // The selected columns are copied into the range, so a later Select
                            // does not change a range already handed out.
                            return rangeObject(connection, workbook, workbook.selectedFirstColumn,
                                               workbook.selectedLastColumn);
                        });
    return application;
}

std::shared_ptr<AutomationObject>
ExcelApplicationServer::Instance::workbooksObject(const ConnectionHandle& connection) {
    auto workbooks = std::make_shared<DispatchObject>(QStringLiteral("Workbooks"), connection);
    workbooks->method(
        QStringLiteral("Add"), [this, connection](const AutomationArguments& arguments) {
            DispatchArguments::expectCount(QStringLiteral("Add"), arguments, 0);
            // The new workbook becomes the active one at once; earlier ones stay in the list and
            // are still written at release.
            workbooks_.push_back(std::make_unique<Workbook>());
            active_ = workbooks_.back().get();
            // This object has no members of its own, so calling one on it fails; it serves to hold
            // the connection open.
            return std::make_shared<DispatchObject>(QStringLiteral("Workbook"), connection);
        });
    return workbooks;
}

std::shared_ptr<AutomationObject>
ExcelApplicationServer::Instance::rangeObject(const ConnectionHandle& connection,
                                              Workbook& workbook, int firstColumn, int lastColumn) {
    using DispatchArguments::expectCount;
    auto range = std::make_shared<DispatchObject>(QStringLiteral("Range"), connection);
    range->method(QStringLiteral("Select"),
                  [&workbook, firstColumn, lastColumn](const AutomationArguments& arguments) {
                      expectCount(QStringLiteral("Select"), arguments, 0);
                      workbook.selectedFirstColumn = firstColumn;
                      workbook.selectedLastColumn = lastColumn;
                      // Select yields no object, so it has to be invoked through call();
                      // callForObject() would select and then throw.
                      return nullptr;
                  });
    range->method(QStringLiteral("Columns"), [this, connection, &workbook, firstColumn,
                                              lastColumn](const AutomationArguments& arguments) {
        expectCount(QStringLiteral("Columns"), arguments, 0);
        // Returns a new range over the same columns, which lets a client chain Selection, Columns
        // and AutoFit.
        return rangeObject(connection, workbook, firstColumn, lastColumn);
    });
    range->method(QStringLiteral("AutoFit"),
                  [&workbook, firstColumn, lastColumn](const AutomationArguments& arguments) {
                      expectCount(QStringLiteral("AutoFit"), arguments, 0);
                      workbook.sheet.autofitColumns(firstColumn, lastColumn);
                      // Column widths count as a change too, so a workbook already written is
                      // written again at the next release.
                      workbook.changed = true;
                      return nullptr;
                  });
    return range;
}

// Runs from the destructor of a Connection. With two connections open, releasing the first only
// lowers the count to 1; releasing the second writes the workbooks.
void ExcelApplicationServer::Instance::connectionReleased() {
    --connections_;
    if (connections_ > 0)
        return;
    writeChangedWorkbooks();
    // Tested after writing, as only an invisible instance ends here; a visible one waits for the
    // next attach().
    if (!visible_)
        ended_ = true;
}

void ExcelApplicationServer::Instance::writeChangedWorkbooks() {
    for (const std::unique_ptr<Workbook>& workbook : workbooks_) {
        if (!workbook->changed)
            continue;
        // Caught for each workbook on its own, so one failure does not keep the others from being
        // written. An exception that left this path would also escape a destructor and terminate
        // the program.
        try {
            write(*workbook);
        } catch (const std::exception& error) {
            reportFailure_(QStringLiteral("Die Arbeitsmappe konnte nicht gespeichert werden:\n") +
                           QString::fromLocal8Bit(error.what()));
        }
    }
}

void ExcelApplicationServer::Instance::write(Workbook& workbook) {
    const QString path =
        NumberedFile::create(documentsFolder_, workbookFileName, [&workbook](const QString& file) {
            XlsxWorkbook sheets;
            sheets.push_back(workbook.sheet.toXlsx(sheetName));
            WriteXlsxFile(file, sheets);
        });
    // Cleared only once the file is written, so a failed workbook stays marked. It comes before
    // opening, so a file that cannot be opened is still not written twice.
    workbook.changed = false;
    if (visible_ && !shell_.openUrl(QUrl::fromLocalFile(path)))
        reportFailure_(QStringLiteral("Die Arbeitsmappe wurde gespeichert, lässt sich aber nicht "
                                      "öffnen:\n") +
                       QDir::toNativeSeparators(path));
}

ExcelApplicationServer::ExcelApplicationServer(Shell& shell, QString documentsFolder,
                                               FailureReport reportFailure)
    : shell_(shell), documentsFolder_(std::move(documentsFolder)),
      reportFailure_(std::move(reportFailure)) {}

ExcelApplicationServer::~ExcelApplicationServer() = default;

std::shared_ptr<AutomationObject> ExcelApplicationServer::create() {
    // Replaces the previous instance as the one attach() finds. If clients still hold the old one,
    // it lives on through their connections and writes its workbooks when they let go.
    running_ = std::make_shared<Instance>(shell_, documentsFolder_, reportFailure_);
    return running_->connect();
}

std::shared_ptr<AutomationObject> ExcelApplicationServer::attach() {
    // Throwing rather than returning null stops BuiltInAutomation::attach() from falling back to
    // its own record.
    if (!running_ || running_->ended())
        throw EAutomationError(std::string(programmaticId) + ": not running");
    return running_->connect();
}

void ExcelApplicationServer::registerWith(BuiltInAutomation& automation) {
    // Both functions hold a plain this, so the server must outlive their use by the automation.
    automation.registerServer(
        QString::fromLatin1(programmaticId), [this] { return create(); },
        [this] { return attach(); });
}

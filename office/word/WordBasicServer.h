#pragma once

#include "office/word/WordDocument.h"
#include "platform/Automation.h"

#include <QString>
#include <functional>

class ApplicationLocation;
class BuiltInAutomation;
class Shell;

// The built-in "Word.Basic" server: a word processor without a window. It opens a
// starting document ("FileOpen") or begins an empty one ("FileNew"), inserts text at
// the insertion point, or in the page heading between "ViewHeader" and
// "CloseViewHeaderFooter", and saves the result as RTF, a file that Word and
// LibreOffice open whatever its extension. A name without a folder goes to the
// documents folder and never replaces a document there: a second one saved under the
// same name within the minute becomes "2026-12-16-09-05 (2).doc". A full path is
// replaced, as the user chose it.
//
// Shown with "AppMaximize", it has the saved document opened in the desktop's default
// application once its client releases it, unless told "AppClose" before. When the
// desktop has no application for it, `reportFailure` tells the user where it was saved:
// the release cannot throw, and the user must learn where the document is.
class WordBasicServer final : public AutomationObject {
public:
    using FailureReport = std::function<void(const QString& message)>;

    // documentsFolder: where a document saved under a name without folder goes.
    WordBasicServer(Shell& shell, QString documentsFolder, FailureReport reportFailure);
    ~WordBasicServer() override;
    WordBasicServer(const WordBasicServer&) = delete;
    WordBasicServer& operator=(const WordBasicServer&) = delete;

    std::shared_ptr<AutomationObject> callForObject(const QString& member,
                                                    const AutomationArguments& arguments) override;
    void call(const QString& member, const AutomationArguments& arguments) override;
    void setProperty(const QString& name, const AutomationArguments& indices,
                     const AutomationValue& value) override;

private:
    void FileOpen(const QString& path);
    void Insert(const QString& text);
    void FileSaveAs(const QString& name);

    Shell& shell_;
    const QString documentsFolder_;
    const FailureReport reportFailure_;
    WordDocument document_;
    bool inHeading_ = false;
    QString savedPath_;
    bool shown_ = false;
    bool closed_ = false;
};

// Makes "Word.Basic" available to the automation; each instance saves bare names in
// the user's documents folder, shows documents through the shell and reports what the
// user must learn after the export through reportFailure.
void registerWordBasic(BuiltInAutomation& automation, Shell& shell,
                       const ApplicationLocation& location,
                       WordBasicServer::FailureReport reportFailure);

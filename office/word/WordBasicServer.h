#pragma once

#include "office/word/WordDocument.h"
#include "platform/Automation.h"

#include <QString>

class ApplicationLocation;
class BuiltInAutomation;
class Shell;

// The built-in "Word.Basic" server: a word processor without a window. It opens a
// starting document, inserts text at the insertion point and saves the result as
// RTF, a file that Word and LibreOffice open whatever its extension. Shown with
// "AppMaximize", it has the saved document opened in the desktop's default
// application once its client releases it, unless told "AppClose" before.
class WordBasicServer final : public AutomationObject {
public:
    // documentsFolder: where a document saved under a name without folder goes.
    WordBasicServer(Shell& shell, QString documentsFolder);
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
    void FileSaveAs(const QString& name);

    Shell& shell_;
    const QString documentsFolder_;
    WordDocument document_;
    QString savedPath_;
    bool shown_ = false;
    bool closed_ = false;
};

// Makes "Word.Basic" available to the automation; each instance saves bare names in
// the user's documents folder and shows documents through the shell.
void registerWordBasic(BuiltInAutomation& automation, Shell& shell,
                       const ApplicationLocation& location);

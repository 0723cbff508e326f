#pragma once

#include <QWidget>

class QAction;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The help window: the manual in a browser, its contents beside it, and back and
// forward through the places visited. It never keeps the program running alone.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the manual from its beginning, loading it when it is not shown yet.
    void showContents(const QString& manualFile);

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* contentsAction() const { return home_; }

private:
    void fillContents();
    void goToSection(const QTreeWidgetItem* item);
    void markSection(const QString& anchor);

    QTextBrowser* browser_;
    QTreeWidget* contents_;
    QAction* back_;
    QAction* forward_;
    QAction* home_;
};

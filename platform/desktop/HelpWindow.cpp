/*
 * Keeps the manual's page, its tree of headings and the browser's history in step. Loading a
 * manual fills the tree from the document's headings, and each item carries its anchor. Choosing
 * an item sets the browser's source to that anchor; the browser then reports the changed source,
 * and the matching item is selected. Back and forward are reported through the same signal, so the
 * selection follows them too.
 */
#include "platform/desktop/HelpWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Holds a heading's anchor without the "#": written by fillContents, read by goToSection and
// markSection.
constexpr int anchorRole = Qt::UserRole;

// The name of the first anchor in a block: a heading is written as
// <h2><a name="…">Title</a></h2>.
QString anchorOf(const QTextBlock& block) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QStringList names = fragment.fragment().charFormat().anchorNames();
        if (!names.isEmpty())
            return names.constFirst();
    }
    // An empty name makes fillContents leave the block out.
    return {};
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser), contents_(new QTreeWidget) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hilfe"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 680);

    browser_->setOpenExternalLinks(true);
    contents_->setHeaderLabel(QStringLiteral("Inhalt"));
    contents_->header()->setSectionsClickable(false);

    auto* toolBar = new QToolBar;
    back_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                               QStringLiteral("Zurück"), browser_, &QTextBrowser::backward);
    back_->setShortcut(QKeySequence::Back);
    forward_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                  QStringLiteral("Vor"), browser_, &QTextBrowser::forward);
    forward_->setShortcut(QKeySequence::Forward);
    home_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Anfang"),
                               this, [this] { goToSection(nullptr); });
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Esc puts the manual away, as it closes a dialog, wherever the focus is in it.
    auto* closeKey = new QAction(QStringLiteral("Schließen"), this);
    closeKey->setShortcut(Qt::Key_Escape);
    closeKey->setShortcutContext(Qt::WindowShortcut);
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);
    // Nothing has been visited yet; from here on the browser's own signals switch both actions.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& source) { markSection(source.fragment()); });
    // A click, or Enter on the item chosen with the arrow keys.
    for (auto signal : {&QTreeWidget::itemClicked, &QTreeWidget::itemActivated})
        connect(contents_, signal, this,
                [this](const QTreeWidgetItem* item) { goToSection(item); });

    auto* splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // Index 1 is the browser: it takes the extra width when the window grows, and the contents
    // keep theirs.
    splitter->setStretchFactor(1, 1);
    // Together the 900 pixels of width set above.
    splitter->setSizes({270, 630});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter);
}

// The manual counts as loaded when the browser's source without its fragment is the same URL. With
// "manual.html#print" on show, a request for "manual.html" only moves to the beginning; tree and
// history stay.
void HelpWindow::showContents(const QString& manualFile) {
    const QUrl manual = QUrl::fromLocalFile(manualFile);
    if (browser_->source().adjusted(QUrl::RemoveFragment) != manual) {
        browser_->clearHistory();
        browser_->setSource(manual);
        // Must follow setSource, as the headings are read from the document it loads.
        fillContents();
    } else {
        goToSection(nullptr);
    }
}

// Contents from the document's own headings: level 2 at the top, level 3 below it.
void HelpWindow::fillContents() {
    contents_->clear();
    QTreeWidgetItem* section = nullptr;
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString anchor = anchorOf(block);
        // A heading without an anchor gets no item, since choosing it could lead nowhere.
        if ((level != 2 && level != 3) || anchor.isEmpty())
            continue;
        // A level 3 heading before the first level 2 one has no parent and goes to the top: the
        // levels 3 (A), 2 (B), 3 (C) give A and B at the top and C below B.
        auto* item =
            level == 2 || !section ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(section);
        if (level == 2)
            section = item;
        item->setText(0, block.text());
        item->setData(0, anchorRole, anchor);
    }
    contents_->expandAll();
}

// Each move is a place in the browser's history, so back and forward retrace it;
// no item means the beginning of the manual.
void HelpWindow::goToSection(const QTreeWidgetItem* item) {
    QUrl target = browser_->source().adjusted(QUrl::RemoveFragment);
    if (item)
        target.setFragment(item->data(0, anchorRole).toString());
    // The source is this place already, but the reader may have scrolled away from it, so only the
    // view is moved.
    if (target == browser_->source()) {
        if (item)
            browser_->scrollToAnchor(target.fragment());
        else
            browser_->verticalScrollBar()->setValue(0);
        return;
    }
    browser_->setSource(target);
    if (!item)
        browser_->verticalScrollBar()->setValue(0);
}

// Selects the first item with this anchor. Changing the current item emits neither itemClicked nor
// itemActivated, so this does not run back into goToSection. An empty anchor matches no item,
// because fillContents stores none, and the selection is cleared.
void HelpWindow::markSection(const QString& anchor) {
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        if ((*it)->data(0, anchorRole).toString() == anchor) {
            contents_->setCurrentItem(*it);
            return;
        }
    }
    contents_->setCurrentItem(nullptr);
}

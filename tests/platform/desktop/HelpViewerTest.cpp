/*
 * Drives the help window through its viewer with a small generated manual: a help file name is
 * mapped to an HTML manual, the manual is shown with a contents tree beside a text browser, and
 * clicks, history actions and the Escape key are sent to the real widgets. The viewer keeps one
 * window and reuses it, so a test that calls showContents repeatedly depends on what the earlier
 * calls left open. The last test reads the shipped manual itself instead of the generated one.
 */
#include "platform/desktop/HelpWindow.h"
#include "platform/desktop/HelpWindowViewer.h"
#include "support/ModalDialogDriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Eighty paragraphs separate the sections, so that reaching "Zwei" has to scroll; 80 more after it
// leave room to bring it up. The h1 heading is not expected in the contents tree, while the h3 one
// is.
const QByteArray smallManual = R"(<html><body>
<h1><a name="top">Handbuch</a></h1>
<p>Siehe <a href="#zwei">Zwei</a>.</p>
<h2><a name="eins">Eins</a></h2>)" +
                               QByteArray("<p>Text</p>\n").repeated(80) + R"(
<h3><a name="eins-a">Eins A</a></h3><p>Text</p>
<h2><a name="zwei">Zwei</a></h2>)" +
                               QByteArray("<p>Text</p>\n").repeated(80) + "</body></html>";

// A failed ASSERT here leaves only this helper, not the test that called it. The file is closed,
// and its bytes flushed, when it goes out of scope.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Walks the tree depth first, so a nested entry follows its parent. The iterator takes only a
// non-const tree; nothing is changed through it.
QStringList titles(const QTreeWidget& contents) {
    QStringList result;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&contents)); *it; ++it)
        result.append((*it)->text(0));
    return result;
}

// Searches nested entries too and gives null when there is no match; the tree keeps ownership of
// the item.
QTreeWidgetItem* itemTitled(const QTreeWidget& contents, const QString& title) {
    const auto found = contents.findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace

TEST(HelpWindowViewer, MapsTheHelpFileToTheManualBesideOrInstalled) {
    QTemporaryDir root;
    const QString installed = root.path() + QStringLiteral("/share/kronalt/kronalt.html");
    writeFile(installed, smallManual);
    EXPECT_EQ(HelpWindowViewer::manualFor(root.path() + QStringLiteral("/bin/kronalt.hlp")),
              installed);

    // With both manuals present, the one beside the program wins over the one under share.
    const QString beside = root.path() + QStringLiteral("/bin/kronalt.html");
    writeFile(beside, smallManual);
    EXPECT_EQ(HelpWindowViewer::manualFor(root.path() + QStringLiteral("/bin/kronalt.hlp")),
              beside);
}

TEST(HelpWindowViewer, NamesAMissingManualAndOpensNoWindow) {
    QTemporaryDir root;
    HelpWindowViewer help;
    QString shownText;
    // Armed before showContents, since the modal box holds up that call until it is accepted.
    whenModalShows<QMessageBox>([&](QMessageBox& box) {
        shownText = box.text();
        box.accept();
    });
    help.showContents(root.path() + QStringLiteral("/Kronalt.hlp"), {});
    EXPECT_TRUE(shownText.contains(root.path() + QStringLiteral("/Kronalt.html")))
        << shownText.toStdString();
    EXPECT_EQ(help.window(), nullptr);
}

TEST(HelpWindowViewer, ShowsTheManualWithContentsAndHistory) {
    QTemporaryDir root;
    writeFile(root.path() + QStringLiteral("/Kronalt.html"), smallManual);
    HelpWindowViewer help;
    help.showContents(root.path() + QStringLiteral("/Kronalt.hlp"), {});
    HelpWindow* window = help.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Without this attribute an open help window does not keep the program running once its other
    // windows are closed.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(
        titles(*window->contents()),
        QStringList({QStringLiteral("Eins"), QStringLiteral("Eins A"), QStringLiteral("Zwei")}));
    EXPECT_FALSE(window->backAction()->isEnabled());

    QTextBrowser& browser = *window->browser();
    QScrollBar& scroll = *browser.verticalScrollBar();
    QTreeWidget& contents = *window->contents();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the tree.
    QTest::mouseClick(contents.viewport(), Qt::LeftButton, {},
                      contents.visualItemRect(itemTitled(contents, "Zwei")).center());
    EXPECT_EQ(browser.source().fragment(), QStringLiteral("zwei"));
    EXPECT_GT(scroll.value(), 0);
    EXPECT_TRUE(window->backAction()->isEnabled());

    window->backAction()->trigger();
    EXPECT_EQ(browser.source().fragment(), QString());
    EXPECT_EQ(scroll.value(), 0);
    EXPECT_TRUE(window->forwardAction()->isEnabled());
    window->forwardAction()->trigger();
    EXPECT_EQ(browser.source().fragment(), QStringLiteral("zwei"));
    // The contents tree follows the history, although nobody clicked in it this time.
    EXPECT_EQ(window->contents()->currentItem()->text(0), QStringLiteral("Zwei"));

    // Help asked for again shows the beginning, in the same window.
    help.showContents(root.path() + QStringLiteral("/Kronalt.hlp"), {});
    EXPECT_EQ(help.window(), window);
    EXPECT_EQ(scroll.value(), 0);
    // Showing the beginning again was a new step in the history, so Back still leads to the
    // section seen before.
    window->backAction()->trigger();
    EXPECT_EQ(browser.source().fragment(), QStringLiteral("zwei"));
}

// The caller places the window when it opens; Esc closes it wherever the focus is, and
// the next opening places it again.
TEST(HelpWindowViewer, OpensWhereTheCallerPlacesItAndEscClosesIt) {
    QTemporaryDir root;
    writeFile(root.path() + QStringLiteral("/Kronalt.html"), smallManual);
    const QString helpFile = root.path() + QStringLiteral("/Kronalt.hlp");
    HelpWindowViewer help;
    std::vector<std::pair<QSize, QSize>> asked;
    const WindowPlace beside{QPoint(812, 0), QSize(460, 560)};
    // Each call is recorded, so the size of asked tells how often the viewer wanted a place.
    const PlaceWindow place = [&](QSize wanted, QSize least) {
        asked.emplace_back(wanted, least);
        return std::optional<WindowPlace>(beside);
    };

    help.showContents(helpFile, place);
    HelpWindow& window = *help.window();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, QSize(900, 680)) << "its own size";
    EXPECT_EQ(asked[0].second, window.minimumSizeHint());
    EXPECT_EQ(window.frameGeometry().topLeft(), beside.frameTopLeft);
    EXPECT_EQ(window.size(), beside.clientSize);

    window.move(300, 200); // the user moves it
    help.showContents(helpFile, place);
    EXPECT_EQ(asked.size(), 1u) << "open already: it stays where the user put it";
    EXPECT_EQ(window.pos(), QPoint(300, 200));

    // The window is still open on the first turn, so showContents asks for no place; Escape then
    // closes it, and the second turn opens it anew. That makes two requests in all.
    for (QWidget* focus :
         {static_cast<QWidget*>(window.browser()), static_cast<QWidget*>(window.contents())}) {
        SCOPED_TRACE(focus->metaObject()->className());
        help.showContents(helpFile, place);
        QApplication::setActiveWindow(&window);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(asked.size(), 2u) << "placed again when it opened anew";
    EXPECT_EQ(window.frameGeometry().topLeft(), beside.frameTopLeft);

    help.showContents(helpFile, [](QSize, QSize) { return std::optional<WindowPlace>(); });
    EXPECT_TRUE(window.isVisible()) << "no room beside: shown where the desktop puts it";
}

// The shipped manual: every topic the program's users look for has its section,
// and no link inside it leads nowhere.
TEST(HelpWindowViewer, ShippedManualCoversItsTopicsWithoutDeadLinks) {
    QFile file(QStringLiteral(KRONALT_MANUAL));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());

    // Collected completely before the links are checked, since a link may point to an anchor
    // further down.
    QSet<QString> anchors;
    for (const auto& match :
         QRegularExpression(QStringLiteral("name=\"([^\"]+)\"")).globalMatch(html))
        anchors.insert(match.captured(1));
    for (const auto& match :
         QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
        EXPECT_TRUE(anchors.contains(match.captured(1))) << match.captured(1).toStdString();
    for (const char* topic :
         {"hand", "lichtschranke", "tasten", "modi", "modus-auto", "modus-hand", "algorithmus-ein",
          "algorithmus-aus", "algorithmus-split", "totzeit", "fortsetzen", "protokoll", "export",
          "einstellungen", "schnittstellen", "dateien"})
        EXPECT_TRUE(anchors.contains(QString::fromLatin1(topic))) << topic;

    HelpWindow window;
    window.showContents(file.fileName());
    EXPECT_GE(window.contents()->topLevelItemCount(), 11);
}

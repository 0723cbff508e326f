/*
 * Runs the main window with its live page switched on, loads that page in headless Chromium and
 * compares what the page shows with what was done in the window. Browser starts the process, finds
 * its debugging port through the profile directory and then talks JSON over a WebSocket: call
 * sends a command and waits for its answer, and evaluate and waitFor are built on it. attach has
 * to succeed before the first call. The window's server and the time it shows both run on the fake
 * tick counter, so the expected times are exact.
 */
#include "WebClient.h"
#include "app/TFormMain.h"
#include "controls/TBitBtnWithColor.h"
#include "features/livepage/LivePageFeature.h"
#include "support/FakePlatform.h"
#include "web/LiveWebServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <gtest/gtest.h>

namespace {

// Headless Chromium, driven over its debugging protocol: it loads the page like a phone
// does and the test reads what the page shows.
class Browser {
public:
    // Port 0 lets the browser choose a free debugging port, which attach reads back from the
    // profile directory. The temporary profile keeps each run apart from the user's own browser
    // data.
    explicit Browser(const QString& executable) {
        process_.setProgram(executable);
        process_.setArguments(
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-background-networking"),
             QStringLiteral("--disable-component-update"), QStringLiteral("--no-first-run"),
             QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile_.path(),
             QStringLiteral("--remote-debugging-port=0"), QStringLiteral("about:blank")});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    // Waits for the killed process to end before the members go, because the browser would
    // otherwise still be writing into the profile directory while QTemporaryDir removes it.
    ~Browser() {
        socket_.close();
        process_.kill();
        process_.waitForFinished(10000);
    }

    // Connects to the browser's page; false when it does not come up.
    bool attach() {
        QFile portFile(profile_.filePath(QStringLiteral("DevToolsActivePort")));
        // The file can exist before its content is written, so its size is checked too.
        if (!WaitUntil([&] { return portFile.exists() && portFile.size() > 0; }, 30000))
            return false;
        portFile.open(QIODevice::ReadOnly);
        // The first line of the file is the port number.
        const quint16 port = static_cast<quint16>(portFile.readLine().trimmed().toUShort());
        QString pageSocket;
        WaitUntil([&] {
            const QJsonArray targets =
                QJsonDocument::fromJson(Fetch(port, "/json/list").body).array();
            for (const QJsonValue& target : targets)
                if (target["type"].toString() == QStringLiteral("page"))
                    pageSocket = target["webSocketDebuggerUrl"].toString();
            return !pageSocket.isEmpty();
        });
        // Answers carry the id of their command. Events the browser sends on its own have none and
        // are dropped.
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QStringLiteral("id")))
                answers_.append(message);
        });
        // The browser names its own port only when the request's Host did.
        QUrl url(pageSocket);
        url.setPort(port);
        socket_.open(url);
        return WaitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }

    // Sends one command and waits for the answer with the same id. The result is an empty object
    // when no answer comes in time or the answer is an error.
    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        const int id = ++lastId_;
        socket_.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                .toJson(QJsonDocument::Compact)));
        QJsonObject answer;
        WaitUntil([&] {
            for (const QJsonObject& a : answers_)
                if (a["id"].toInt() == id)
                    answer = a;
            return !answer.isEmpty();
        });
        return answer[QStringLiteral("result")].toObject();
    }

    // A value that is not a string, or an expression that throws because its element is not there
    // yet, comes back as an empty string, so waitFor simply asks again.
    QString evaluate(const QString& expression) {
        return call(QStringLiteral("Runtime.evaluate"),
                    {{"expression", expression}, {"returnByValue", true}})["result"]
            .toObject()["value"]
            .toString();
    }

    // Waits until the expression gives a value that starts with `expected`; the last
    // value it gave.
    QString waitFor(const QString& expression, const QString& expected) {
        QString value;
        WaitUntil([&] { return (value = evaluate(expression)).startsWith(expected); }, 20000);
        return value;
    }

private:
    QTemporaryDir profile_;
    QProcess process_;
    QWebSocket socket_;
    // Answers stay here for the life of the browser. The ids count up from 1, so an old answer
    // cannot be mistaken for a new one.
    QList<QJsonObject> answers_;
    int lastId_ = 0;
};

// Port 0 makes the system pick a free port, and the probe gives it up on return so that the server
// can bind it.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Joins state, course line, clock, finishers and the number of img elements with '|'. A name taken
// as markup would raise that last number above 0.
const QString shown = QStringLiteral(
    "[document.getElementById('clock-state').textContent,"
    " document.getElementById('on-course').textContent,"
    " document.getElementById('clock').textContent,"
    " [...document.querySelectorAll('#finishers li')].map(li => li.textContent).join('/'),"
    " document.querySelectorAll('img').length].join('|')");

// The program with its live page switched on; the page in a real browser shows the run
// on course, then the STOPP with the finisher, pushed without a reload. A name with
// markup stays text.
TEST(LivePageBrowser, AStoppInTheProgramAppearsOnThePage) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed";

    // Declared before the window, so the tick counter outlives the server that reads it.
    FakePlatform fake;
    TFormMain window(fake.platform());
    window.show();
    // The factory has to be in place before applySettings, which is when the server is made.
    window.feature<LivePageFeature>()->publication().setServerFactory(
        [&fake](QString&) { return CreateLiveWebServer(fake.ticks); });
    Settings settings = window.settings();
    settings.WebPort = freePort();
    window.applySettings(settings);
    ASSERT_NE(window.feature<LivePageFeature>()->publication().server(), nullptr);
    ASSERT_EQ(window.feature<LivePageFeature>()->publication().server()->port(),
              static_cast<int>(settings.WebPort));

    const QString name = QStringLiteral("<img src=x onerror=alert(1)>");
    window.ui().seStartN->setValue(7);
    window.ui().editStartN->setText(name);
    QTest::mouseClick(window.ui().bSTART, Qt::LeftButton);

    Browser browser(chromium);
    ASSERT_TRUE(browser.attach());
    browser.call(QStringLiteral("Page.navigate"),
                 {{"url", QStringLiteral("http://127.0.0.1:%1/").arg(settings.WebPort)}});
    EXPECT_EQ(browser.waitFor(QStringLiteral("document.getElementById('connection').textContent"),
                              QStringLiteral("live")),
              QStringLiteral("live"));
    // The shown text does not start with "x", so waitFor polls for its full 20 seconds and returns
    // the last value. Only the start is compared, which leaves the clock's text open.
    EXPECT_TRUE(browser.waitFor(shown, QStringLiteral("x"))
                    .startsWith(QStringLiteral("Läuft|Auf der Strecke: Nr. 7  ") + name +
                                QLatin1Char('|')));

    // 83450 milliseconds are 1 minute and 23.45 seconds, shown as 1.23,45.
    fake.ticks.advance(83450);
    QTest::mouseClick(window.ui().bSTOP, Qt::LeftButton);
    // The finisher's entry is the text of its parts run together: "1.", number 7, the name and the
    // time. The closing 0 says that no img element was made.
    const QString expected = QStringLiteral("Gestoppt|Im Ziel: Nr. 7  ") + name +
                             QStringLiteral("|1.23,45|1.7") + name + QStringLiteral("1.23,45|0");
    EXPECT_EQ(browser.waitFor(shown, expected).toStdString(), expected.toStdString());

    // A phone-sized picture of the page, for the documentation, when asked for.
    if (const QString picture = qEnvironmentVariable("KRONALT_LIVE_PAGE_SCREENSHOT");
        !picture.isEmpty()) {
        browser.call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                     {{"width", 412}, {"height", 915}, {"deviceScaleFactor", 1}, {"mobile", true}});
        // The picture arrives as base64 text inside the JSON answer and is decoded before it is
        // written.
        const QJsonObject image = browser.call(QStringLiteral("Page.captureScreenshot"));
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromBase64(image["data"].toString().toLatin1()));
    }
}

} // namespace

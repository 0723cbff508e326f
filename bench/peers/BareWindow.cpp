// The floor of the comparison: what any Qt Widgets program pays here for a window of
// the main window's size, with nothing in it. Any key ends it, so that its quitting
// can be timed like the others'.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* /*event*/) override { QApplication::quit(); }
};

} // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(800, 418);
    window.show();
    return QApplication::exec();
}

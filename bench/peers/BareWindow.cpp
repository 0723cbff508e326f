// The floor of the comparison: what any Qt Widgets program pays here for a window of
// the main window's size, with nothing in it. With --text it shows one line of text in
// a label, the least a program that shows anything pays besides: the font
// configuration read, a font loaded and its glyphs rendered. Any key ends it, so that
// its quitting can be timed like the others'.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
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
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* const layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Startnummer 12  00:01:23,45"), &window));
    }
    window.show();
    return QApplication::exec();
}

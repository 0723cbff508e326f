// Cost of painting one colour push button, as the main window shows its run
// buttons (bold 24 px caption on a coloured face), and with a kind glyph.
#include "controls/TBitBtnWithColor.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

enum Look { raised, pressed, disabled, withGlyph };

std::unique_ptr<TBitBtnWithColor> runButton(Look look) {
    auto button = std::make_unique<TBitBtnWithColor>();
    button->resize(150, 60);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    button->setText(QStringLiteral("START"));
    button->setColor(Colors::clGreen);
    switch (look) {
    case raised:
        break;
    case pressed:
        button->setDown(true);
        break;
    case disabled:
        button->setEnabled(false);
        break;
    case withGlyph:
        button->setKind(bkOK);
        button->setText(QStringLiteral("START"));
        break;
    }
    return button;
}

// One paint of the whole button into an image of its size: the paint event and
// the painter set-up around it.
void BM_PaintButton(benchmark::State& state) {
    const auto button = runButton(static_cast<Look>(state.range(0)));
    QImage target(button->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        button->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintButton)
    ->ArgName("raised0_pressed1_disabled2_glyph3")
    ->DenseRange(raised, withGlyph)
    ->Unit(benchmark::kMicrosecond);

// The run buttons change colour at every START, STOPP and RESET; with a glyph the
// next paint rebuilds its image on the new face.
void BM_PaintAfterColourChange(benchmark::State& state) {
    const auto button = runButton(withGlyph);
    QImage target(button->size(), QImage::Format_ARGB32_Premultiplied);
    bool green = false;
    for (auto _ : state) {
        green = !green;
        button->setColor(green ? Colors::clGreen : Colors::clRed);
        button->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintAfterColourChange)->Unit(benchmark::kMicrosecond);

// The real path on screen: a synchronous repaint of a shown button into the
// window's backing store.
void BM_RepaintShownButton(benchmark::State& state) {
    const auto button = runButton(raised);
    button->show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        button->repaint();
}
BENCHMARK(BM_RepaintShownButton)->Unit(benchmark::kMicrosecond);

} // namespace

// One second of the play clock's text: the three widths the clock measures to find what changed
// and the drawing of the new text, in each board style's clock face.

#include "screens/play/play_layout.h"

#include "core/choices.h"
#include "ui/digit_face.h"
#include "ui/tabular_text.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

void clockSecond(benchmark::State &state)
{
    const auto style = core::BoardStyle::allCases()[state.range(0)];
    const QFont font = ui::DigitFace::clock(style, 40, QFont::Medium);
    QImage image(240, 64, QImage::Format_ARGB32_Premultiplied);
    int second = 0;
    for (auto _ : state) {
        const QString before = screens::play::clockText(second);
        second = (second + 1) % 3600;
        const QString now = screens::play::clockText(second);
        const auto same = std::mismatch(now.begin(), now.end(), before.begin(), before.end()).first;
        benchmark::DoNotOptimize(ui::TabularText::width(font, QStringView(now.begin(), same))
            + std::max(ui::TabularText::width(font, now), ui::TabularText::width(font, before)));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        ui::TabularText::draw(painter, QRectF(image.rect()), Qt::AlignLeft | Qt::AlignVCenter, now);
    }
    state.SetLabel(core::BoardStyle(style).rawValue().toStdString());
}

} // namespace

BENCHMARK(clockSecond)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

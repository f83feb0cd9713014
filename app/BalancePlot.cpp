/*
 * Draws the charts into a picture held in memory, with nothing but lines, circles and text.
 * DrawBalancePlot stacks the panels from the top; for each it finds the range of the finite
 * values, has NiceStep choose a round grid step, and widens the range to whole steps. Two small
 * functions then map levels and values to pixels, and the grid, the series and the legend all go
 * through them or share their edges. Values that are not finite leave gaps.
 */
#include "app/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rs {
namespace {

constexpr Rgba kPage = Rgba::Hex(0xffffff);
constexpr Rgba kInk = Rgba::Hex(0x1d2030);
constexpr Rgba kGrid = Rgba::Hex(0xe3e5ee);
constexpr Rgba kAxis = Rgba::Hex(0x8a8fa8);
// Easy to tell apart, in this order.
constexpr Rgba kLines[] = {Rgba::Hex(0x2d6cf0), Rgba::Hex(0xe8414a), Rgba::Hex(0x2fb552), Rgba::Hex(0xff8c28),
                           Rgba::Hex(0x8f5cff), Rgba::Hex(0x1bb0c4), Rgba::Hex(0xd94fb5), Rgba::Hex(0x7d6b3a),
                           Rgba::Hex(0x5a5f78), Rgba::Hex(0xb8c21a)};

// In pixels. The plot area spans x from 84 to 850; the 250 to its right hold the legend.
constexpr float kWidth = 1100, kLeft = 84, kRight = 250, kTop = 64, kPanel = 300, kPanelGap = 74;

// Ticks are reached by repeated adding, so one may be a hair off a whole number; the tolerance
// prints it as whole.
std::string Tick(double v) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(v - std::round(v)) < 1e-9 ? "%.0f" : "%g", v);
    return text;
}

}  // namespace

// For 0 to 47 and a count of 6 the rough step is 7.83 and the power 1; 1, 2 and 5 are too small,
// so the step is 10. The floor on span keeps log10 away from zero.
double NiceStep(double lowest, double highest, int count) {
    const double span = std::max(1e-9, highest - std::min(0.0, lowest));
    const double rough = span / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

Picture DrawBalancePlot(const std::string& title, int levels, const std::vector<PlotPanel>& panels,
                        const PictureFont& font) {
    // Two panels give 64 + 2 * 374 + 10 = 822 pixels.
    const float height = kTop + static_cast<float>(panels.size()) * (kPanel + kPanelGap) + 10;
    Picture p(static_cast<int>(kWidth), static_cast<int>(height), kPage);
    p.Text(font, kLeft, 34, title, 20, kInk);
    const float plotRight = kWidth - kRight;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const PlotPanel& panel = panels[i];
        const float top = kTop + static_cast<float>(i) * (kPanel + kPanelGap) + 28,
                    bottom = top + kPanel - 28;
        p.Text(font, kLeft, top - 12, panel.title, 15, kInk);
        // Starting from 0 keeps zero on the axis, whatever the values.
        double lo = 0, hi = 0;
        for (const PlotSeries& s : panel.series)
            for (double v : s.y)
                if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
        // Without values above zero the range could be empty, and Y would divide by zero.
        if (hi <= lo) hi = lo + 1;
        const double step = NiceStep(lo, hi, 6);
        lo = std::floor(lo / step) * step;
        hi = std::ceil(hi / step) * step;
        const auto Y = [&](double v) {
            return bottom - static_cast<float>((v - lo) / (hi - lo)) * (bottom - top);
        };
        // With 9 levels, level 1 lies at x 104, level 5 at 467 and level 9 at 830. A single level
        // goes to the middle, which also avoids dividing by zero.
        const auto X = [&](int level) {  // level from 1
            return levels <= 1 ? (kLeft + plotRight) / 2
                               : kLeft + 20 +
                                     static_cast<float>(level - 1) / static_cast<float>(levels - 1) *
                                         (plotRight - kLeft - 40);
        };
        // The extra half step keeps rounding from losing the top grid line.
        for (double v = lo; v <= hi + step / 2; v += step) {
            p.Line(kLeft, Y(v), plotRight, Y(v), 1, kGrid);
            p.Text(font, kLeft - 8, Y(v) + 4, Tick(v), 12, kAxis, Picture::Align::Right);
        }
        p.Line(kLeft, bottom, plotRight, bottom, 1.5f, kAxis);
        p.Line(kLeft, top, kLeft, bottom, 1.5f, kAxis);
        // Up to 39 levels each get a label; with 200, every tenth does: 1, 11, 21.
        const int every = std::max(1, levels / 20);
        for (int level = 1; level <= levels; level += every) {
            p.Line(X(level), bottom, X(level), bottom + 5, 1, kAxis);
            p.Text(font, X(level), bottom + 19, std::to_string(level), 12, kAxis, Picture::Align::Centre);
        }
        p.Text(font, (kLeft + plotRight) / 2, bottom + 38, "level", 12, kAxis, Picture::Align::Centre);
        for (std::size_t s = 0; s < panel.series.size(); ++s) {
            const PlotSeries& series = panel.series[s];
            // The colours repeat from the eleventh series on.
            const Rgba colour = kLines[s % std::size(kLines)];
            for (std::size_t k = 0; k + 1 < series.y.size(); ++k)
                if (std::isfinite(series.y[k]) && std::isfinite(series.y[k + 1]))
                    p.Line(X(static_cast<int>(k) + 1), Y(series.y[k]), X(static_cast<int>(k) + 2),
                           Y(series.y[k + 1]), 2.5f, colour);
            // Dots also show a level whose neighbours have no value, which no line reaches.
            for (std::size_t k = 0; k < series.y.size(); ++k)
                if (std::isfinite(series.y[k]))
                    p.FillCircle(X(static_cast<int>(k) + 1), Y(series.y[k]), 3.5f, colour);
            // The legend, beside the panel.
            const float ly = top + 6 + static_cast<float>(s) * 20;
            p.Line(plotRight + 18, ly, plotRight + 40, ly, 3, colour);
            p.Text(font, plotRight + 48, ly + 4, series.name, 12, kInk);
        }
    }
    return p;
}

}  // namespace rs

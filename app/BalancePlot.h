#pragma once
// Line charts of a balancing sweep, drawn by the game itself: one panel per measure (the finale row
// reached, the coins earned), the levels along the bottom, a line per value tried.
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace rs {

struct PlotSeries {
    std::string name;       // "StartFireRate=1.5", "idle"
    std::vector<double> y;  // one value per level
};

struct PlotPanel {
    std::string title;  // "Finale row reached"
    std::vector<PlotSeries> series;
};

// The panels one above the other, `levels` points along each (labelled 1, 2, ...), a legend of the
// series' names, and a title.
Picture DrawBalancePlot(const std::string& title, int levels, const std::vector<PlotPanel>& panels,
                        const PictureFont& font);

// Round steps for an axis from 0 (or below, when `lowest` is) to at least `highest`: 1, 2 or 5
// times a power of ten, about `count` of them.
double NiceStep(double lowest, double highest, int count);

}  // namespace rs

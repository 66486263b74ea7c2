#pragma once
// TownPlots: what the town tells the rest of the harbour about its plots. The town's controller
// implements it beside Controller, and a sibling that needs the plots (the guide's long-term
// goals) finds it with find<TownPlots>(); without a town no controller does, and what would
// read the plots is skipped.
#include <span>

#include "game/state/data_guide.h"

class TownPlots {
public:
    virtual ~TownPlots() = default;
    // Every plot of the current harbour, in the town catalogue's order, as it stands now. The
    // list stays valid until the next frame.
    virtual std::span<const GuidePlot> plots() const = 0;
};

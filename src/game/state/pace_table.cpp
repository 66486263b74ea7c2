#include "game/state/pace_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "game/state/data.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

namespace PaceTable {

namespace {

// Upper bounds of the bins, in seconds; the last bin takes everything from four hours on.
constexpr std::array<double, 4> BIN_UNDER = {60.0, 600.0, 3600.0, 14400.0};

struct Longest {
    std::string id;
    int level = 0;
    double secs = -1.0;
};

std::string hours(double secs) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fh", secs / 3600.0);
    return buf;
}

}  // namespace

std::vector<std::string> lines(Game& g) {
    // Levels up to what a fully grown harbour allows: the pier extension raises the fisher and
    // carrier limits, so the table is computed as if it were built.
    qm::Json& up = qm::js::obj(g.s, "up");
    const qm::Json old_dock = up.contains("dock") ? up["dock"] : qm::Json();
    up["dock"] = Data::upgrade_max(Data::upgrade("dock"));
    std::map<std::string, int> max_level;
    for (const Data::Upgrade& u : Data::upgrades())
        max_level[std::string(u.id)] = g.upgrade_max(u.id);
    if (old_dock.is_null())
        up.erase("dock");
    else
        up["dock"] = old_dock;

    const int builders = std::max(1, g.builders());
    const double build_factor = 1.0 - 0.08 * g.tree_lv("build");
    std::vector<std::string> out;
    double total_wall = 0.0;
    for (const Data::Region& r : Data::REGIONS()) {
        const int ri = Data::region_index(r.id);
        int levels = 0;
        double sum = 0.0;
        std::array<int, 5> bins{};
        std::map<std::string_view, double> per_station;
        Longest longest;
        for (const Data::Upgrade& u : Data::upgrades()) {
            if (u.id == "brand") continue;  // never has a build timer
            for (int to = 1; to <= max_level[std::string(u.id)]; ++to) {
                double t = g.build_secs(u.id, to, ri) * build_factor;
                if (t < 3.0) t = 0.0;  // instant, as a purchase would be
                ++levels;
                sum += t;
                per_station[u.station] += t;
                size_t bin = 0;
                while (bin < BIN_UNDER.size() && t >= BIN_UNDER[bin]) ++bin;
                ++bins[bin];
                if (t > longest.secs) longest = {std::string(u.id), to, t};
            }
        }
        // One build per station at a time, spread over the builders: the wall time is at least
        // the busiest station's own queue, and at least the whole work shared out.
        double busiest = 0.0;
        for (const auto& [station, secs] : per_station) busiest = std::max(busiest, secs);
        const double wall = std::max(sum / builders, busiest);
        total_wall += wall;
        char buf[256];
        std::snprintf(
            buf, sizeof buf,
            "PACE %s levels=%d build=%.1fh wall=%.1fh longest=%s  <1m %d  <10m %d  <1h %d  <4h %d  "
            ">4h %d",
            std::string(r.id).c_str(), levels, sum / 3600.0, wall / 3600.0,
            (longest.id + "→" + std::to_string(longest.level) + ":" + hours(longest.secs)).c_str(),
            bins[0], bins[1], bins[2], bins[3], bins[4]);
        out.emplace_back(buf);
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "PACE total with %d builders: %.0fh", builders,
                  total_wall / 3600.0);
    out.emplace_back(buf);
    return out;
}

}  // namespace PaceTable

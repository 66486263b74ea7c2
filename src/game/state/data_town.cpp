#include "game/state/data_town.h"

namespace Data {

namespace {

// Columns: id, name (TR, EN), icon, ground position, base cost, packs sold, built after.
constexpr Plot PLOT_ROWS[] = {
    {"cannery", "Konserve Fabrikası", "Cannery", "🥫", -8.2, 5.8, 1500, 60, ""},
    {"trucks", "Kamyon Deposu", "Truck Depot", "🚚", 8.6, 3.6, 2500, 90, "cannery"},
    {"restaurant", "Balık Lokantası", "Fish Restaurant", "🍽", -2.8, 9.4, 4000, 120, ""},
};

}  // namespace

std::span<const Plot> PLOTS() {
    return PLOT_ROWS;
}

const Plot& plot(std::string_view id) {
    static const Plot empty{};
    for (const Plot& p : PLOT_ROWS)
        if (p.id == id) return p;
    return empty;
}

}  // namespace Data

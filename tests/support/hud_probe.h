#pragma once
// What a test reads off the HUD as a player would see it: the toasts shown and the open panel's
// rows, found by the start of their titles.
#include <cstddef>
#include <string>

#include "game/hud/hud.h"

namespace hud_probe {

inline bool toasted(const Hud& hud, const std::string& text) {
    for (const auto& t : hud.toasts())
        if (t.text == text) return true;
    return false;
}

// The index of the first row whose title starts with `title`, or the number of rows.
inline size_t row_index(const Hud& hud, const std::string& title) {
    const auto& rows = hud.panel().rows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].title.rfind(title, 0) == 0) return i;
    return rows.size();
}

// The first row whose title starts with `title`, or nullptr.
inline const hud::PanelRow* row(const Hud& hud, const std::string& title) {
    const size_t i = row_index(hud, title);
    return i < hud.panel().rows.size() ? &hud.panel().rows[i] : nullptr;
}

}  // namespace hud_probe

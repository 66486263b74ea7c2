#pragma once
// The guide and the start-up screens in the real harbour, with the HUD's sounds recorded, and the
// same controllers alone on the meta tests' fake harbour where a test needs a sibling the real
// table does not have yet (the town's plots, the night guard's screen).
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/guide/guide.h"
#include "game/guide/settings.h"
#include "game/guide/welcome.h"
#include "game/harbour/harbour_fixture.h"
#include "game/host/town_plots.h"
#include "game/meta/meta_fixture.h"

struct GuideHarbour : HarbourFixture {
    std::vector<std::string> sounds;

    GuideHarbour() { listen(); }
    // A new scene start over the same Game (what a reload builds).
    void restart() {
        start();
        listen();
    }
    void listen() {
        main->hud().play_sound = [this](const std::string& s) { sounds.push_back(s); };
    }
    Hud& hud() { return main->hud(); }
    qm::Json& s() { return game->s; }
    int64_t coins() const { return qm::js::i64(game->s, "coins", 0); }
    const hud::PanelModel& panel() { return hud().panel(); }
    // Index of the first row whose title starts with `title` (rows.size() when none).
    size_t row(const std::string& title) {
        const auto& rows = panel().rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].title.rfind(title, 0) == 0) return i;
        return rows.size();
    }
    bool has_row(const std::string& title) { return row(title) < panel().rows.size(); }
    bool press(const std::string& title) { return hud().press_row(row(title)); }
    bool toasted(const std::string& text) {
        for (const auto& t : hud().toasts())
            if (t.text == text) return true;
        return false;
    }
    int heard(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds) n += s == name;
        return n;
    }
};

// A town for the guide's long-term goals: a controller offering a fixed list of plots.
struct FakeTown : Controller, TownPlots {
    std::vector<GuidePlot> list;
    std::span<const GuidePlot> plots() const override { return list; }
};

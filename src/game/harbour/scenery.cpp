/*
 * Puts up the decorations and the pier extension the record already grants, then answers later
 * upgrades of the light and the dock. start() brings the scene up to date before it connects
 * on_upgraded(), which makes the same world calls for later levels. Other upgrade ids pass through
 * without effect.
 */
#include "game/harbour/scenery.h"

#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/data.h"
#include "game/state/game_state.h"
#include "game/view/world.h"

Scenery::Scenery(Harbour& h) : h_(h) {}

Scenery::~Scenery() {
    // The listener captures this, so it must be gone before the object is.
    h_.events.upgraded.disconnect(conn_);
}

void Scenery::start() {
    Game& g = h_.game();
    // The decorations of the light level and the pier as the record has them.
    if (World* w = h_.world()) {
        w->build_growth(g.light_level());
        if (g.lvl("dock") > 0 && w->dock_ext) w->dock_ext->show();
    }
    conn_ = h_.events.upgraded.connect([this](const std::string& id, int) { on_upgraded(id); });
}

void Scenery::on_upgraded(const std::string& id) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    if (id == "light") {
        const std::vector<std::string> feats = g.open_features();
        std::string sub;
        for (const std::string& f : feats) {
            if (!sub.empty()) sub += " ";
            sub += std::string(Data::feature_icon(f)) + " " + g.t("f_" + f);
        }
        // A level that opens nothing new still gets a banner, with the general text below it.
        if (sub.empty()) sub = g.t("d_light");
        hud.show_banner(g.t("lightUp", {g.light_level()}), sub, Hud::Color::hex(0xFFE27A));
        for (const std::string& f : feats) hud.toast(g.t("newFeature", {g.t("f_" + f)}), "gold");
        hud.layout_side(feats);
        if (World* w = h_.world()) w->build_growth(g.light_level());
        if (hud.play_sound) hud.play_sound("fanfare");
        g.buzz(60);
    } else if (id == "dock") {
        if (World* w = h_.world(); w && w->dock_ext) w->dock_ext->show();
        hud.toast(g.t("u_dock") + " ✓", "gold");
    }
}

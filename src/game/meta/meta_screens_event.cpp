// The plain event panel: what runs this week and for how long, without the festival.
#include <algorithm>

#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/game_state.h"

void Meta::fill_event() {
    const Game::Event ev = g.event();
    hud.open_panel("event", ev.icon + " " + g.nm(ev));
    hud.clear_list();
    hud.add_text_row(g.nd(ev), 30);
    hud.add_text_row("⏱ " + g.t("eventEnds", {g.fmt_dur(std::max(0.0, ev.end - g.now()))}), 24);
    hud.add_text_row(g.L("Her hafta yeni bir etkinlik başlar. Takipte kal!",
                         "A new event starts every week. Stay tuned!"),
                     22);
}

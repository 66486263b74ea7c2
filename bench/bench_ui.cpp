// Laying out and drawing a HUD-sized control tree every frame: 300 controls of which 60 are
// labels (outlined titles and plain texts), boxes with borders and shadows, buttons, a bar and
// a scroll list. With nothing changed, a frame must cost layout and quad emission only: the
// text is shaped once. The second case changes one label per frame, as the rolling coin
// number does.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/draw2d.h"
#include "engine/text/text_engine.h"
#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll.h"
#include "engine/ui/ui_root.h"

using namespace qm::ui;

namespace {

// The constructor builds the whole tree and lays it out, so a benchmark can draw straight away.
// The wallet, side column and panel shell come to 37 controls and 16 labels; the panel's rows then
// fill the tree up to its target size.
struct Hud {
    UiRoot ui;
    // Points into the tree held by ui, at the first wallet label, so it must not outlive this
    // struct.
    Label* coins = nullptr;
    int controls = 0, labels = 0;

    Hud() {
        ui.set_window(450, 975);
        Control& root = ui.root();
        // Counts a control as it is added and passes it through as a plain Control pointer, which
        // is why callers that need a derived type's members cast it back. The root itself is not
        // counted.
        auto count = [&](Control* c) {
            ++controls;
            return c;
        };
        const StyleBox card = StyleBox::flat(Color::hex(0xFFF8E8), 20)
                                  .set_border(4, Color::hex(0x0B1A33))
                                  .set_shadow(Color{0, 0, 0, 0.3f}, 6, {0, 5})
                                  .set_margins(16, 10, 16, 10);
        auto* wallet = static_cast<VBox*>(count(root.add<VBox>(10)));
        wallet->set_rect(20, 40, 0, 0);
        for (int i = 0; i < 3; ++i) {
            auto* pill = count(wallet->add<PanelBox>(card));
            auto* l = static_cast<Label*>(
                count(pill->add<Label>("🪙 12.480", 44, qm::text::FontRole::Display)));
            l->set_outline(10, Color::hex(0x0B1A33));
            l->set_shadow(Color{0, 0, 0, 0.45f});
            ++labels;
            if (i == 0) coins = l;
        }
        auto* side = static_cast<VBox*>(count(root.add<VBox>(12)));
        side->set_rect(900, 150, 150, 0);
        for (int i = 0; i < 13; ++i) {
            auto* b = static_cast<Button*>(count(side->add<Button>("🎁", 40)));
            b->set_style_all(StyleBox::flat(Color::hex(0x37C3FF), 20)
                                 .set_border(4, 4, 4, 10, Color::hex(0x1678B8))
                                 .set_gloss(0.22f));
            auto* cap = static_cast<Label*>(
                count(side->add<Label>("GÖREVLER", 18, qm::text::FontRole::Display)));
            cap->set_outline(7, Color::hex(0x0B1A33));
            ++labels;
        }
        auto* panel = count(root.add<Panel>(StyleBox::flat(Color::hex(0x3D7BE0), 36)));
        panel->set_anchors(0, 1, 1, 1);
        panel->set_offsets(0, -960, 0, 0);
        auto* sc = static_cast<Scroll*>(count(panel->add<Scroll>()));
        sc->set_full_rect();
        sc->set_offsets(20, 120, -20, -20);
        auto* list = count(sc->add<VBox>(12));
        // The limit is tested once per row, so the total can overshoot. 22 rows of 8 controls
        // bring 37 to 213, then 15 rows of 6 bring it to 303.
        while (controls < 300) {
            auto* row = count(list->add<PanelBox>(card));
            auto* h = count(row->add<HBox>(12));
            count(h->add<Control>())->custom_min = {70, 70};
            auto* col = count(h->add<VBox>(2));
            col->expand_h = true;
            // Two labels a row take the count from 16 to exactly 60 after 22 rows; later rows have
            // only the bar and the button. The running control count in the title makes each one
            // different: 41, 49, 57 and so on.
            if (labels < 60) {
                count(col->add<Label>("Olta hızı · Sv. " + std::to_string(controls), 28,
                                      qm::text::FontRole::Display));
                auto* sub = static_cast<Label*>(
                    count(col->add<Label>("Balık tutma süresi %20 kısalır", 21)));
                sub->set_wrap(true);
                labels += 2;
            }
            auto* bar = static_cast<ProgressBar*>(count(col->add<ProgressBar>()));
            bar->custom_min = {0, 26};
            bar->value = 40;
            auto* buy = static_cast<Button*>(count(h->add<Button>("1.250", 28)));
            buy->custom_min = {170, 86};
        }
        // Neither benchmark lays out before its warm-up draw, so positions have to be settled
        // here.
        ui.layout();
    }
};

void BM_HudFrameUnchanged(benchmark::State& state) {
    Hud hud;
    qm::DrawList2D dl;
    hud.ui.draw(dl);  // warm: every text shaped, every glyph in the atlas
    // The counter belongs to the shared text engine and also includes the shaping done while
    // warming up, so the loop's own share is the difference from this baseline.
    const uint64_t built = qm::text::TextEngine::get().layouts_built();
    for (auto _ : state) {
        hud.ui.update(1.0f / 60);
        hud.ui.layout();
        hud.ui.draw(dl);
        benchmark::DoNotOptimize(dl.verts.data());
    }
    state.counters["controls"] = hud.controls;
    state.counters["labels"] = hud.labels;
    state.counters["draw_cmds"] = double(dl.cmds.size());
    state.counters["verts"] = double(dl.verts.size());
    // Unchanged labels must not be re-shaped.
    state.counters["reshaped"] = double(qm::text::TextEngine::get().layouts_built() - built);
}
BENCHMARK(BM_HudFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_HudFrameRollingNumber(benchmark::State& state) {
    Hud hud;
    qm::DrawList2D dl;
    // Draws once untimed, so the first shaping of the tree's text stays out of the measurement.
    hud.ui.draw(dl);
    int n = 0;
    for (auto _ : state) {
        // Runs from 12480 to 12979 and then starts over, so the text differs from the previous
        // frame's each time while keeping five digits. It is set before the layout so that the
        // same frame measures and draws the new text.
        hud.coins->set_text("🪙 " + std::to_string(12480 + (n++ % 500)));
        hud.ui.update(1.0f / 60);
        hud.ui.layout();
        hud.ui.draw(dl);
        benchmark::DoNotOptimize(dl.verts.data());
    }
}
BENCHMARK(BM_HudFrameRollingNumber)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

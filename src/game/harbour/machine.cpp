// The processing machine's runs, heat, status label, work ring and wobble.
#include "game/harbour/machine.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/host/harbour.h"
#include "game/harbour/transfer.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

namespace js = qm::js;

Machine::Machine(Harbour& h) : h_(h) {
    // A thin flat band on the work circle: the player sees where tapping counts.
    proc_ring = h.scene().create("ProcRing");
    proc_ring->set_position(
        {float(harbour::PROC_MACHINE.x), 0.05f, float(harbour::PROC_MACHINE.z)});
    const float r = float(harbour::PROC_REACH);
    proc_ring->set_mesh(qm::mesh::flat_ring(r - 0.08f, r, 64), qm::make_additive({1, 1, 1, 1}));
    proc_ring->mesh->cast_shadow = false;
    proc_ring->mark("no_toon");
    if (World* w = h.world()) {
        lbl_proc = w->label3d("", {-5.85f, 2.9f, -0.6f}, 40);
        // visuals() scales from this stored value every frame, so the wobble never builds up on
        // itself.
        if (w->machine) base_scale_ = w->machine->scale();
    }
}

// Without a Transfer, step() counts the output room as 0 and starts no run; runs already in the
// record still advance.
void Machine::start() {
    xfer_ = h_.find<Transfer>();
}

bool Machine::manual() const {
    return h_.game().lvl("autoProc") < 1;
}

bool Machine::player_at() const {
    const qm::vec3 p = h_.player()->position();
    return std::hypot(p.x - harbour::PROC_MACHINE.x, p.z - harbour::PROC_MACHINE.z) <
           harbour::PROC_REACH;
}

bool Machine::busy() const {
    const qm::Json& jobs = js::at(h_.game().s, "jobs");
    const qm::Json& in = js::at(h_.game().s, "proc_in");
    return (jobs.is_array() && !jobs.empty()) || (in.is_array() && !in.empty());
}

// With a bonus of 1.2 and the player at the machine, manual work runs at 2.2 and automatic work at
// 1.5 + 0.6 = 2.1. Away from it the rates are 0 and 1, whatever the bonus.
double Machine::work_rate(bool manual, bool at, double bonus) {
    if (manual) return at ? 1.0 + bonus : 0.0;
    return at ? 1.5 + 0.5 * bonus : 1.0;
}

// From cold, five touches without cooling give 1.75 and the sixth is capped at 2. A refused touch
// changes nothing.
bool Machine::touch(glm::vec2) {
    if (!player_at() || !busy()) return false;
    proc_heat = std::min(HEAT_MAX, proc_heat + HEAT_PER_TOUCH);
    if (h_.world()) h_.world()->puff({-5.85f, 2.3f, -0.6f}, qm::hex("FFE27A"), 0.35f);
    if (h_.hud().play_sound) h_.hud().play_sound("click");
    h_.game().buzz(15);
    return true;
}

void Machine::step(double dt) {
    qm::Json& s = h_.game().s;
    // Read anew every step, so a new procSpeed level also applies to runs already under way.
    const double d = h_.game().proc_dur_at(h_.game().lvl("procSpeed"));
    qm::Json& jobs = js::arr(s, "jobs");
    qm::Json& in = js::arr(s, "proc_in");
    qm::Json& out = js::arr(s, "proc_out");

    // Start runs while a slot, input and output room are all there.
    int64_t room = xfer_ ? xfer_->output_room() : 0;
    const int64_t slots = h_.game().proc_slots();
    // At least 1: a batch of 0 would fill the slots with empty runs.
    const int64_t batch = std::max(1, h_.game().batch_size());
    // Room is asked for once and then counted down here. With room 5, batch 3, ten items and two
    // free slots, the first run takes 3, the second the remaining 2, and the loop ends.
    while (int64_t(jobs.size()) < slots && !in.empty() && room > 0) {
        const int64_t k = std::min({batch, room, int64_t(in.size())});
        qm::Json items = qm::Json::array();
        for (int64_t i = 0; i < k; ++i) items.push_back(std::move(in[size_t(i)]));
        in.erase(in.begin(), in.begin() + long(k));
        jobs.push_back(qm::Json{{"items", std::move(items)}, {"t", 0.0}});
        room -= k;
    }

    const bool man = manual();
    const bool at = player_at();
    // Heat fades wherever the player stands, a full 2 in 2.5 seconds, but it counts as bonus only
    // at the machine.
    proc_heat = std::max(0.0, proc_heat - COOL_PER_SEC * dt);
    bonus = at ? proc_heat : 0.0;
    rate = work_rate(man, at, bonus);

    progress = 0;
    // Walks backwards so that erasing a finished run leaves the indices still to be visited
    // unchanged.
    for (size_t i = jobs.size(); i-- > 0;) {
        qm::Json& run = jobs[i];
        const double t = js::num(run, "t", 0.0) + dt * rate;
        run["t"] = t;
        // A duration of 0 or less counts as complete and the run ends in this same step. A
        // finishing run is included, so progress can pass 1.
        progress = std::max(progress, d > 0 ? t / d : 1.0);
        if (t < d) continue;
        int64_t n = 0;
        qm::Json& items = js::member(run, "items");
        if (items.is_array())
            for (qm::Json& it : items) {
                // The run's own value becomes the pack: its text is rewritten in place and
                // moved on, not copied.
                if (!it.is_string()) it = "";
                std::string& item = it.get_ref<std::string&>();
                // Only the three letters before the bar are swapped, so "raw|a|b" becomes
                // "pack|a|b"; text without that prefix moves on unchanged.
                if (item.rfind("raw|", 0) == 0) item.replace(0, 3, "pack");
                out.push_back(std::move(it));
                ++n;
            }
        h_.game().add_stat("processed", n);
        jobs.erase(i);
    }
    running = !jobs.empty() && rate > 0;
    visuals();
}

void Machine::visuals() {
    const bool man = manual(), at = player_at(), has_work = busy();
    const qm::Json& in = js::at(h_.game().s, "proc_in");
    const bool input = in.is_array() && !in.empty();
    // The running bar is rebuilt every frame: in a buffer that keeps its room.
    std::string& text = vis_text_;
    text.clear();
    const char* outline;
    // Tested first because manual work without the player has rate 0, so running is false and the
    // later cases would misreport the reason.
    if (man && !at && has_work) {
        text = h_.game().t("procManual");
        outline = "E07B12";
    } else if (running) {
        text += bonus > 0.2 ? "⚡ " : "⚙ ";
        // Progress 0.37 fills three of the ten cells; the clamp covers progress above 1.
        const int cells = std::clamp(int(std::floor(progress * 10)), 0, 10);
        for (int i = 0; i < 10; ++i) text += i < cells ? "▰" : "▱";
        if (bonus <= 0.2 && at) text += "\n👆 " + h_.game().t("tapFaster");
        outline = "23804A";
    } else if (input) {
        text = h_.game().t("blocked");
        outline = "E5483D";
    } else {
        text = h_.game().t("waiting");
        outline = "C98F00";
    }
    lbl_proc.set_text(text);
    lbl_proc.set_outline_color(qm::hex(outline));

    const double wave = 0.5 + 0.5 * std::sin(3 * h_.clock());
    qm::Color c;
    if (at)
        c = {0.55f, 1.6f, 0.75f, float(0.55 + 0.2 * wave)};
    else if (man && has_work)
        c = {1.7f, 1.05f, 0.4f, float(0.3 + 0.4 * wave)};
    else
        c = {1.4f, 1.4f, 1.4f, float(0.12 + 0.12 * wave)};
    proc_ring->modulate = c;

    if (qm::Node* mach = h_.world() ? h_.world()->machine : nullptr) {
        if (running) {
            const double ms = h_.scene().time() * 1000.0;
            // Width and depth shrink by half of what the height gains: at w 0.035 the scale is
            // 1.035 high and 0.9825 wide, which keeps the volume nearly constant.
            const float w = float(0.035 * std::sin(0.018 * ms));
            mach->set_scale(base_scale_ * qm::vec3(1 - w / 2, 1 + w, 1 - w / 2));
        } else {
            mach->set_scale(base_scale_);
        }
    }
}

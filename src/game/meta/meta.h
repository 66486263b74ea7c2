#pragma once
// Meta: the meta layer inside the harbour scene. A controller of the harbour, it answers the side
// bar and taps on the floating gifts, advances the meta timers every frame
// (free chest, missions, lab, the other harbours' income, sales chests, the market rush, gifts
// floating in the sea), keeps the chest bar and badges current five times a second, opens
// chests through the reward reveal, and owns the six screens and the world map.
//
// The rules it applies (chest contents, rewards, research, voyages, prices) are Game's; Meta
// decides when they run and what the player sees. Everything here is scene state and is lost
// with the scene, except what it writes into the state record.
//
// The class spans files by topic: meta.cpp (frame, actions, taps, rush, idle income, voyage,
// travel), meta_chests.cpp, meta_gifts.cpp, meta_screens_shop.cpp, meta_screens_progress.cpp
// (missions, captains, lab), meta_screens_collection.cpp (album, wardrobe).
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "game/hud/hud_model.h"
#include "game/host/harbour.h"
#include "game/view/label3d.h"

class WorldMap;

class Meta final : public Controller {
public:
    static constexpr double GIFT_LIFE = 30.0;
    static constexpr double GIFT_FIRST = 18.0;
    static constexpr double GIFT_REACH = 1.7;
    static constexpr double GIFT_TAP_PX = 120.0;
    static constexpr int GIFTS_FLOATING = 2;
    static constexpr int GIFT_AFTER_SOLD = 3;
    static constexpr double RUSH_FIRST = 200.0;
    static constexpr double RUSH_LEN = 35.0;
    static constexpr int RUSH_AFTER_SOLD = 40;
    static constexpr double UI_PERIOD = 0.2;
    static constexpr double IDLE_PERIOD = 2.0;
    // Festival points for a claimed mission.
    static constexpr int MISSION_FEST_POINTS = 5;
    // The map's picture of each harbour, in the order of the harbour table.
    static const std::array<std::string_view, 5> REGION_ICONS;

    explicit Meta(Harbour& harbour);
    ~Meta() override;
    Meta(const Meta&) = delete;
    Meta& operator=(const Meta&) = delete;

    // ---- frame and input ------------------------------------------------------------------
    // Re-dresses the character (the costume pieces' builder) and subscribes to the side bar and
    // the player's catches.
    void start() override;
    void step(double dt) override;
    // A tap on a floating gift collects it.
    bool tap(glm::vec2 p) override;
    // Closes an open map.
    bool back() override;
    // The side bar's screens this controller answers itself (the harbour shows a side button
    // only when some controller opens it).
    bool opens(std::string_view screen) const override;
    void open(std::string_view screen) override { on_action(std::string(screen)); }
    void on_action(const std::string& what, const qm::Json& arg = qm::Json());
    void on_player_catch();

    // ---- chests and rewards (meta_chests.cpp) ----------------------------------------------
    void _open_chest(std::string_view kind);
    void _open_slot(int i);
    void _after_rewards();
    bool _spend(int64_t cost);
    std::vector<hud::ChestSlot> _slot_info() const;
    // Fills the slots in place: the HUD asks five times a second, and the rows keep their room.
    void _fill_slot_info(std::vector<hud::ChestSlot>& out) const;
    void _chest_panel(int i);
    void _check_sales_chest();
    // Shows a reward list with the reveal; while a reveal is showing, the list waits its turn
    // instead of replacing it (and its done action is kept).
    void _reveal(const std::string& title, qm::ImageRef chest, const qm::Json& rewards,
                 std::function<void()> done);

    // ---- gifts (meta_gifts.cpp) -------------------------------------------------------------
    // `kind` "chest" or "bottle"; empty rolls it (15 % chests).
    void _spawn_gift(std::string_view kind = {});
    void _update_gifts(double dt);
    void _collect_gift(size_t i);

    // ---- screens (meta_screens_*.cpp) --------------------------------------------------------
    void fill_shop();
    void fill_missions();
    void fill_captains();
    void fill_lab();
    void fill_album();
    void fill_wardrobe();
    void fill_map();
    // The plain event panel of the feature-check run (meta_screens_event.cpp); players see the
    // festival's screen instead.
    void fill_event();
    // The back request: closes an open map; false when none was open.
    bool close_map();
    void _tick_lab();
    bool _lab_affordable() const;

    // ---- harbours and travel -----------------------------------------------------------------
    std::string _region_ready(int i) const;
    // The map's price button for harbour i: refuses with a toast, or pays and travels there.
    bool _buy_region(int i);
    bool _travel(const std::string& rid);
    // Coins per second an owned harbour earns while the player is elsewhere.
    double region_idle_rate(const std::string& rid) const;

    // ---- state ----------------------------------------------------------------------------------
    double idle_rate = 0;  // coins per second of the other harbours, read by the map
    double gift_t = GIFT_FIRST;
    double rush_t = RUSH_FIRST;
    bool slots_full_warned = false;
    double idle_acc = 0;
    double idle_t = 0;
    double ui_t = 0;
    bool travelling = false;

    struct Gift {
        qm::NodeHandle node;  // on the water, does not bob
        qm::NodeHandle body;  // bobs and turns
        qm::NodeHandle ring;  // flat ring on the water
        Label3D label;
        double age = 0;
        std::string kind;  // "chest" or "bottle"
        qm::vec3 pos{0.0f};
    };
    const std::vector<Gift>& gifts() const { return gifts_; }
    WorldMap* map() const;
    size_t reveals_waiting() const { return reveal_queue_.size(); }

    Harbour& h;
    Game& g;
    Hud& hud;

private:
    std::vector<hud::ChestSlot> slots_seen_;
    struct PendingReveal {
        std::string title;
        qm::ImageRef chest;
        qm::Json rewards;
        std::function<void()> done;
    };
    struct Dying {
        qm::NodeHandle node;
        double t = 0;
    };
    void _refresh_ui();
    void _update_idle(double dt);
    void _update_rush(double dt);
    void _check_voyage();
    void _free_chest();
    void _chest_action(int i);
    void _wear(const std::string& id);
    void _bottle(size_t gift_index, const qm::vec3& at);
    void _coin_reward(int64_t coins, const qm::vec3& at);
    void _show_next_reveal();
    glm::vec2 _player_ground() const;
    void _burst(const qm::vec3& at, const std::vector<qm::Color>& colors, int count);
    void _sound(const std::string& name) const;
    void _bad(const std::string& text) const;

    std::vector<Gift> gifts_;
    std::vector<Dying> dying_;
    std::vector<PendingReveal> reveal_queue_;
    std::weak_ptr<WorldMap> map_;
    int subs_[2] = {-1, -1};
};

#pragma once
// Stores: what the harbour shows of its stores and its till. The piles of the crate, the
// machine's input and output tables, the shelf and the player's own stack follow the record
// every frame, with their count labels, the zone name tags that fade in as the player comes
// near, the till's money label, ring and bill pile, and the off-screen markers that point at
// work waiting to be done. A tap on the till (or walking into it) empties it into the wallet.
//
// `_move` is the one way items pass between two store lists: from the back of one to the back of
// the other, so the newest items move first and the oldest wait at the front.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/host/controller.h"
#include "game/view/label3d.h"
#include "game/view/stack_view.h"

class Harbour;
class Customers;
class HandFishing;
class Bottleneck;
namespace qm {
class Node;
}

class Stores final : public Controller {
public:
    explicit Stores(Harbour& h);
    ~Stores() override;
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    void start() override;
    void step(double dt) override;
    // A tap near the till while money lies in it.
    bool tap(glm::vec2 px) override;

    // Empties the till into the wallet, the coins flying up from the till.
    void _collect_register();
    // Moves up to `n` items from the back of `from` to the back of `to`; returns how many moved.
    static int _move(qm::Json& from, qm::Json& to, int n);

    StackView crate_view, in_view, out_view, shelf_view;
    Label3D lbl_crate, lbl_in, lbl_out, lbl_shelf, lbl_reg;
    qm::Node* spot_ring = nullptr;
    qm::Node* reg_zone = nullptr;
    Label3D reg_zone_label;
    qm::Node* cash_pile = nullptr;
    std::vector<qm::Node*> bills;
    struct NameTag {
        Label3D label;
        double x, z;
    };
    std::vector<NameTag> name_tags;

private:
    void _edge_targets();
    Harbour& h_;
    const Customers* stall_ = nullptr;
    const HandFishing* fishing_ = nullptr;
    const Bottleneck* bottleneck_ = nullptr;
};

#pragma once
// Decorations: the harbour decorations the player owns, standing at their places in whichever
// harbour is current. A controller of the harbour, it builds every owned decoration at the
// start, builds a new one the moment it is bought (with a pop), and keeps the ground they
// cover as obstacles the player walks around.
//
// What a decoration costs and adds to sales is the catalogue's (game/state/decor.h); its look
// is the view's (game/view/decor_models.h).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "game/host/harbour.h"
#include "game/state/layout.h"

class Decorations final : public Controller {
public:
    explicit Decorations(Harbour& harbour);
    ~Decorations() override;
    Decorations(const Decorations&) = delete;
    Decorations& operator=(const Decorations&) = delete;

    // Builds every owned decoration and lays its ground out as obstacles.
    void start() override;
    // Every decoration of the record's "decor" list that is not standing yet, in catalogue
    // order (an id listed twice, or one the catalogue does not know, builds nothing).
    void build_all();
    // Decoration `id` standing in the harbour: built now with a pop when it is not there yet.
    // Null for an id not in the catalogue.
    qm::Node* build(std::string_view id);

    // The decoration standing for `id`, or null.
    qm::Node* node(std::string_view id) const;
    const std::vector<harbour::Obstacle>& obstacles() const { return obst_; }

private:
    qm::Node* _make(std::string_view id);

    Harbour& h;
    // Handed to the harbour once; it reads the list every frame, so it only ever grows in place.
    std::vector<harbour::Obstacle> obst_;
    std::vector<std::pair<std::string, qm::NodeHandle>> built_;
    bool registered_ = false;
};

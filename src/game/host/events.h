#pragma once
// The harbour's events: what one subsystem tells the others without knowing who listens. Each is
// a typed signal on the harbour context; a controller subscribes in its start() and disconnects
// in its destructor. Listeners run in the order they subscribed, which is the table's order.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/signal.h"

class Actor;
namespace qm {
struct InputEvent;
}

struct Caught {
    Actor* who = nullptr;   // the character that landed it
    bool player = false;    // the player's own catch (not a fisher's)
    std::string_view item;  // "raw|<fish>|<variant>", good for the length of the emit
};

struct HarbourEvents {
    // A fish was landed, by the player or a fisher.
    qm::Signal<const Caught&> caught;
    // Upgrade `id` reached `level` (bought at once or its build finished).
    qm::Signal<const std::string& /*id*/, int /*level*/> upgraded;
    // A customer bought `item` for `price` coins (paid into the till).
    qm::Signal<const std::string& /*item*/, int64_t /*price*/> sold;
    // A chest of kind `kind` was opened.
    qm::Signal<std::string_view /*kind*/> chest_opened;
    // Points toward the week's festival for a deed.
    qm::Signal<int /*points*/> festival;
    // Coins, pearls or levels changed outside a purchase (a reward, the till emptied, research):
    // the station markers and an open station panel look again.
    qm::Signal<> changed;
    // Every raw input event of the frame, before the HUD sees it (a release ends a hold
    // wherever the finger is; the keyboard's fishing key).
    qm::Signal<const qm::InputEvent&> input;
};

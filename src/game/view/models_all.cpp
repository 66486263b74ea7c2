/*
 * Runs each group's registration on the first call only; `done` is set beforehand, so a call from
 * inside one returns at once.
 */
#include "game/view/decor_models.h"
#include "game/view/models.h"

namespace models {

void register_items();
void register_scenery();
void register_characters();
void register_town();

void register_all() {
    static bool done = false;
    if (done) return;
    done = true;
    register_items();
    register_scenery();
    register_characters();
    decor_models::register_models();
    register_town();
}

}  // namespace models

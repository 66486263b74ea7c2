// Creating and wiring the automation units at the start of the harbour scene.
#include "game/harbour/automation.h"

#include "game/harbour/belts.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/main.h"
#include "game/harbour/stations.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"

void start_automation(Main& m) {
    m.belts = std::make_unique<Belts>(m);
    m.crew = std::make_unique<Workers>(m);
    m.stations = std::make_unique<Stations>(m);
    m.stations->connect();

    Main* mp = &m;
    if (m.transfer) {
        Transfer* t = m.transfer.get();
        m.crew->xfer = t;
        m.belts->res_proc_in = [t] { return t->res_proc_in; };
        m.belts->res_shelf = [t] { return t->res_shelf; };
        t->fish_belt_items = [mp] { return Belts::_transit(mp->belts->fish_belt.get()); };
        t->raw_belt_items = [mp] { return Belts::_transit(mp->belts->raw_belt.get()); };
        t->pack_belt_items = [mp] { return Belts::_transit(mp->belts->pack_belt.get()); };
    }
    if (m.hand_fishing)
        m.crew->catch_into = [mp](Actor& who, bool jump, qm::Json& into) {
            mp->hand_fishing->_catch(who, jump, &into);
        };
    if (m.stall) {
        m.stall->cashier = [mp] { return mp->crew->_cashier(); };
        m.stall->hand_pose = [mp](Actor& a, double face) { mp->crew->hand_pose(a, face); };
    }

    // 10. The saved workers at their posts (carriers replaced by an owned belt stay retired).
    m.crew->restore();
    // 11. The owned belts.
    m.belts->_ensure_belts();
}

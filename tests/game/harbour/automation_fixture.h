#pragma once
// The real harbour with the automation units, and small helpers to set up a harbour state and
// press through the station panel as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "game/harbour/belts.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/customers.h"
#include "game/harbour/harbour_fixture.h"
#include "game/harbour/stations.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"
#include "game/state/data.h"
#include "game/view/world.h"

struct AutoFixture : HarbourFixture {
    Stations& st() { return *main->find<Stations>(); }
    Workers& crew() { return *main->find<Workers>(); }
    Belts& belts() { return *main->find<Belts>(); }
    qm::Json& up() { return game->s["up"]; }
    void coins(int64_t n) { game->s["coins"] = n; }
    // Past the run's instant-build period: purchases start real-time builds.
    void slow_builds() {
        qm::js::obj(game->s, "stats")["play"] = 4000.0;
        game->s["run_play"] = 0.0;
    }
    // Index of upgrade row `id` in the open panel, -1 when absent.
    int row_of(const std::string& id) const {
        const auto& rows = main->hud().panel().rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == hud::RowKind::Upgrade && rows[i].id == id) return int(i);
        return -1;
    }
    // Opens the station of `id` and presses its row's button down (the finger stays down).
    bool press_upgrade(const std::string& id) {
        main->find<Stations>()->_open_station(std::string(Data::upgrade(id).station));
        const int i = row_of(id);
        return i >= 0 && main->hud().press_row(size_t(i));
    }
    void release() {
        qm::InputEvent e;
        e.type = qm::InputType::TouchUp;
        e.finger = 3;
        main->input(e);
    }
    Workers::WorkerEntry* worker(const std::string& role, int nth = 0) {
        for (auto& w : main->find<Workers>()->workers)
            if (qm::js::str(w.d, "role", "") == role && nth-- == 0) return &w;
        return nullptr;
    }
    int64_t size(const char* key) const {
        const qm::Json& l = qm::js::at(game->s, key);
        return l.is_array() ? int64_t(l.size()) : 0;
    }
    void fill(const char* key, int n, const char* item = "raw|hamsi|normal") {
        game->s[key] = qm::Json::array();
        for (int i = 0; i < n; ++i) game->s[key].push_back(item);
    }
    int toasts_with(const std::string& part) const {
        int n = 0;
        for (const auto& t : main->hud().toasts()) n += t.text.find(part) != std::string::npos;
        return n;
    }
};

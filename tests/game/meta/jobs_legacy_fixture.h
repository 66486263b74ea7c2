#pragma once
// The jobs, legacy, tips and bottleneck controllers beside the real meta controller on the fake
// harbour of meta_fixture.h: the side bar and the shop reach them through the meta layer, their
// rewards go through its reveal queue, and step() moves the clock, the scene clock and every
// controller together.
#include <memory>
#include <string>

#include "game/meta/bottleneck.h"
#include "game/meta/hints.h"
#include "game/meta/jobs.h"
#include "game/meta/legacy.h"
#include "meta_fixture.h"

struct JobsFixture : MetaFixture {
    std::unique_ptr<Hints> hints;
    std::unique_ptr<Bottleneck> bottleneck;
    std::unique_ptr<Jobs> jobs;
    std::unique_ptr<Legacy> legacy;

    JobsFixture() { add(); }
    // A fresh scene start over the same Game, as a reload makes it.
    void restart() {
        drop();
        make();
        add();
    }
    void drop() {
        legacy.reset();
        jobs.reset();
        bottleneck.reset();
        hints.reset();
    }
    void add() {
        hints = std::make_unique<Hints>(*owner);
        bottleneck = std::make_unique<Bottleneck>(*owner);
        jobs = std::make_unique<Jobs>(*owner);
        legacy = std::make_unique<Legacy>(*owner);
        for (Controller* c : std::initializer_list<Controller*>{hints.get(), bottleneck.get(),
                                                                jobs.get(), legacy.get()})
            owner->list.push_back(c);
        for (Controller* c : std::initializer_list<Controller*>{hints.get(), bottleneck.get(),
                                                                jobs.get(), legacy.get()})
            c->start();
        hud->layout_side();
    }
    void step(double sec, double dt = 0.1) {
        for (double t = 0; t < sec - 1e-9; t += dt) {
            gf.clock.advance(dt);
            owner->gt += dt;
            meta->step(dt);
            hints->step(dt);
            bottleneck->step(dt);
            jobs->step(dt);
            legacy->step(dt);
            hud->update(dt);
            owner->sc.update(dt);
        }
    }
    // Opens the lighthouse features `f` and lays the side bar out for them.
    void features(std::initializer_list<const char*> f) {
        qm::Json a = qm::Json::array();
        for (const char* x : f) a.push_back(x);
        g.s["feat"] = a;
        hud->layout_side();
    }
    int toasts_with(const std::string& text) const {
        int n = 0;
        for (const auto& t : hud->toasts()) n += t.text == text;
        return n;
    }
    int sounds_of(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds) n += s == name;
        return n;
    }
};

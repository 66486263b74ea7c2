#pragma once
// The meta controller with the festival, the letters and the decorations beside it, in table
// order, on the fake harbour of meta_fixture.h. Time moves only through step().
#include <algorithm>
#include <memory>

#include "game/meta/decorations.h"
#include "game/meta/festival.h"
#include "game/meta/story.h"
#include "meta_fixture.h"

struct FestivalFixture : MetaFixture {
    std::unique_ptr<Festival> fest;
    std::unique_ptr<Story> story;
    std::unique_ptr<Decorations> decor;

    FestivalFixture() {
        g.s["lang"] = "en";
        rebuild();
    }
    ~FestivalFixture() override { drop(); }
    // A fresh scene start of every controller over the same Game.
    void rebuild() {
        drop();
        make();
        fest = std::make_unique<Festival>(*owner);
        story = std::make_unique<Story>(*owner);
        decor = std::make_unique<Decorations>(*owner);
        for (Controller* c :
             {static_cast<Controller*>(fest.get()), static_cast<Controller*>(story.get()),
              static_cast<Controller*>(decor.get())})
            owner->list.push_back(c);
        fest->start();
        story->start();
        decor->start();
    }
    // The controllers go before the harbour they reach into.
    void drop() {
        if (owner) {
            auto& l = owner->list;
            l.erase(std::remove_if(l.begin(), l.end(),
                                   [this](Controller* c) {
                                       return c == fest.get() || c == story.get() ||
                                              c == decor.get();
                                   }),
                    l.end());
        }
        decor.reset();
        story.reset();
        fest.reset();
    }
    void step_all(double sec, double dt = 0.1) {
        for (double t = 0; t < sec - 1e-9; t += dt) {
            gf.clock.advance(dt);
            meta->step(dt);
            fest->step(dt);
            story->step(dt);
            decor->step(dt);
            hud->update(dt);
            owner->sc.update(dt);
        }
    }
    void missions_open() { g.s["feat"] = qm::Json::array({"missions"}); }
    void tokens(int64_t n) { g.s["tokens"] = n; }
};

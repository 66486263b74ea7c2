// The signal's promises while it is being emitted: listeners may connect and disconnect
// themselves or each other without the walk skipping, repeating or touching a dead listener.
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Signal, ListenersMayReshapeTheListWhileItIsEmitted) {
    qm::Signal<int> sig;
    std::vector<std::string> heard;
    int b = 0, late = 0;
    const int a = sig.connect([&](int v) {
        heard.push_back("a" + std::to_string(v));
        sig.disconnect(a);  // itself
        sig.disconnect(b);  // a later one: not heard in this emit
        // Added during the emit: heard from the next one on.
        if (late == 0) late = sig.connect([&](int w) { heard.push_back("late" + std::to_string(w)); });
    });
    b = sig.connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
    sig.connect([&](int v) {
        heard.push_back("c" + std::to_string(v));
        if (v < 10) sig.emit(v + 10);  // nested: a and b are gone already, late still waits
    });
    sig.emit(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "c1", "c11"}));
    heard.clear();
    sig.emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"c2", "c12", "late12", "late2"}));
}

TEST(Signal, DisconnectAndClearTakeEffectAtOnce) {
    qm::Signal<> sig;
    int n = 0;
    const int id = sig.connect([&] { ++n; });
    sig.emit();
    sig.disconnect(id);
    sig.disconnect(id);  // twice is harmless
    sig.disconnect(-1);  // so is an id never handed out
    sig.emit();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(sig.empty());
    sig.connect([&] {
        ++n;
        sig.clear();
    });
    sig.connect([&] { n += 100; });
    sig.emit();
    EXPECT_EQ(n, 2) << "cleared in the middle of an emit: the rest is not heard";
    EXPECT_TRUE(sig.empty());
}

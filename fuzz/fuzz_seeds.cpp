// Writes the fuzzers' seed corpus: saves the game itself makes at a few points of play, each the
// text the harbour scene saved after running on a prepared record (a fresh start, an early
// harbour, an automated one with belts, one that has travelled, a late one with builds, chests,
// research and captains). Made anew at every fuzz run, so the seeds follow the record's shape.
// The work corpora named after the seeds' directory are emptied: every run then starts from the
// seeds and the regression inputs alone, and its first pass over them stays short.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/files.h"
#include "fuzz_env.h"
#include "harbour_scene.h"

namespace {

using qm::Json;

void fill(Json& list, int n, const char* item) {
    list = Json::array();
    for (int i = 0; i < n; ++i) list.push_back(item);
}

void levels(Game& g, std::initializer_list<std::pair<const char*, int>> ups) {
    for (auto [k, v] : ups) g.s["up"][k] = v;
}

void early(Game& g) {
    g.s["coins"] = 500;
    levels(g, {{"basket", 2}, {"fisher", 2}, {"crateCap", 1}});
    g.s["workers"] =
        Json::array({{{"role", "fisher"}, {"slot", 0}}, {{"role", "fisher"}, {"slot", 1}}});
    fill(g.s["crate"], 10, "raw|hamsi|normal");
    fill(g.s["proc_in"], 5, "raw|istavrit|shiny");
    fill(g.s["shelf"], 4, "pack|hamsi|normal");
    g.s["stats"]["sold"] = 30;
}

void automated(Game& g) {
    levels(g, {{"dock", 1},
               {"fisher", 4},
               {"net", 3},
               {"autoProc", 1},
               {"rawCarrier", 2},
               {"packCarrier", 2},
               {"collector", 1},
               {"belt", 3},
               {"rawBelt", 2},
               {"packBelt", 2},
               {"crateCap", 6},
               {"procCap", 6},
               {"shelfCap", 5},
               {"procSlot", 2},
               {"batch", 3},
               {"light", 3}});
    Json& w = g.s["workers"];
    w = Json::array();
    for (int i = 0; i < 4; ++i) w.push_back({{"role", "fisher"}, {"slot", i}});
    w.push_back({{"role", "collector"}});
    fill(g.s["belt_q"], 40, "raw|hamsi|normal");
    fill(g.s["crate"], 60, "raw|levrek|normal");
    fill(g.s["proc_out"], 30, "pack|hamsi|golden");
    g.s["coins"] = 250000;
    g.s["stats"]["sold"] = 900;
    g.s["stats"]["play"] = 3000.0;
    g.add_chest("wood");
    g.add_chest("gold");
}

void travelled(Game& g) {
    automated(g);
    g.s["unlocked"] = Json::array({"r1", "r2"});
    g.s["feat"] = Json::array({"missions", "chests", "map"});
}

void late(Game& g) {
    automated(g);
    g.s["stats"]["play"] = 20000.0;
    g.s["run_play"] = 0.0;
    g.s["stars"] = 3;
    g.s["research"] = {{"luck", 2}, {"fishsense", 1}};
    g.s["capt"] = {{"olta", {{"lv", 2}, {"cards", 3}}}};
    g.s["costumes"] = {{"cap1", true}};
    g.s["coins"] = 5000000;
    for (const char* id : {"quality", "procSpeed", "counterSpeed", "brand"}) g.try_buy(id);
    g.refresh_missions();
}

struct Stage {
    const char* name;
    std::function<void(Game&)> prepare;
    int frames;
    bool travel;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds SEED_DIR [WORK_CORPUS_DIR...]\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::remove_all(argv[i], ec);
        if (!qm::files::make_dirs(argv[i])) {
            std::fprintf(stderr, "fuzz_seeds: cannot create %s\n", argv[i]);
            return 1;
        }
    }
    const std::string out = argv[1];
    if (!qm::files::make_dirs(out)) {
        std::fprintf(stderr, "fuzz_seeds: cannot create %s\n", out.c_str());
        return 1;
    }
    const Stage stages[] = {
        {"fresh", [](Game&) {}, 60, false},   {"early", early, 300, false},
        {"automated", automated, 300, false}, {"travelled", travelled, 300, true},
        {"late", late, 300, false},
    };
    fuzz::Env env;
    for (const Stage& st : stages) {
        env.clear();
        auto g = env.game(false);
        st.prepare(*g);
        fuzz::run_harbour(*g, st.frames, 1.0 / 15.0, "\x01\x02\x03\x04\x00", st.travel);
        std::string text;
        const std::string to = qm::files::join(out, std::string("seed_") + st.name + ".json");
        if (!qm::files::read(env.save(), text) || !qm::files::write(to, text)) {
            std::fprintf(stderr, "fuzz_seeds: no save for %s\n", st.name);
            return 1;
        }
        std::printf("%s: %zu bytes\n", to.c_str(), text.size());
    }
    return 0;
}

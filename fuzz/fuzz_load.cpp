// The save loader on any bytes: the file at the save's place (or at the temporary file's, after a
// kill between the renames), a Game started on it, the rules a start-up applies, a voyage to an
// opened harbour and back, the next save and the start after it. Also: the save's check (the
// scanner) and the parser judge every text alike, but for the refusals the scanner makes on
// purpose.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_text.h"
#include "fuzz_env.h"

namespace {

using qm::Json;

// Nesting and the most members of one object (repeated keys counted), as the parser meets them.
struct Shape : nlohmann::json_sax<Json> {
    std::vector<size_t> open;  // members so far of each open object (SIZE_MAX for a list)
    size_t depth = 0, deepest = 0, most_members = 0;

    bool enter(size_t members) {
        open.push_back(members);
        deepest = std::max(deepest, ++depth);
        return true;
    }
    bool leave() {
        open.pop_back();
        --depth;
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(size_t) override { return enter(0); }
    bool key(string_t&) override {
        most_members = std::max(most_members, ++open.back());
        return true;
    }
    bool end_object() override { return leave(); }
    bool start_array(size_t) override { return enter(SIZE_MAX); }
    bool end_array() override { return leave(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

void judges_agree(std::string_view text) {
    double v;
    const bool scanned = qm::js::scan_object(text, v);
    // The parser on its own, without the depth check js::parse puts before it.
    Json doc = Json::parse(text, nullptr, false);
    const bool parsed = !doc.is_discarded() && doc.is_object();
    if (scanned) {
        FUZZ_CHECK(parsed);
        const Json& dv = qm::js::at(doc, "v");
        if (std::isnan(v))
            FUZZ_CHECK(!dv.is_number());
        else
            FUZZ_CHECK(dv.is_number() && dv.get<double>() == v);
        return;
    }
    if (!parsed) return;
    // Refused on purpose: the parser stops at a NUL, the scanner wants the text to end with the
    // value; nesting and object sizes past the limits.
    if (text.find('\0') != std::string_view::npos) return;
    Shape shape;
    FUZZ_CHECK(Json::sax_parse(text, &shape));
    FUZZ_CHECK(shape.deepest > size_t(qm::js::MAX_DEPTH) ||
               shape.most_members > qm::js::MAX_MEMBERS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Env env;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    judges_agree(text);

    env.clear();
    // Where the bytes lie, chosen by the input itself so every run of it is the same: the main
    // file, the main file beside a good backup, or the temporary file of an interrupted save.
    const size_t place = size % 3;
    if (place == 2) {
        FUZZ_CHECK(qm::files::write(env.save() + ".tmp", text));
    } else {
        FUZZ_CHECK(qm::files::write(env.save(), text));
    }
    if (place == 1) FUZZ_CHECK(qm::files::write(env.save() + ".bak", R"({"v":1,"coins":5})"));

    auto g = env.game();
    fuzz::startup_rules(*g);
    // A voyage there and back when the record has opened another harbour: the snapshots are as
    // damaged as the rest of the file.
    const std::string home = qm::js::str(g->s, "cur", "r1");
    if (Data::region(home).id == home)
        for (const Data::Region& r : Data::REGIONS()) {
            const std::string id(r.id);
            if (id == home || !g->region_owned(id)) continue;
            g->switch_region(id);
            fuzz::startup_rules(*g);
            g->switch_region(home);
            break;
        }
    g->s["coins"] = qm::js::i64(g->s, "coins", 0) / 2 + 1;
    const int64_t coins = qm::js::i64(g->s, "coins", 0);
    // The next save is a valid record, and the next start loads it with the run's progress.
    FUZZ_CHECK(g->save_game());
    auto next = env.game(false);
    FUZZ_CHECK(next->load_game());
    FUZZ_CHECK(qm::js::i64(next->s, "coins", -1) == coins);
    return 0;
}

/*
 * Turns item strings into small ids, each text parsed once on first sight, so later lookups and
 * look comparisons work from the stored row.
 */
#include "game/state/item_kinds.h"

ItemKinds::ItemKinds() {
    // Takes id 0 for the empty text, so text() has a row to fall back on for an unknown id.
    intern("");
}

Item ItemKinds::intern(std::string_view text) {
    if (auto it = ids_.find(text); it != ids_.end()) return Item{it->second};
    Row r;
    r.text = std::string(text);
    if (text.substr(0, 5) == "pack|") {
        r.form = Form::Pack;
    } else if (text.substr(0, 4) == "can|") {
        r.form = Form::Can;
    } else if (const size_t a = text.find('|'); a != std::string_view::npos) {
        // For "raw|cod|gold", a is 3 and b is 7, giving start 4 and length 3: "cod".
        const size_t b = text.find('|', a + 1);
        r.sp_at = uint32_t(a + 1);
        r.sp_len = uint32_t((b == std::string_view::npos ? text.size() : b) - (a + 1));
    }
    const auto id = uint32_t(rows_.size());
    rows_.push_back(std::move(r));
    // The key views the row's own copy, since the caller's text may not outlive this call.
    ids_.emplace(std::string_view(rows_.back().text), id);
    return Item{id};
}

const std::string& ItemKinds::text(Item it) const {
    return it.id < rows_.size() ? rows_[it.id].text : rows_[0].text;
}

ItemKinds::Form ItemKinds::form(Item it) const {
    return it.id < rows_.size() ? rows_[it.id].form : Form::Fish;
}

std::string_view ItemKinds::species(Item it) const {
    if (it.id >= rows_.size()) return {};
    const Row& r = rows_[it.id];
    return std::string_view(r.text).substr(r.sp_at, r.sp_len);
}

// Packs match whatever they hold, and so do cans; fish compare by species, ignoring the variant.
bool ItemKinds::same_look(Item a, Item b) const {
    if (a == b) return true;
    const Form f = form(a);
    if (f != form(b)) return false;
    return f != Form::Fish || species(a) == species(b);
}

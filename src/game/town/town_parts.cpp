#include "game/town/town_parts.h"

#include <algorithm>
#include <array>

#include "game/state/data_fish.h"

namespace town_parts {

std::string_view fish_of(std::string_view item) {
    const size_t a = item.find('|');
    if (a == std::string_view::npos) return {};
    const size_t b = item.find('|', a + 1);
    return item.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
}

bool canning(std::string_view item) {
    if (!item.starts_with("raw|")) return false;
    // The canning species once, so a crate of a thousand fish is scanned with a few compares
    // per fish rather than a walk of the whole fish table.
    static const std::vector<std::string_view> ids = [] {
        std::vector<std::string_view> v;
        for (const Data::Fish& f : Data::fish_list())
            if (f.can) v.push_back(f.id);
        return v;
    }();
    const std::string_view fish = fish_of(item);
    return std::find(ids.begin(), ids.end(), fish) != ids.end();
}

void lend(qm::Json& store, const std::vector<std::string>& items) {
    if (items.empty()) return;
    if (!store.is_array()) store = qm::Json::array();
    qm::Json front = qm::Json::array();
    for (const std::string& item : items) front.push_back(item);
    for (qm::Json& v : store) front.push_back(std::move(v));
    store = std::move(front);
}

void reclaim(qm::Json& store, std::vector<std::string>& items) {
    std::vector<std::string> kept;
    for (std::string& item : items) {
        bool found = false;
        if (store.is_array())
            for (size_t i = 0; i < store.size(); ++i)
                if (store[i].is_string() && store[i].get_ref<const std::string&>() == item) {
                    store.erase(i);
                    found = true;
                    break;
                }
        if (found) kept.push_back(std::move(item));
    }
    items = std::move(kept);
}

}  // namespace town_parts

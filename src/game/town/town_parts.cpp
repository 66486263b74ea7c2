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
    store.insert(store.begin(), front.begin(), front.end());
}

void reclaim(qm::Json& store, std::vector<std::string>& items) {
    if (items.empty()) return;
    if (!store.is_array()) {
        items.clear();
        return;
    }
    // Usually the lent items still stand at the front as they were put there: one cut.
    bool front = store.size() >= items.size();
    for (size_t i = 0; front && i < items.size(); ++i)
        front = store[i].is_string() && store[i].get_ref<const std::string&>() == items[i];
    if (front) {
        store.erase(store.begin(), store.begin() + long(items.size()));
        return;
    }
    // Otherwise one walk of the store takes out the first equal item of each, front first.
    std::vector<bool> found(items.size(), false);
    qm::Json rest = qm::Json::array();
    size_t left = items.size();
    for (qm::Json& v : store) {
        bool mine = false;
        if (left > 0 && v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            for (size_t i = 0; i < items.size(); ++i)
                if (!found[i] && items[i] == s) {
                    found[i] = mine = true;
                    --left;
                    break;
                }
        }
        if (!mine) rest.push_back(std::move(v));
    }
    store = std::move(rest);
    std::vector<std::string> kept;
    for (size_t i = 0; i < items.size(); ++i)
        if (found[i]) kept.push_back(std::move(items[i]));
    items = std::move(kept);
}

}  // namespace town_parts

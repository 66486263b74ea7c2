#pragma once
// Derived materials by source: "the toon version of this material, with an outline" is made
// once and shared by every object that used the source. Keys are material ids, which are never
// reused, so an entry can never be handed to a different material that later took the same
// address. Entries hold the derived material only; the source may die, and a dead source's
// entry simply goes unused until clear().
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/render/material.h"

namespace qm {

class MaterialCache {
public:
    // The cached material for (source, variant), made by `make` on the first request. `make`
    // may return nullptr ("no derived version"), which is cached too.
    MaterialRef get(const Material& source, uint32_t variant,
                    const std::function<MaterialRef(const Material&)>& make) {
        uint64_t key = source.id * 8u + (variant & 7u);
        auto it = entries_.find(key);
        if (it != entries_.end()) return it->second;
        MaterialRef m = make(source);
        entries_.emplace(key, m);
        return m;
    }
    bool contains(const Material& source, uint32_t variant) const {
        return entries_.count(source.id * 8u + (variant & 7u)) > 0;
    }
    size_t size() const { return entries_.size(); }
    // Walks every derived material (to strip outlines from all of them, say).
    void each(const std::function<void(Material&)>& fn) {
        for (auto& [k, m] : entries_)
            if (m) fn(*m);
    }
    void clear() { entries_.clear(); }

private:
    std::unordered_map<uint64_t, MaterialRef> entries_;
};

}  // namespace qm

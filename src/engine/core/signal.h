#pragma once
// A small signal: listeners connect a function and get an id to disconnect with. Emitting while a
// listener connects or disconnects (itself or another) is safe: the list is never reshaped while
// it is walked. A listener removed during an emit is skipped from then on; one added during an
// emit waits aside and hears the next one. Emitting allocates nothing, so events may fire every
// frame.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace qm {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    int connect(Fn fn) {
        int id = ++last_id_;
        (depth_ > 0 ? added_ : slots_).push_back({id, std::move(fn)});
        return id;
    }
    void disconnect(int id) {
        if (id <= 0) return;
        for (auto* list : {&slots_, &added_})
            for (auto& s : *list)
                if (s.first == id) {
                    // Only forgotten here; the place goes when no emit walks the list.
                    s.first = 0;
                    settle();
                    return;
                }
    }
    void clear() {
        for (auto& s : slots_) s.first = 0;
        added_.clear();
        settle();
    }
    bool empty() const {
        for (const auto* list : {&slots_, &added_})
            for (const auto& s : *list)
                if (s.first != 0) return false;
        return true;
    }

    void emit(Args... args) const {
        ++depth_;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].first != 0) slots_[i].second(args...);
        --depth_;
        settle();
    }

private:
    // Drops forgotten listeners and takes in the ones added meanwhile, once no emit is running.
    void settle() const {
        if (depth_ > 0) return;
        std::erase_if(slots_, [](const auto& s) { return s.first == 0; });
        if (!added_.empty()) {
            for (auto& s : added_) slots_.push_back(std::move(s));
            added_.clear();
        }
    }

    mutable std::vector<std::pair<int, Fn>> slots_, added_;
    int last_id_ = 0;
    mutable int depth_ = 0;
};

}  // namespace qm

#pragma once
// A small signal: listeners connect a function and get an id to disconnect with. Emitting while a
// listener disconnects (itself or another) is safe: emit walks a copy of the list.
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
        slots_.push_back({id, std::move(fn)});
        return id;
    }
    void disconnect(int id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if (it->first == id) {
                slots_.erase(it);
                return;
            }
    }
    void clear() { slots_.clear(); }
    bool empty() const { return slots_.empty(); }

    void emit(Args... args) const {
        auto copy = slots_;
        for (auto& s : copy) s.second(args...);
    }

private:
    std::vector<std::pair<int, Fn>> slots_;
    int last_id_ = 0;
};

}  // namespace qm

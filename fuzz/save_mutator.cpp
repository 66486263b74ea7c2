// A mutator that changes a save the way a damaged disk, a hand edit or an older build would:
// values of the wrong type, extreme numbers, lists nested deep or grown long, deleted keys,
// elements of one list put into another, items of unknown kinds. It works on the parsed record
// and writes it back as text, so nearly every input still reads as a record and gets past the
// loader into the harbour; now and then it leaves the bytes to libFuzzer's own mutations.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/random.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using qm::Json;

// Keys the harbour reads, so that mutations land where they matter more often than chance.
constexpr const char* HARBOUR_KEYS[] = {
    "player",  "cargo",    "crate",  "proc_in",  "proc_out", "shelf",      "jobs",   "up",
    "workers", "register", "belt_q", "belt_t",   "line_t",   "auto_shown", "plots",  "can_in",
    "can_out", "can_jobs", "order",  "builds",   "stars",    "coins",      "pearls", "stats",
    "chests",  "missions", "feat",   "unlocked", "regions",  "cur",        "wear",   "boost_until",
};
constexpr const char* STRINGS[] = {
    "raw|hamsi|normal",
    "pack|hamsi|golden",
    "can|hamsi|normal",
    "raw|nosuchfish|shiny",
    "pack|marlin|rainbow",
    "raw|",
    "pack",
    "",
    "|||",
    "fisher",
    "raw",
    "collector",
    "r2",
    "r9",
    "dock",
    "crateCap",
    "\xF0\x9F\x90\x9F",
    "x",
};
constexpr double NUMBERS[] = {
    0,
    -1,
    1,
    2,
    7,
    0.5,
    -0.5,
    1e15,
    1e308,
    -1e308,
    5e-324,
    2147483647.0,
    2147483648.0,
    -2147483648.0,
    9.2233720368547758e18,
    -9.2233720368547758e18,
    1.8446744073709552e19,
};

Json random_scalar(qm::Rng& r) {
    switch (r.index(6)) {
        case 0:
            return nullptr;
        case 1:
            return r.randf() < 0.5;
        case 2:
            return STRINGS[r.index(int64_t(std::size(STRINGS)))];
        case 3:
            return int64_t(r.randi_range(-3, 20));
        case 4: {
            const int64_t pick = r.index(4);
            if (pick == 0) return INT64_MAX;
            if (pick == 1) return INT64_MIN;
            if (pick == 2) return UINT64_MAX;
            return int64_t(INT32_MAX);
        }
        default:
            return NUMBERS[r.index(int64_t(std::size(NUMBERS)))];
    }
}

Json random_value(qm::Rng& r, int depth) {
    if (depth > 2 || r.randf() < 0.6) return random_scalar(r);
    if (r.randf() < 0.5) {
        Json a = Json::array();
        for (int i = 0, n = int(r.randi_range(0, 3)); i < n; ++i)
            a.push_back(random_value(r, depth + 1));
        return a;
    }
    Json o = Json::object();
    for (int i = 0, n = int(r.randi_range(0, 3)); i < n; ++i)
        o[HARBOUR_KEYS[r.index(int64_t(std::size(HARBOUR_KEYS)))]] = random_value(r, depth + 1);
    return o;
}

// A random place in the record: a top-level key (most often one the harbour reads), then a few
// steps down into random members or elements.
Json* pick(Json& doc, qm::Rng& r, Json** parent, std::string* key, size_t* index) {
    *parent = nullptr;
    Json* at = &doc;
    if (doc.is_object() && !doc.empty() && r.randf() < 0.7) {
        const char* k = HARBOUR_KEYS[r.index(int64_t(std::size(HARBOUR_KEYS)))];
        *parent = &doc;
        *key = k;
        at = &doc[k];
    }
    while (at->is_structured() && !at->empty() && r.randf() < 0.6) {
        *parent = at;
        const size_t i = size_t(r.index(int64_t(at->size())));
        if (at->is_object()) {
            auto it = at->begin();
            std::advance(it, long(i));
            *key = it.key();
            at = &it.value();
        } else {
            key->clear();
            *index = i;
            at = &(*at)[i];
        }
    }
    return at;
}

void mutate(Json& doc, qm::Rng& r) {
    Json* parent;
    std::string key;
    size_t index = 0;
    const int64_t op = r.index(9);
    // A copy taken before the place is picked: picking may add a key, which moves the members.
    const Json elsewhere = op == 6 ? Json(*pick(doc, r, &parent, &key, &index)) : Json();
    Json* v = pick(doc, r, &parent, &key, &index);
    switch (op) {
        case 0:  // a value of another type
            *v = random_value(r, 0);
            break;
        case 1:  // an extreme number
            *v = r.randf() < 0.5 ? Json(NUMBERS[r.index(int64_t(std::size(NUMBERS)))])
                                 : random_scalar(r);
            break;
        case 2: {  // nested deep
            const int levels[] = {1, 2, 5, 20, 100, 600};
            for (int i = 0, n = levels[r.index(6)]; i < n; ++i) *v = Json::array({std::move(*v)});
            break;
        }
        case 3:  // deleted
            if (parent && parent->is_object())
                parent->erase(key);
            else if (parent && parent->is_array() && index < parent->size())
                parent->erase(index);
            else
                *v = nullptr;
            break;
        case 4:  // a strange element among good ones
            if (v->is_array())
                v->insert(v->begin() + long(r.index(int64_t(v->size()) + 1)), random_value(r, 0));
            else if (v->is_object())
                (*v)[STRINGS[r.index(int64_t(std::size(STRINGS)))]] = random_value(r, 0);
            else
                *v = Json::array({std::move(*v), random_value(r, 0)});
            break;
        case 5: {  // a long list
            const Json e = v->is_array() && !v->empty() ? (*v)[0] : random_value(r, 1);
            Json a = Json::array();
            for (int i = 0, n = int(r.randi_range(50, 1500)); i < n; ++i) a.push_back(e);
            *v = std::move(a);
            break;
        }
        case 6:  // a value from elsewhere in the record
            *v = elsewhere;
            break;
        case 7:  // a string: an unknown item or a key's name
            *v = STRINGS[r.index(int64_t(std::size(STRINGS)))];
            break;
        default:  // a number nudged
            if (v->is_number())
                *v = v->get<double>() * (r.randf() < 0.5 ? -1.0 : 1e6) +
                     double(r.randi_range(-2, 2));
            else
                *v = int64_t(r.randi_range(-100, 100));
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
    qm::Rng r(seed);
    Json doc = qm::js::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc.is_object() || r.randf() < 0.1) return LLVMFuzzerMutate(data, size, max_size);
    for (int i = 0, n = int(r.randi_range(1, 3)); i < n; ++i) mutate(doc, r);
    const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

#pragma once
// The two built-in text tables: Turkish, the base language, and English, which every other
// language is translated from (i18n/<lang>.json maps English texts to that language). Both hold
// the same keys in the same order.
#include <span>
#include <string_view>

struct TextRow {
    std::string_view key;
    std::string_view text;
};

// Turkish texts by key (held by Game).
std::span<const TextRow> str_tr();

namespace StringsEN {
// English texts by key.
std::span<const TextRow> en();
}  // namespace StringsEN

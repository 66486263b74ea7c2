#pragma once
// ItemKinds: the item strings of the harbour ("raw|<fish>|<variant>", "pack|...", "can|...")
// interned as small numbers, so the hot lists compare and sort items by a number instead of
// walking strings every frame.
//
// The table belongs to `Game` (one per record, never shared), and only grows: an item keeps its
// number for the table's life, so a list may hold numbers across frames and saves. Any text is
// accepted, known fish or not, and given back exactly as it came, so a save written from
// interned items is the save that was read. Looking up a text that is already known allocates
// nothing; that is what keeps the frame loop free of allocation once every item has been seen.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One interned item kind; 0 is the empty text.
struct Item {
    uint32_t id = 0;
    friend bool operator==(Item a, Item b) { return a.id == b.id; }
    friend bool operator!=(Item a, Item b) { return a.id != b.id; }
};

class ItemKinds {
public:
    // What an item is, read off its text's first field ("pack", "can", anything else is fish).
    enum class Form : uint8_t { Fish, Pack, Can };

    ItemKinds();
    ItemKinds(const ItemKinds&) = delete;
    ItemKinds& operator=(const ItemKinds&) = delete;

    Item intern(std::string_view text);
    // The text as it was interned; "" for a number the table never gave out.
    const std::string& text(Item it) const;
    Form form(Item it) const;
    // The fish field (between the first and second '|'), "" when there is none.
    std::string_view species(Item it) const;
    // Two items that show as the same object on a belt or a stack: same form, and for fish the
    // same species (the variant only changes the colouring).
    bool same_look(Item a, Item b) const;
    size_t size() const { return rows_.size(); }

private:
    struct Row {
        std::string text;
        Form form = Form::Fish;
        uint32_t sp_at = 0, sp_len = 0;  // the species field within `text`
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    // Rows live in a deque so the map's keys (views into them) stay put as the table grows.
    std::deque<Row> rows_;
    std::unordered_map<std::string_view, uint32_t, Hash, std::equal_to<>> ids_;
};

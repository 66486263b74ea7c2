// Interned item kinds: texts come back exactly as they went in, known or not, and what an item
// shows as (its form and fish) is read off the text once.
#include "game/state/item_kinds.h"

#include <gtest/gtest.h>

#include <string>

TEST(ItemKinds, EveryTextComesBackAsItWasInternedAndKeepsItsNumber) {
    ItemKinds k;
    const std::string texts[] = {"raw|hamsi|normal", "pack|hamsi|golden", "can|levrek|shiny",
                                 "raw|nofish|glowing", "plain", "", "raw|", "|x|y",
                                 std::string("raw|h\0mm|normal", 15)};
    Item ids[std::size(texts)];
    for (size_t i = 0; i < std::size(texts); ++i) ids[i] = k.intern(texts[i]);
    const size_t n = k.size();
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(k.text(ids[i]), texts[i]) << i;
        EXPECT_EQ(k.intern(texts[i]), ids[i]) << i;  // the same number again, no new row
    }
    EXPECT_EQ(k.size(), n);
    EXPECT_EQ(k.intern(""), Item{});
    // A number the table never gave out reads as the empty text.
    EXPECT_EQ(k.text(Item{999999}), "");
}

TEST(ItemKinds, FormAndFishDecideTheLook) {
    ItemKinds k;
    struct Case {
        const char* text;
        ItemKinds::Form form;
        const char* species;
    };
    const Case cases[] = {
        {"raw|hamsi|normal", ItemKinds::Form::Fish, "hamsi"},
        {"raw|hamsi", ItemKinds::Form::Fish, "hamsi"},
        {"pack|hamsi|golden", ItemKinds::Form::Pack, ""},
        {"can|levrek|shiny", ItemKinds::Form::Can, ""},
        {"nofield", ItemKinds::Form::Fish, ""},
        {"packed|x|y", ItemKinds::Form::Fish, "x"},
    };
    for (const Case& c : cases) {
        const Item it = k.intern(c.text);
        EXPECT_EQ(k.form(it), c.form) << c.text;
        EXPECT_EQ(k.species(it), c.species) << c.text;
    }
    const Item a = k.intern("raw|hamsi|normal"), b = k.intern("raw|hamsi|rainbow");
    const Item c = k.intern("raw|levrek|normal"), p = k.intern("pack|hamsi|normal");
    const Item q = k.intern("pack|levrek|golden");
    EXPECT_TRUE(k.same_look(a, b));   // the variant only colours it
    EXPECT_FALSE(k.same_look(a, c));  // another fish is another model
    EXPECT_FALSE(k.same_look(a, p));
    EXPECT_TRUE(k.same_look(p, q));  // every pack is one box
}

// Thousands of texts: the table's own keys must not move as it grows.
TEST(ItemKinds, AGrowingTableStillFindsEveryText) {
    ItemKinds k;
    for (int i = 0; i < 5000; ++i) k.intern("raw|f" + std::to_string(i) + "|normal");
    for (int i = 0; i < 5000; i += 97) {
        const std::string t = "raw|f" + std::to_string(i) + "|normal";
        EXPECT_EQ(k.text(k.intern(t)), t);
    }
    EXPECT_EQ(k.size(), 5001u);
}

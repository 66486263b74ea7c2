// The screens of what was collected: the fish album, page by harbour and variant, and the
// wardrobe of costumes.
#include <algorithm>

#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/meta_text.h"
#include "game/state/costumes.h"
#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/state/records.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Missing fish named in an album row before the list is cut off with "…".
constexpr size_t MISSING_LISTED = 4;

// An unrecognised variant falls through to "Normal", which is the same in both languages.
std::string variant_name(const Game& g, std::string_view v) {
    if (v == "shiny") return g.L("Parlak", "Shiny") + " ✨";
    if (v == "golden") return g.L("Altın", "Golden") + " 🌟";
    if (v == "rainbow") return g.L("Gökkuşağı", "Rainbow") + " 🌈";
    return "Normal";
}

}  // namespace

// Rebuilds the whole panel from the record: for each owned harbour a heading, one progress row per
// variant and a line of weight records.
void Meta::fill_album() {
    hud.open_panel("album", "📖 " + g.t("albumTitle"));
    hud.clear_list();
    hud.add_text_row(g.t("albumSub", {meta_text::whole_pct(g.album_bonus())}), 22);
    const Json& album = js::at(g.s, "album");
    std::span<const Data::Region> regions = Data::REGIONS();
    // The index also picks the harbour's icon, so REGION_ICONS must keep the order of the region
    // table and have an entry for each owned harbour. Skipped harbours still advance it, which
    // keeps the pairs aligned.
    for (size_t ri = 0; ri < regions.size(); ++ri) {
        const Data::Region& r = regions[ri];
        if (!g.region_owned(r.id)) continue;
        hud.add_text_row(std::string(REGION_ICONS[ri]) + " " + g.nm(r), 30);
        const size_t total = r.pool.size();
        for (const Data::AlbumBonus& ab : Data::ALBUM_BONUS) {
            std::vector<std::string> missing;
            size_t have = 0;
            for (std::string_view fish : r.pool) {
                // Album entries are keyed by fish id, a colon and the variant. An absent entry
                // reads as 0 and counts as missing.
                const std::string key = std::string(fish) + ":" + std::string(ab.variant);
                if (js::num(album, key, 0.0) > 0.0)
                    ++have;
                else
                    missing.push_back(g.fname(fish));
            }
            // Completion is judged per harbour and variant: with a pool of 6, holding 5 golden
            // fish leaves the golden row open even if the other variants are full.
            const bool complete = have == total;
            const std::string pct = std::to_string(meta_text::whole_pct(ab.bonus));
            std::string sub;
            if (complete) {
                sub = "✓ +" + pct + "% " + g.L("gelir", "income");
            } else {
                sub = g.L("Eksik: ", "Missing: ");
                // With six missing, four names and "…" appear; with exactly four, all are named
                // and no "…" follows.
                for (size_t k = 0; k < missing.size() && k < MISSING_LISTED; ++k)
                    sub += (k ? ", " : "") + missing[k];
                if (missing.size() > MISSING_LISTED) sub += "…";
            }
            hud.add_progress_row("🐟", variant_name(g, ab.variant) + "  ·  +" + pct + "%", sub,
                                 double(have), double(total), "", "", false, nullptr, complete);
        }
        std::string records = "🏆 " + g.L("Rekorlar: ", "Records: ");
        for (size_t k = 0; k < r.pool.size(); ++k) {
            // A record of 0 means there is no weight to show yet, and the row prints a dash for
            // it.
            const double kg = Records::record(g, r.pool[k]);
            records += (k ? " · " : "") + g.fname(r.pool[k]) + " " +
                       (kg > 0.0 ? Records::fmt_kg(kg) : std::string("—"));
        }
        hud.add_text_row(records, 20);
    }
}

// Shows the total and the worn bonus, then one card grid per slot. Ownership comes from the copy
// counts in "costumes", and what is worn from "wear", which maps a slot to an item id.
void Meta::fill_wardrobe() {
    hud.open_panel("wardrobe", "👕 " + g.t("wardrobe"));
    hud.clear_list();
    const Json& owned = js::at(g.s, "costumes");
    const Json& wear = js::at(g.s, "wear");
    size_t have = 0;
    // Counts different items, not copies: three copies of one hat add 1.
    for (const Costumes::Item& it : Costumes::ITEMS)
        if (js::i64(owned, it.id, 0) > 0) ++have;
    hud.add_text_row(std::to_string(have) + "/" + std::to_string(Costumes::ITEMS.size()) + "  ·  " +
                         g.t("bonus", {meta_text::whole_pct(Costumes::bonus_of(wear))}),
                     28);
    for (std::string_view slot : Costumes::SLOTS) {
        // Any slot other than "hat" gets the face heading, so a further slot would need its own
        // title here.
        hud.add_text_row(g.t(slot == "hat" ? "hatSlot" : "faceSlot"), 32);
        std::vector<hud::CostumeCard> cards;
        for (const Costumes::Item& it : Costumes::ITEMS) {
            if (it.slot != slot) continue;
            hud::CostumeCard c;
            c.id = std::string(it.id);
            c.r = it.rarity;
            // The saved count is 64-bit and the card's is an int, so it is limited to the range 0
            // to 2^30 before narrowing; a negative count shows as not owned.
            c.owned = int(std::clamp<int64_t>(js::i64(owned, it.id, 0), 0, 1 << 30));
            // An item named in "wear" but no longer owned is not marked as worn.
            c.worn = c.owned > 0 && js::str(wear, slot, "") == it.id;
            c.name = g.nm(it);
            // The foot shows the rarity for an item not owned, a tick for the worn one, and
            // otherwise the offer to equip it, with the number of copies from two upward.
            if (c.owned <= 0)
                c.foot = g.nm(Costumes::rarity(it.rarity));
            else if (c.worn)
                c.foot = "✓ " + g.t("equipped");
            else
                c.foot = g.t("equip") + (c.owned > 1 ? "  ×" + std::to_string(c.owned) : "");
            cards.push_back(std::move(c));
        }
        // Owned first, then the rest; the rarer first within each; the table's order otherwise.
        std::stable_sort(cards.begin(), cards.end(),
                         [](const hud::CostumeCard& a, const hud::CostumeCard& b) {
                             // Owned cards of rarity 0 and 2 with an unowned one of rarity 3 come
                             // out as 2, 0, 3. Equal cards must compare false both ways, and the
                             // stable sort then leaves them in table order.
                             const bool ao = a.owned > 0, bo = b.owned > 0;
                             if (ao != bo) return ao;
                             return a.r > b.r;
                         });
        hud.add_costume_grid(cards);
    }
    hud.add_text_row(g.t("notOwned"), 22);
}

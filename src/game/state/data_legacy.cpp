/*
 * Keeps the achievements and the star tree as constant rows and hands them out as spans or as
 * single rows found by id. The full achievement table is the one source; the list without the
 * aquarium is a filtered copy of it, made on first use. Lookups by id scan the tables from the top
 * and fall back to a shared empty row, so callers get a reference either way and can ask valid().
 */
#include "game/state/data_legacy.h"

#include <vector>

namespace Data {

namespace {

// Columns: id, icon, counter, target, pearls, English and Turkish name.
constexpr Achievement ACH_ROWS[] = {
    {"c1", "🎣", "catch", 100, 3, "Rookie Angler", "Acemi Balıkçı"},
    {"c2", "🎣", "catch", 1000, 5, "Skilled Angler", "Usta Balıkçı"},
    {"c3", "🎣", "catch", 10000, 10, "Old Salt", "Deniz Kurdu"},
    {"c4", "🎣", "catch", 100000, 25, "Lord of the Ocean", "Okyanusun Efendisi"},
    {"s1", "📦", "sold", 100, 3, "First Customers", "İlk Müşteriler"},
    {"s2", "📦", "sold", 1000, 5, "Local Fishmonger", "Mahallenin Balıkçısı"},
    {"s3", "📦", "sold", 10000, 10, "Market Star", "Pazarın Yıldızı"},
    {"s4", "📦", "sold", 100000, 25, "Fish Quaymora", "Balık Quaymora"},
    {"r1", "✨", "rare", 1, 2, "Sparkle", "Parıltı"},
    {"r2", "✨", "rare", 50, 5, "Collector", "Koleksiyoncu"},
    {"r3", "🌈", "rare", 500, 15, "Treasure Hunter", "Hazine Avcısı"},
    {"a1", "📖", "species", 10, 5, "Curious", "Meraklı"},
    {"a2", "📖", "species", 30, 15, "Fish Encyclopedia", "Balık Ansiklopedisi"},
    {"h2", "🗺", "harbours", 2, 5, "New Horizons", "Yeni Ufuklar"},
    {"h3", "🗺", "harbours", 3, 10, "Captain", "Kaptan"},
    {"h4", "🧊", "harbours", 4, 20, "Conqueror of the North", "Kuzey Fatihi"},
    {"h5", "🐠", "harbours", 5, 30, "Captain of Five Oceans", "Beş Okyanusun Kaptanı"},
    {"g1", "🐳", "giants", 1, 3, "Giant Hunter", "Dev Avcısı"},
    {"g2", "🐳", "giants", 25, 15, "Legendary Rod", "Efsane Olta"},
    {"w1", "🐋", "whales", 10, 5, "Whale Photographer", "Balina Fotoğrafçısı"},
    {"f1", "🎪", "fest", 7, 10, "Festival Spirit", "Festival Ruhu"},
    {"d7", "📅", "streak", 7, 10, "Loyal Captain", "Sadık Kaptan"},
    {"q1", "🐠", "aq_fish", 1, 3, "Aquarium Owner", "Akvaryum Sahibi"},
    {"q2", "🥚", "aq_bred", 1, 5, "First Fry", "İlk Yavru"},
    {"q3", "🥚", "aq_bred", 50, 15, "Breeder", "Yetiştirici"},
    {"q4", "👑", "aq_legend", 1, 25, "Legendary Tank", "Efsane Akvaryum"},
    {"v1", "⭐", "rebirths", 1, 20, "New Voyage", "Yeni Sefer"},
    {"v2", "⭐", "rebirths", 5, 50, "Legendary Captain", "Efsane Kaptan"},
};

// Columns: id, icon, max, base, step, required node and level, English and Turkish name,
// English and Turkish description.
constexpr TreeNode TREE_ROWS[] = {
    {"sales", "💰", 10, 2, 1, "", 0, "Famous Brand", "Ünlü Marka", "All sales +10%",
     "Bütün satışlar +%10"},
    {"build", "🔨", 5, 3, 2, "", 0, "Quick Builds", "Hızlı İnşaat", "Build times −8%",
     "İnşaat süreleri −%8"},
    {"head", "🚀", 3, 4, 2, "", 0, "Head Start", "Hazır Liman",
     "Instant builds last 30 min longer each voyage", "Yeni seferin anında inşaat süresi +30 dk"},
    {"luck", "🍀", 5, 3, 1, "sales", 2, "Lucky Nets", "Şanslı Ağlar", "Rare fish chance +10%",
     "Nadir balık şansı +%10"},
    {"orders", "📋", 2, 4, 2, "sales", 2, "Order Book", "Sipariş Defteri",
     "+1 order slot on the board", "Panoda +1 sipariş yeri"},
    {"boat", "⛵", 4, 3, 1, "head", 1, "Bigger Boat", "Büyük Tekne", "Boat trip rewards +25%",
     "Sefer ödülleri +%25"},
    {"idle", "🌍", 5, 3, 1, "build", 2, "Far Harbours", "Uzak Limanlar",
     "Other harbours' income +10%", "Diğer limanların geliri +%10"},
    {"builder", "👷", 1, 10, 0, "build", 3, "Builder School", "Usta Okulu", "+1 builder for good",
     "Kalıcı +1 usta"},
};

// Goes by the counter's prefix, not the row's id: "aq_bred" matches, "species" does not. A new
// aquarium achievement therefore needs an "aq_" counter to be hidden with the others. A counter
// shorter than three letters is simply compared whole.
bool aquarium_row(const Achievement& a) {
    return a.counter.substr(0, 3) == "aq_";
}

}  // namespace

std::span<const Achievement> ACH_ALL() {
    return ACH_ROWS;
}

// Both lists keep the table's order, but positions differ once the aquarium rows drop out: "v1" is
// at index 26 in the full list and 22 in the short one. Identify a row by its id, not by an index
// carried from one list to the other.
std::span<const Achievement> ACH(bool aquarium) {
    if (aquarium) return ACH_ROWS;
    // Static because the returned span only points at the vector; a local one would be gone by the
    // time the caller reads it. It is filled once and never changed, so earlier spans stay valid.
    static const std::vector<Achievement> without = [] {
        std::vector<Achievement> out;
        for (const Achievement& a : ACH_ROWS)
            if (!aquarium_row(a)) out.push_back(a);
        return out;
    }();
    return without;
}

// Searches the full table, so "q1" is found even when ACH(false) leaves it out.
const Achievement& achievement(std::string_view id) {
    static const Achievement empty{};
    for (const Achievement& a : ACH_ROWS)
        if (a.id == id) return a;
    return empty;
}

std::span<const TreeNode> TREE() {
    return TREE_ROWS;
}

// A root node's empty `req` matches no row, so looking it up gives the empty node.
const TreeNode& tree_node(std::string_view id) {
    static const TreeNode empty{};
    for (const TreeNode& n : TREE_ROWS)
        if (n.id == id) return n;
    return empty;
}

}  // namespace Data

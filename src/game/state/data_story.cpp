/*
 * Contains the story's cast and the chain of letters for each harbour. A harbour id selects a
 * chain through a small index table, a letter's position in the chain is its place in the story,
 * and its sender is an id to look up with person. Each letter pairs a goal, given as kind and
 * amount, with its text in two languages. The tables are constant; which letter a player has
 * reached is not kept here.
 */
#include "game/state/data_story.h"

#include <algorithm>

namespace Data {

// Columns: id, icon, name (TR, EN). The joined emoji are written with their joiner (U+200D)
// spelled out, so an editor cannot split them silently.
const std::array<Person, 10> PEOPLE = {{
    {"hilmi", "👴", "Muhtar Hilmi", "Headman Hilmi"},
    {"fatma", "👩\u200D🍳", "Aşçı Fatma", "Chef Fatma"},
    {"elena", "👩\u200D✈️", "Liman Başkanı Elena", "Harbour Master Elena"},
    {"tom", "🧔", "Balıkçı Tom", "Fisherman Tom"},
    {"kai", "👨\u200D🔬", "Dr. Kai", "Dr. Kai"},
    {"leilani", "🏄", "Sörfçü Leilani", "Surfer Leilani"},
    {"olaf", "🎅", "Yaşlı Olaf", "Old Olaf"},
    {"ingrid", "⛏", "Buzkıran Ingrid", "Icebreaker Ingrid"},
    {"ravi", "🦪", "İnci Avcısı Ravi", "Pearl Diver Ravi"},
    {"amira", "👳\u200D♀️", "Tüccar Amira", "Merchant Amira"},
}};

// Compares ids exactly and returns a shared default Person when none matches. Nothing ties a
// letter's sender to this table at compile time, so a misspelled sender would end up with that
// empty row instead of a build error.
const Person& person(std::string_view id) {
    static const Person empty{};
    for (const Person& p : PEOPLE)
        if (p.id == id) return p;
    return empty;
}

namespace {

// Columns: sender, kind, amount, fish, chest, text (TR, EN). Each chain walks the player through
// the harbour's features in the order they open; the fifth letter sends them on to the next
// ocean, and the last of the last harbour closes the story.
constexpr Letter LETTERS_R1[] = {
    {"hilmi", "sold", 20, "", "",
     "Küçük limanımıza hoş geldin evlat! Köy aç: tezgâhta 20 paket balık sat, herkes adını "
     "öğrensin.",
     "Welcome to our little harbour, child! The village is hungry: sell 20 packs of fish at the "
     "stall and everyone will know your name."},
    {"fatma", "catch", 15, "", "",
     "Çorba kazanım boş, ben de yalnızca sağlam bir elin tuttuğu balığa güvenirim. Benim için "
     "elle 15 balık tut, canım!",
     "My soup pot is empty, and I only trust fish caught by a steady hand. Catch 15 fish by hand "
     "for me, dear!"},
    {"hilmi", "light", 4, "", "",
     "Gemiler karanlıkta bizi görmeden geçip gidiyor. Feneri 4. seviyeye çıkar ki denizciler "
     "limanımızı geceleyin de bulsun.",
     "Ships pass us by in the dark. Raise the lighthouse to level 4 so sailors can find our "
     "harbour at night."},
    {"fatma", "orders", 3, "", "",
     "Kasaba balıklarını duydu! 3 sipariş teslim et, mutfağım bir daha hiç boş kalmasın.",
     "The town has heard of your fish! Deliver 3 orders and my kitchen will never run out again."},
    {"hilmi", "light", 8, "", "gold",
     "Bu limanı ışıl ışıl yaptın. Feneri 8. seviyeye çıkar, sonra yelken aç: Atlas Okyanusu seni "
     "bekliyor.",
     "You have made this harbour shine. Bring the lighthouse to level 8, then set sail: the "
     "Atlantic is waiting for you."},
};

// The amounts are typed into both texts as well as the number column: 200 in the first row is also
// "200 paket" and "200 packs". Change all three together, or the letter will ask for something
// other than its goal. The lighthouse is wanted twice, at level 4 and then at 8, so the lower
// level has to come first.
constexpr Letter LETTERS_R2[] = {
    {"elena", "sold", 200, "", "",
     "Atlas Okyanusu'na hoş geldin kaptan. Tüccarlarımız yeni gelenlere pek güvenmez: 200 paket "
     "sat ve yanıldıklarını göster.",
     "Welcome to the Atlantic, captain. Our traders are wary of newcomers: sell 200 packs and "
     "prove them wrong."},
    {"tom", "light", 4, "", "",
     "Burada her akşam sis çöker dostum. 4. seviyede bir fener benim çocukları eve sağ salim "
     "getirir.",
     "Fog rolls in here every evening, friend. A lighthouse at level 4 would bring my lads home "
     "safe."},
    {"tom", "trips", 2, "", "",
     "Resifin ötesindeki balıklar hayatımda tattığım en iyileri. 2 sefere çık da açık denizi "
     "kendi gözünle gör!",
     "The fish beyond the reef are the best I ever tasted. Go on 2 boat trips and see the open "
     "sea for yourself!"},
    {"elena", "orders", 5, "", "",
     "Liman dairesi isteklerin altında kaldı. 5 sipariş teslim et, adını liman panosuna yazayım.",
     "The harbour office is buried in requests. Deliver 5 orders and I will put your name on the "
     "harbour board."},
    {"elena", "light", 8, "", "gold",
     "Feneri 8. seviyeye çıkar, Atlas Okyanusu senindir. Ötesinde balinaların şarkı söylediği "
     "Pasifik uzanıyor.",
     "Raise the lighthouse to level 8 and the Atlantic is yours. Beyond it lies the Pacific, "
     "where the whales sing."},
};

// The first letter asks for whale photos, which suits this harbour because "r3" is the region
// whose sea event is "whales". Keep the two in step when moving letters between harbours or
// changing a region's event. Here the lighthouse is asked for once, at level 8 in the closing
// letter.
constexpr Letter LETTERS_R3[] = {
    {"kai", "whales", 3, "", "",
     "Merhaba! Pasifik'in büyük balinalarını inceliyorum. Araştırmam için bana 3 balina "
     "fotoğrafı getirebilir misin?",
     "Greetings! I study the great whales of the Pacific. Could you bring me 3 whale photos for "
     "my research?"},
    {"leilani", "sold", 1000, "", "",
     "Aloha! Her dalgadan sonra kumsal aç sörfçülerle dolup taşıyor. 1000 paket sat da bizi "
     "ayakta tut!",
     "Aloha! After every wave the beach fills up with hungry surfers. Sell 1000 packs and keep us "
     "going!"},
    {"kai", "giants", 1, "", "",
     "Efsaneler bu sularda dev balıklar yaşadığını anlatır. 1 dev balık tut, sonunda kanıtım "
     "olsun!",
     "Legends tell of giant fish in these waters. Catch 1 giant fish and I will finally have my "
     "proof!"},
    {"leilani", "orders", 8, "", "",
     "Bütün ada kumsal partisi veriyor ve herkes senin balığını istiyor. 8 sipariş teslim et, "
     "ne olur!",
     "The whole island is throwing a beach party and everyone wants your fish. Deliver 8 orders, "
     "pretty please!"},
    {"kai", "light", 8, "", "gold",
     "Verilerim açık: 8. seviyede bir fener bu limanı tamamlar. Ardından Kuzey Buz Denizi seni "
     "çağırıyor.",
     "My data is clear: a lighthouse at level 8 would make this harbour complete. After that, "
     "the Arctic calls."},
};

// The closing letter gives a "magic" chest, where the three chains before it end with "gold". The
// other letters leave the chest column empty. Its text sends the player on to the Indian Ocean, so
// it depends on "r5" following "r4" in the region table.
constexpr Letter LETTERS_R4[] = {
    {"olaf", "catch", 30, "", "",
     "Ho ho, soğukta bir misafir! Burada balığı eski usul tutarız: elle 30 balık tut, yaşlı bir "
     "adamın yüreğini ısıt.",
     "Ho ho, a visitor in the cold! Up here we fish the old way: catch 30 fish by hand and warm "
     "an old man's heart."},
    {"ingrid", "seaev", 1, "", "",
     "Buz dikkatsizlere acımaz. 1 deniz olayını hazırlıklı atlat, kuzeyin üstesinden "
     "gelebileceğini göreyim.",
     "The ice has no mercy for the careless. Get through 1 sea event prepared and I will know you "
     "can handle the north."},
    {"olaf", "sold", 5000, "", "",
     "Fiyorttaki her köy uzun kış için balık istiyor. 5000 paket sat, kimse aç kalmasın.",
     "Every village on the fjord wants fish for the long winter. Sell 5000 packs and nobody will "
     "go hungry."},
    {"ingrid", "trips", 3, "", "",
     "Buz kütlelerinin arasından bir yol açtım. Yeniden donmadan 3 sefere çık!",
     "I have cut a path through the pack ice. Go on 3 boat trips before it freezes over again!"},
    {"olaf", "light", 8, "", "magic",
     "Feneri 8. seviyeye çıkar ki kuzey ışıklarının bir arkadaşı olsun. Sonra güneye in: Hint "
     "Okyanusu'nda hazineler var.",
     "Bring the lighthouse to level 8 so the northern lights have company. Then head south: the "
     "Indian Ocean holds treasures."},
};

// The "fish" letter is the one row in all the chains that fills the fish column, because its goal
// concerns a single species. "marlin" has to be spelled as in the pool of "r5", where it is the
// last entry and so belongs to tier 2. The texts name the fish too, so choosing another one means
// rewriting both.
constexpr Letter LETTERS_R5[] = {
    {"amira", "sold", 10000, "", "",
     "Selam sana kaptan. Baharat çarşısı yalnızca en iyilerle iş yapar: 10000 paket sat, "
     "tezgâhlarım sana açılsın.",
     "Peace be with you, captain. The spice market trades only with the best: sell 10000 packs "
     "and my stalls are open to you."},
    {"ravi", "gifts", 10, "", "",
     "Deniz, onu dikkatle izleyenlere hediyeler verir. Dalgalardan 10 hediye topla, sana "
     "sırlarımı öğreteyim.",
     "The sea gives gifts to those who watch it closely. Collect 10 gifts from the waves and I "
     "will teach you my secrets."},
    {"amira", "orders", 10, "", "",
     "Kervanlarım şafakta yola çıkar ve boş gitmemeli. 10 sipariş teslim et, ikimiz de "
     "kazanalım.",
     "My caravans leave at dawn and must not leave empty. Deliver 10 orders and we will both "
     "prosper."},
    {"ravi", "fish", 1, "marlin", "",
     "Marlin bu suların en hızlı balığıdır, hiçbir ağ onu tutamaz. Elle 1 marlin tut, gerçek bir "
     "derin deniz dalgıcı ol.",
     "The marlin is the fastest fish in these waters, and no net can hold it. Catch 1 marlin by "
     "hand and become a true diver of the deep."},
    {"amira", "light", 8, "", "magic",
     "Feneri 8. seviyeye çıkar, bütün okyanuslar limanlarını tanısın. Hikâyen yazıldı kaptan: "
     "her şey için teşekkürler.",
     "Raise the lighthouse to level 8 and every ocean will know your harbours. Your story is "
     "written, captain: thank you for everything."},
};

// Ties a harbour id to its letters. The span holds only a pointer and a length, so chains of
// different lengths can share one table, and the letter arrays must exist for as long as the table
// does.
struct Chain {
    std::string_view rid;
    std::span<const Letter> letters;
};
// A new harbour needs a row here as well as its own letter array; without the row, LETTERS returns
// nothing for it. The ids are the ones used in the region table, and as the search goes by id, the
// order of these rows does not affect the result.
constexpr Chain CHAINS[] = {
    {"r1", LETTERS_R1}, {"r2", LETTERS_R2}, {"r3", LETTERS_R3},
    {"r4", LETTERS_R4}, {"r5", LETTERS_R5},
};

}  // namespace

// The span refers to constant arrays, so callers may keep it. Positions follow the story: for
// "r1", index 0 is the 20 packs to sell and index 4 the lighthouse at level 8.
std::span<const Letter> LETTERS(std::string_view rid) {
    for (const Chain& c : CHAINS)
        if (c.rid == rid) return c.letters;
    // An unknown harbour has no letters. This differs from region(), which answers an unknown id
    // with the first harbour, so callers must be ready for an empty span before they index into
    // it.
    return {};
}

// Compares the whole word with each entry of DELTA, so a kind counts only when spelled exactly as
// it is there. A new letter kind gives false until it is added to that list.
bool is_delta(std::string_view kind) {
    return std::find(DELTA.begin(), DELTA.end(), kind) != DELTA.end();
}

}  // namespace Data

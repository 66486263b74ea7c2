/*
 * Defines the constant rows of the weekly events, the weekend event and the festival steps; there
 * is no logic here. A factor of 1.0 leaves its hook unchanged, and each weekly row raises just one
 * factor. Festival steps are listed by rising points, and their tokens add up to 200, the highest
 * entry of TOKEN_PRICE.
 */
#include "game/state/data_events.h"

namespace Data {

// Columns: id, icon, name (TR, EN), description (TR, EN), luck, price, town, cards.
const std::array<EventRow, 4> WEEKLY = {{
    {"golden", "✨", "Altın Balık Haftası", "Golden Fish Week", "Nadir balık şansı ×2",
     "Rare fish chance ×2", 2.0, 1.0, 1.0, 1.0},
    {"market", "💰", "Pazar Bereketi", "Market Boom", "Bütün satışlar +%25", "All sales +25%", 1.0,
     1.25, 1.0, 1.0},
    {"feast", "🍽", "Lokanta Festivali", "Restaurant Festival",
     "Lokanta ve konserve kazancı +%50", "Restaurant and cannery income +50%", 1.0, 1.0, 1.5, 1.0},
    {"crew", "⚓", "Kaptan Haftası", "Captain Week", "Sandıklardan 2 kat kaptan kartı",
     "Double captain cards from chests", 1.0, 1.0, 1.0, 2.0},
}};

// Joins the luck of "golden" and the price factor of "market" in one row.
const EventRow WEEKEND = {"weekend",
                          "🎉",
                          "Hafta Sonu Şenliği",
                          "Weekend Festival",
                          "Nadir balık ×2 ve bütün satışlar +%25",
                          "Rare fish ×2 and all sales +25%",
                          2.0,
                          1.25,
                          1.0,
                          1.0};

// Columns: points, tokens, chest.
const std::array<FestStep, 7> FEST_STEPS = {{
    {30, 10, ""},
    {80, 15, "silver"},
    {160, 20, ""},
    {280, 25, "gold"},
    {450, 30, ""},
    {700, 40, "magic"},
    {1000, 60, ""},
}};

}  // namespace Data

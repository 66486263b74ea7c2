// Each sea event's texts. The storm's come from the text table (the monsoon borrows its tag and
// its endings, since its boats are tied up the same way); the others are written here once in
// Turkish and English.
#include "game/sea/storm.h"
#include "game/state/game_state.h"

// Each kind named here has its own switch over all eight slots, and any other kind, the plain
// storm included, gets the table texts at the end. A new slot needs a case in all five switches:
// left out of a kind's switch, it would drop through to the last one and show the storm's text;
// left out of that one, it would give an empty string.
std::string Storm::text(Slot slot) const {
    const Game& g = g_;
    if (kind_ == "fog") {
        switch (slot) {
            case Slot::Warn:
                return g.L("🌫 Sis yaklaşıyor! Feneri yak",
                           "🌫 Fog is rolling in! Light the lighthouse");
            // Sub stands under both the warning banner and the event banner, so its wording has to
            // fit before and during the event. The 3 taps and the ×2 are typed into the text and
            // must be changed together with FOG_TAPS and luck().
            case Slot::Sub:
                return g.L(
                    "Fenere 3 kez dokun, tekneler yolunu bulsun. Sisli havada nadir balık ×2!",
                    "Tap the lighthouse 3 times so the boats find their way. Rare fish ×2 "
                    "in the fog!");
            // Now serves twice, as the event's banner and as the pill's label with the clock
            // behind it, so it has to stay short. Pill is used only during the warning.
            case Slot::Now:
                return g.L("🌫 YOĞUN SİS!", "🌫 THICK FOG!");
            case Slot::Pill:
                return g.L("🌫 Sis", "🌫 Fog");
            // While taps are still missing, hit() appends the count to this, giving for example "🔦
            // LIGHT 1/3".
            case Slot::Tag:
                return g.L("🔦 YAK", "🔦 LIGHT");
            // Safe is the title over the rewards, while Lost is shown as a toast.
            case Slot::Safe:
                return g.L("Fener yandı, tekneler sisten sağ çıktı!",
                           "The lighthouse shone, every boat came home!");
            case Slot::Lost:
                return g.L("Fener yanmadı: balıkçılar sisi bekledi",
                           "The lighthouse stayed dark: the fishers waited out the fog");
            // Done is shown after success and failure alike, so it must not claim either outcome.
            case Slot::Done:
                return g.L("Sis dağıldı!", "The fog has lifted!");
        }
    } else if (kind_ == "whales") {
        switch (slot) {
            case Slot::Warn:
                return g.L("🐋 Balinalar geliyor!", "🐋 Whales are coming!");
            // The ×3 here repeats the 3.0 that luck() gives for whales; the two have to agree.
            case Slot::Sub:
                return g.L(
                    "Balinalara dokun, fotoğraflarını çek. Balıklar onları takip ediyor: "
                    "nadir balık ×3!",
                    "Tap the whales to take their photos. Fish follow them: rare fish ×3!");
            case Slot::Now:
                return g.L("🐋 BALİNA GÖÇÜ!", "🐋 WHALE MIGRATION!");
            case Slot::Pill:
                return g.L("🐋 Balinalar", "🐋 Whales");
            case Slot::Tag:
                // A bare symbol needs no translation, and with one tap per whale no count is ever
                // appended to it.
                return "📷";
            case Slot::Safe:
                return g.L("Bütün balinaların fotoğrafı çekildi!", "You photographed every whale!");
            case Slot::Lost:
                return g.L("Balinalar uzaklaştı", "The whales swam away");
            case Slot::Done:
                return g.L("Balinalar uzaklaştı!", "The whales have moved on!");
        }
    } else if (kind_ == "ice") {
        switch (slot) {
            case Slot::Warn:
                return g.L("🧊 Buzlanma geliyor!", "🧊 The sea is freezing!");
            // The floes appear only when the event starts, so the warning speaks of them as still
            // to come. The threat to the fishers is carried out by halts_fishers().
            case Slot::Sub:
                return g.L(
                    "İskelenin önüne buz kütleleri gelecek: dokunup kır, yoksa balıkçılar "
                    "avlanamaz.",
                    "Ice floes will jam the pier: tap to break them or the fishers cannot "
                    "fish.");
            case Slot::Now:
                return g.L("🧊 BUZLANMA!", "🧊 ICE JAM!");
            case Slot::Pill:
                return g.L("🧊 Buz", "🧊 Ice");
            case Slot::Tag:
                return g.L("⛏ KIR", "⛏ BREAK");
            case Slot::Safe:
                return g.L("Bütün buzlar kırıldı!", "Every floe is broken!");
            case Slot::Lost:
                return g.L("Buzlar balıkçıların yolunu kesti",
                           "The floes kept the fishers from fishing");
            case Slot::Done:
                return g.L("Buzlar eridi!", "The ice has melted!");
        }
    } else if (kind_ == "monsoon") {
        switch (slot) {
            case Slot::Warn:
                return g.L("🌧 Muson geliyor! Tekneleri bağla",
                           "🌧 The monsoon is coming! Tie up the boats");
            case Slot::Sub:
                return g.L(
                    "Yağmurdan sonra kumsala inci istiridyeleri vurur. Muson boyunca nadir "
                    "balık ×2!",
                    "After the rain, pearl oysters wash up on the beach. Rare fish ×2 during "
                    "the monsoon!");
            case Slot::Now:
                return g.L("🌧 MUSON!", "🌧 MONSOON!");
            case Slot::Pill:
                return g.L("🌧 Muson", "🌧 Monsoon");
            case Slot::Tag:
                return g.t("tie");
            case Slot::Safe:
                return g.t("stormSafe");
            case Slot::Lost:
                return g.t("stormLost");
            // The washed-up gifts start 2 s after this toast, so it announces them before the
            // first one comes.
            case Slot::Done:
                return g.L("Muson geçti, kumsalda istiridyeler var!",
                           "The monsoon has passed: oysters on the beach!");
        }
    }
    switch (slot) {
        case Slot::Warn:
            return g.t("stormWarn");
        case Slot::Sub:
            return g.t("stormSub");
        case Slot::Now:
            return g.t("stormNow");
        case Slot::Pill:
            return "⛈ " + g.t("storm");
        case Slot::Tag:
            return g.t("tie");
        case Slot::Safe:
            return g.t("stormSafe");
        case Slot::Lost:
            return g.t("stormLost");
        case Slot::Done:
            return g.t("stormDone");
    }
    // Reached only by a slot value without a case above.
    return {};
}

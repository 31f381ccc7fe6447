// Finding the keys of the keyboard in a key map read back after the program remapped some of
// them: what is learned of the keyboard wins, keys never learned are found by what was written
// last, a remapped key stays writable, and no key is given another key's slot. Also the
// learned map's document form.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <json/reader.h>

#include "keyboard/KeyMapImages.h"
#include "keyboard/KeySlotLearning.h"
#include "keyboard/KeySlotMaps.h"
#include "keyboard/LogicalKeys.h"

namespace dw {
namespace {

constexpr size_t kEsc = 0;
constexpr size_t kF1 = 1;
constexpr size_t kCapsLock = 63;
constexpr size_t kLeftCtrl = 105;
constexpr size_t kSlotCount = logicalkey::kGridCount;

// A keyboard whose slot s holds logical key s's default code (slots of keys without a code
// stay zero), and a key list with every key at its default.
struct Keyboard {
    std::vector<uint8_t> image = std::vector<uint8_t>(kSlotCount * assignment::kSize, 0);
    std::vector<KeyEntry> keys;

    Keyboard()
    {
        for (size_t key = 0; key < logicalkey::kCount; ++key) {
            const Assignment code = DefaultAssignmentOf(key);
            keys.push_back(MakeKeyEntry(static_cast<uint16_t>(key), code, code));
            if (key < kSlotCount && code != logicalkey::kNoKey)
                Put(key, code);
        }
    }
    void Put(size_t slot, const Assignment& code)
    {
        image[slot * 3] = code.type;
        image[slot * 3 + 1] = code.value1;
        image[slot * 3 + 2] = code.value2;
    }
    // The program remaps `key` to `code`; `written` says whether the keyboard took it.
    void Remap(size_t key, const Assignment& code, bool written = true)
    {
        keys[key].current = code;
        if (written)
            Put(key, code);
    }
    // Learns what the key map tells (into `learned`), then finds every key as the keyboard
    // object does after a full read.
    LogicalKeyMap Find(LearnedKeySlots& learned) const
    {
        LearnKeySlots(image, kSlotCount, learned);
        LogicalKeyMap present;
        present.fill(0);
        return BuildSlotMap(image, kSlotCount, learned.byKey, WrittenAssignments(keys, present, 0));
    }
    LogicalKeyMap Find() const
    {
        LearnedKeySlots learned;
        return Find(learned);
    }
};

constexpr Assignment kShiftA{0x20, 0x02, 0x04};

TEST(RemappedSlots, EveryKeyKeepsItsOwnSlot)
{
    struct Case {
        const char* name;
        void (*setUp)(Keyboard&);
        std::vector<std::pair<size_t, uint8_t>> expected;  // logical key, slot
    };
    const Case cases[] = {
        {"nothing remapped",
         [](Keyboard&) {},
         {{kEsc, kEsc}, {kCapsLock, kCapsLock}, {kLeftCtrl, kLeftCtrl}}},
        {"a key remapped to a code of its own",
         [](Keyboard& k) { k.Remap(kEsc, kShiftA); },
         {{kEsc, kEsc}, {kF1, kF1}}},
        {"Caps Lock remapped to Left Ctrl: both keep their slots",
         [](Keyboard& k) { k.Remap(kCapsLock, DefaultAssignmentOf(kLeftCtrl)); },
         {{kCapsLock, kCapsLock}, {kLeftCtrl, kLeftCtrl}}},
        {"Left Ctrl remapped to Esc: the later key keeps the later slot",
         [](Keyboard& k) { k.Remap(kLeftCtrl, DefaultAssignmentOf(kEsc)); },
         {{kEsc, kEsc}, {kLeftCtrl, kLeftCtrl}}},
        {"two keys remapped to the same code",
         [](Keyboard& k) {
             k.Remap(kEsc, kShiftA);
             k.Remap(kF1, kShiftA);
         },
         {{kEsc, kEsc}, {kF1, kF1}}},
        {"the keyboard lost what was written (factory reset)",
         [](Keyboard& k) {
             k.Remap(kCapsLock, DefaultAssignmentOf(kLeftCtrl), false);
             k.Remap(kEsc, kShiftA, false);
         },
         {{kEsc, kEsc}, {kCapsLock, kCapsLock}, {kLeftCtrl, kLeftCtrl}}},
        {"a remapped code the keyboard holds twice is not guessed",
         [](Keyboard& k) {
             k.Remap(kEsc, kShiftA);
             k.Put(kSlotCount - 1, kShiftA);  // a slot no key claims holds the same code
         },
         {{kEsc, slotmap::kNone}, {kF1, kF1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard keyboard;
        c.setUp(keyboard);
        const LogicalKeyMap slots = keyboard.Find();
        for (const auto& [key, slot] : c.expected)
            EXPECT_EQ(slots[key], slot) << "key " << key;
        // No slot is ever given to two keys.
        std::vector<int> owners(kSlotCount, 0);
        for (uint8_t slot : slots) {
            if (slot != slotmap::kNone) {
                EXPECT_EQ(++owners[slot], 1) << "slot " << int(slot);
            }
        }
    }
}

TEST(RemappedSlots, DefaultCodesAloneLoseARemappedKey)
{
    // The fault the written key list repairs: matching by default code only.
    Keyboard keyboard;
    keyboard.Remap(kEsc, kShiftA);
    EXPECT_EQ(BuildSlotMap(keyboard.image, kSlotCount)[kEsc], slotmap::kNone);
    EXPECT_EQ(keyboard.Find()[kEsc], kEsc);
}

TEST(RemappedSlots, WithNothingWrittenTheLearnedDefaultsDecide)
{
    Keyboard keyboard;
    LearnedKeySlots learned;
    LearnKeySlots(keyboard.image, kSlotCount, learned);
    EXPECT_EQ(BuildSlotMap(keyboard.image, kSlotCount, learned.byKey, {}),
              BuildSlotMap(keyboard.image, kSlotCount));
}

TEST(RemappedSlots, LearnedSlotsOutweighTheCodesTheKeyboardHoldsNow)
{
    // Learned on the factory map, then Esc and F1 swapped on the keyboard: each code now sits in
    // the other key's slot, once, and must not teach anything.
    Keyboard keyboard;
    LearnedKeySlots learned;
    EXPECT_TRUE(LearnKeySlots(keyboard.image, kSlotCount, learned));
    EXPECT_FALSE(LearnKeySlots(keyboard.image, kSlotCount, learned)) << "nothing new to learn";
    keyboard.Remap(kEsc, DefaultAssignmentOf(kF1));
    keyboard.Remap(kF1, DefaultAssignmentOf(kEsc));
    const LogicalKeyMap slots = keyboard.Find(learned);
    EXPECT_EQ(slots[kEsc], kEsc);
    EXPECT_EQ(slots[kF1], kF1);

    // Another keyboard (another slot count) starts the learning afresh.
    EXPECT_TRUE(LearnKeySlots(keyboard.image, kSlotCount - 1, learned));
    EXPECT_EQ(learned.slotCount, kSlotCount - 1);
    EXPECT_EQ(learned.byKey[kEsc], kF1) << "a fresh start believes the codes it sees";
}

TEST(RemappedSlots, AKeyIsNotLearnedInASlotAnotherKeyOwns)
{
    Keyboard keyboard;
    LearnedKeySlots learned;
    learned.slotCount = kSlotCount;
    learned.byKey[kF1] = kEsc;  // F1 was learned in slot 0, which holds Esc's code
    LearnKeySlots(keyboard.image, kSlotCount, learned);
    EXPECT_EQ(learned.byKey[kEsc], slotmap::kNone);
    EXPECT_EQ(learned.byKey[kCapsLock], kCapsLock);
}

TEST(RemappedSlots, LearnedMapDocumentRoundTripsAndRefusesWhatCannotBeTrue)
{
    Keyboard keyboard;
    keyboard.Remap(kCapsLock, DefaultAssignmentOf(kLeftCtrl));
    LearnedKeySlots learned;
    LearnKeySlots(keyboard.image, kSlotCount, learned);
    EXPECT_EQ(LearnedKeySlotsFromJson(LearnedKeySlotsToJson(learned)), learned);

    struct Case {
        const char* name;
        const char* document;
        std::optional<std::vector<std::pair<size_t, uint8_t>>> expected;  // nothing: refused
    };
    const Case cases[] = {
        {"not an object", "[1, 2]", std::nullopt},
        {"no slot count", R"({"Slots": [0]})", std::nullopt},
        {"slot count beyond any keyboard", R"({"SlotCount": 171, "Slots": [0]})", std::nullopt},
        {"slot count zero", R"({"SlotCount": 0, "Slots": []})", std::nullopt},
        {"slots beyond the slot count, taken twice or not numbers stay unlearned",
         R"({"SlotCount": 10, "Slots": [3, 10, 3, "4", -1, 255, 9]})",
         std::vector<std::pair<size_t, uint8_t>>{{0, 3},
                                                 {1, slotmap::kNone},
                                                 {2, slotmap::kNone},
                                                 {3, slotmap::kNone},
                                                 {4, slotmap::kNone},
                                                 {5, slotmap::kNone},
                                                 {6, 9},
                                                 {7, slotmap::kNone}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value document;
        ASSERT_TRUE(Json::Reader().parse(c.document, document));
        const std::optional<LearnedKeySlots> read = LearnedKeySlotsFromJson(document);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (!read)
            continue;
        for (const auto& [key, slot] : *c.expected)
            EXPECT_EQ(read->byKey[key], slot) << "key " << key;
    }
}

}  // namespace
}  // namespace dw

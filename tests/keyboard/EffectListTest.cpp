// The effect list: the reader over good and damaged documents, and the list the program ships.

#include "keyboard/EffectList.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <set>

namespace dw {
namespace {

// The reader selects a model by its index into the outer arrays. Model 0's entries keep the
// document's order. At returns null past the end, and IndexOfCode and CodeOfIndex map between
// codes and positions, giving nullopt when there is no match.
TEST(EffectListReader, ReadsTheModelsEntriesInOrder)
{
    const Json::Value document = ParseEffectDocument(R"({
    // comments are allowed
    "DefaultLightName": [
      [ {"LightName": "a", "visible": true, "value": 7},
        {"LightName": "b", "visible": false, "value": 3} ],
      [ {"LightName": "other model", "visible": true, "value": 1} ]
    ],
    "AreaLightName": [ [ {"LightName": "all"}, {"LightName": "main"} ] ]
  })");
    // Index 0 takes the first inner array of DefaultLightName, so the entries of "other model" are
    // ignored here.
    const EffectList list = EffectListFromDocument(document, 0);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(*list.At(0), (EffectEntry{"a", true, 7}));
    EXPECT_EQ(*list.At(1), (EffectEntry{"b", false, 3}));
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.IndexOfCode(3), 1u);
    EXPECT_EQ(list.IndexOfCode(9), std::nullopt);
    EXPECT_EQ(list.CodeOfIndex(0), 7);
    EXPECT_EQ(list.CodeOfIndex(2), std::nullopt);
    EXPECT_EQ(EffectListFromDocument(document, 1).Size(), 1u);
    EXPECT_EQ(AreaNamesFromDocument(document, 0), (std::vector<std::string>{"all", "main"}));
    // AreaLightName has only one model's list, so model 1 gets no area names rather than an error.
    EXPECT_TRUE(AreaNamesFromDocument(document, 1).empty());
}

// A damaged entry becomes an empty EffectEntry, or an entry without a code, but keeps its
// position. That way "last" is still found at index 6 by its code 9.
TEST(EffectListReader, DamagedEntriesKeepTheirPlace)
{
    const Json::Value document = ParseEffectDocument(R"({"DefaultLightName": [[
      {"LightName": "ok", "visible": true, "value": 1},
      "not an object",
      {"LightName": 5, "visible": "yes", "value": "2"},
      {"LightName": "too big", "visible": true, "value": 256},
      {"LightName": "negative", "visible": true, "value": -1},
      {"LightName": "fraction", "visible": true, "value": 2.5},
      {"LightName": "last", "visible": true, "value": 9}
  ]]})");
    const EffectList list = EffectListFromDocument(document, 0);
    ASSERT_EQ(list.Size(), 7u);
    // A string in place of an object, and an object whose fields have the wrong types, both read
    // as default entries.
    EXPECT_EQ(*list.At(1), EffectEntry{});
    EXPECT_EQ(*list.At(2), EffectEntry{});
    // A code outside 0 to 255, a negative one or a fraction drops only the code. The name and
    // visibility are still read.
    EXPECT_EQ(*list.At(3), (EffectEntry{"too big", true, std::nullopt}));
    EXPECT_EQ(list.At(4)->code, std::nullopt);
    EXPECT_EQ(list.At(5)->code, std::nullopt);
    EXPECT_EQ(list.IndexOfCode(9), 6u);
}

TEST(EffectListReader, BadDocumentsGiveAnEmptyList)
{
    // This string nests 500 arrays. It is one of the inputs for which both readers must return an
    // empty result.
    const std::string deep = std::string(500, '[') + std::string(500, ']');
    const char* const texts[] = {
        "",
        "not json",
        "{\"DefaultLightName\": [[{\"LightName\": \"a\"",  // cut short
        "[]",
        "42",
        "{}",
        "{\"DefaultLightName\": 5}",
        "{\"DefaultLightName\": [5]}",
        "{\"DefaultLightName\": {\"0\": []}}",
        deep.c_str(),
    };
    // Every text, whether empty, malformed, cut short or of the wrong shape, must give an empty
    // effect list and no area names for model 0.
    for (const char* text : texts) {
        const Json::Value document = ParseEffectDocument(text);
        EXPECT_TRUE(EffectListFromDocument(document, 0).Empty()) << text;
        EXPECT_TRUE(AreaNamesFromDocument(document, 0).empty()) << text;
    }
    EXPECT_TRUE(
        EffectListFromDocument(ParseEffectDocument("{\"DefaultLightName\": [[]]}"), 3).Empty());
    EXPECT_TRUE(LoadEffectList("/nonexistent/default_light.json", 0).Empty());
}

TEST(ShippedEffectList, KeyboardHas46EffectsWithDistinctCodes)
{
    // The list the program ships is read from the resources directory, for the keyboard's model
    // index.
    const std::string path = std::string(DW_RESOURCES_DIR) + "/DefaultData/" + effect::kFileName;
    const EffectList list = LoadEffectList(path, effect::kKeyboardModelIndex);
    ASSERT_EQ(list.Size(), 46u) << path;

    std::set<uint8_t> codes;
    std::set<std::string> names;
    // Every entry must carry a code that is not kHostRenderedCode and that no other entry repeats.
    // Every entry must also have a distinct name key beginning "light_effect_".
    for (size_t i = 0; i < list.Size(); ++i) {
        const EffectEntry& entry = *list.At(i);
        ASSERT_TRUE(entry.code.has_value()) << "effect " << i;
        EXPECT_NE(*entry.code, effect::kHostRenderedCode) << "effect " << i;
        EXPECT_TRUE(codes.insert(*entry.code).second) << "effect " << i << " repeats a code";
        EXPECT_EQ(entry.nameKey.rfind("light_effect_", 0), 0u) << "effect " << i;
        EXPECT_TRUE(names.insert(entry.nameKey).second) << "effect " << i << " repeats a name";
    }
    // The effects the program gives a meaning of its own are offered, and the two rendered on the
    // host carry the codes that are sent as 0xFE.
    for (size_t index : {effect::kCustomLight, effect::kAudioReactive, effect::kExternalColour}) {
        EXPECT_TRUE(list.At(index)->visible) << index;
    }
    // The two host-rendered effects sit at their fixed indexes with their own codes.
    EXPECT_EQ(list.CodeOfIndex(effect::kAudioReactive), effect::kAudioReactiveCode);
    EXPECT_EQ(list.CodeOfIndex(effect::kExternalColour), effect::kExternalColourCode);

    // The same file must also give the keyboard model some area names.
    const Json::Value document = ReadEffectDocument(path);
    EXPECT_FALSE(AreaNamesFromDocument(document, effect::kKeyboardModelIndex).empty());
}

}  // namespace
}  // namespace dw

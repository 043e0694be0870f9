#include "LogCapture.h"
#include "JSON/JSONManager.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A manager without a file whose current language the test sets.
struct LanguageJson
{
    std::string language;
    ox::CJSONManager manager{[this] { return language; }, ""};
};

std::string NestedText(size_t depth, const char* open, const char* close)
{
    std::string text = "{\"k\":";
    for (size_t i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (size_t i = 0; i < depth; ++i)
        text += close;
    return text + "}";
}
} // namespace

TEST(JsonManager, ReadsTheFileItIsGiven)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ox_game_" + std::to_string(getpid()) + ".json");
    std::ofstream(path, std::ios::binary) << "{\"max_profiles_count\": 5, \"streaming\": \"on\"}";
    ox::CJSONManager manager({}, path.string());
    std::string text;
    EXPECT_TRUE(manager.GetString("max_profiles_count", text));
    EXPECT_EQ(text, "5");
    EXPECT_EQ(manager.GetStringRef("streaming"), "on");

    ox::test::ScopedLogCapture log;
    std::ofstream(path, std::ios::binary) << "{\"a\": [1,}";
    ox::CJSONManager malformed({}, path.string());
    EXPECT_FALSE(malformed.GetString("a", text));
    EXPECT_EQ(log.Count("JSONManager: Failed to parse \"" + path.string() +
                        "\" JSON file with error: syntax error at line 1 near: }"),
              1u);
    std::filesystem::remove(path);

    ox::CJSONManager missing({}, path.string());
    EXPECT_EQ(log.Count("JSONManager: Failed to open \"" + path.string() + "\" JSON file."), 1u);
}

TEST(JsonManager, ValuesBecomeTheirTextForms)
{
    ox::CJSONManager manager({}, "");
    ASSERT_TRUE(manager.InsertJsonData(R"({"int": 42, "negative": -7, "half": 2.5, "tenth": 0.1, "big": 1e20,
        "yes": true, "none": null, "text": "t\u00e9xt", "list": [1, "two", [3], null, {"A": 1}],
        "table": {"Inner": [1], "Other": {"x": 1}, "n": 3}})"));
    struct Case
    {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"int", "42"},     {"negative", "-7"}, {"half", "2.5"},  {"tenth", "0.10000000000000001"},
        {"big", "1e+20"},  {"yes", "true"},    {"none", "null"}, {"text", "t\xC3\xA9xt"},
        {"list", "array"},
    };
    for (const Case& c : cases)
    {
        std::string text;
        EXPECT_TRUE(manager.GetString(c.key, text)) << c.key;
        EXPECT_EQ(text, c.text) << c.key;
    }
    EXPECT_EQ(manager.GetStringRef("list"), "");
    ASSERT_EQ(manager.GetArraySize("list"), 5u);
    EXPECT_EQ(manager.GetArraySize("int"), 0u);
    // Non-object elements are texts and have no fields; a nested array is "array".
    EXPECT_EQ(manager.GetArrayItemString("list", 2, "x"), "");
    EXPECT_EQ(manager.GetArrayItemString("list", 4, "a"), "1");
    EXPECT_EQ(manager.GetArrayItemString("list", 4, "A"), "1");
    EXPECT_EQ(manager.GetArrayItemString("list", 5, "a"), "");
    EXPECT_EQ(manager.GetArrayItemString("int", 0, "a"), "");
    std::string text = "kept";
    EXPECT_FALSE(manager.GetString("absent", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(manager.GetStringRef("absent"), "");
    // Top-level keys keep their case.
    EXPECT_FALSE(manager.GetString("INT", text));
}

TEST(JsonManager, ObjectsArePerLanguageTables)
{
    LanguageJson json;
    ASSERT_TRUE(json.manager.InsertJsonData(
        R"({"title": {"EN": "Hello", "de": "Hallo", "pl": "Cze\u015b\u0107"}, "empty": {},
            "nested": {"A": [1], "b": {"c": 1}}, "dup": {"Key": "upper", "key": "lower"}})"));
    struct Case
    {
        const char* language;
        const char* title;
    };
    // Without an entry for the language, the first in the order of the
    // lower-cased keys ("de" before "en", although "EN" sorts before "de").
    const Case cases[] = {
        {"de", "Hallo"}, {"EN", "Hello"}, {"fr", "Hallo"}, {"", "Hallo"}, {"pl", "Cze\xC5\x9B\xC4\x87"}};
    for (const Case& c : cases)
    {
        json.language = c.language;
        std::string text;
        EXPECT_TRUE(json.manager.GetString("title", text)) << c.language;
        EXPECT_EQ(text, c.title) << c.language;
        EXPECT_EQ(json.manager.GetStringRef("title"), c.title) << c.language;
    }

    std::string text = "kept";
    EXPECT_FALSE(json.manager.GetString("empty", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(json.manager.GetStringRef("empty"), "");

    json.language = "a";
    EXPECT_EQ(json.manager.GetStringRef("nested"), "array");
    json.language = "b";
    EXPECT_EQ(json.manager.GetStringRef("nested"), "object");
    // Keys that lower-case alike: the later in key order wins.
    json.language = "key";
    EXPECT_EQ(json.manager.GetStringRef("dup"), "lower");
}

TEST(JsonManager, MergeReplacesWholeValues)
{
    ox::CJSONManager manager({}, "");
    ASSERT_TRUE(manager.InsertJsonData(R"({"t": {"en": "a", "de": "b"}, "keep": 1})"));
    ASSERT_TRUE(manager.InsertJsonData(R"({"t": {"fr": "c"}})"));
    EXPECT_EQ(manager.GetStringRef("t"), "c");
    EXPECT_EQ(manager.GetStringRef("keep"), "1");
}

TEST(JsonManager, BadDataChangesNothingAndCallsNoListener)
{
    ox::CJSONManager manager({}, "");
    ASSERT_TRUE(manager.InsertJsonData(R"({"keep": "yes"})"));
    int calls = 0;
    manager.AddListener(&calls, [&calls] { ++calls; });

    struct Case
    {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {R"(["keep"])", "Root element must be an object."},
        {"\"text\"", "Root element must be an object."},
        {"{\"keep\": \"no\",\n \"x\": nul}", "syntax error at line 2 near: }"},
        {"", "syntax error at line 1 near: "},
        {"{\"keep\": 1e400}", "number out of range"},
        // Nesting past the cap, of arrays and of objects, fails without
        // exhausting the stack.
        {NestedText(100000, "[", "]"), "values are nested deeper than 100 levels"},
        {NestedText(100000, "{\"a\":", "}"), "values are nested deeper than 100 levels"},
    };
    for (const Case& c : cases)
    {
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(manager.InsertJsonData(c.text));
        EXPECT_EQ(log.Count("JSONManager: Failed to parse JSON data with error: " + c.error), 1u)
            << c.text.substr(0, 40);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager.GetStringRef("keep"), "yes");

    // Nesting up to the cap loads.
    EXPECT_TRUE(manager.InsertJsonData(NestedText(99, "[", "]")));
    EXPECT_TRUE(manager.InsertJsonData(NestedText(99, "{\"a\":", "}")));
    EXPECT_EQ(calls, 2);
}

TEST(JsonManager, ListenersRunInOrderAndGoByOwner)
{
    ox::CJSONManager manager({}, "");
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    manager.AddListener(&first, [&] { calls.push_back("first"); });
    manager.AddListener(&second, [&] { calls.push_back("second"); });
    manager.AddListener(&first, [&] { calls.push_back("first again"); });
    manager.AddListener(nullptr, [&] { calls.push_back("no owner"); });
    manager.AddListener(&second, {});
    ASSERT_TRUE(manager.InsertJsonData("{}"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first again"}));

    calls.clear();
    manager.RemoveListener(&first);
    ASSERT_TRUE(manager.InsertJsonData("{}"));
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    // A listener may remove listeners while they run.
    calls.clear();
    manager.AddListener(&first,
                        [&]
                        {
                            calls.push_back("remover");
                            manager.RemoveListener(&second);
                            manager.RemoveListener(&first);
                        });
    ASSERT_TRUE(manager.InsertJsonData("{}"));
    ASSERT_TRUE(manager.InsertJsonData("{}"));
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "remover"}));
}

TEST(JsonManager, NumbersIgnoreTheCLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    ox::CJSONManager manager({}, "");
    const bool merged = manager.InsertJsonData(R"({"half": 2.5})");
    const std::string text = manager.GetStringRef("half");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(merged);
    EXPECT_EQ(text, "2.5");
}

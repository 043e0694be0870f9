// Labels inside the running engine core: its dictionary, language and fonts.

#include "Interfaces/2D/IGfxText2D.h"
#include "WidgetFixture.h"
#include "Widgets/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class LabelEngineTest : public WidgetFixture
{
protected:
    std::shared_ptr<CLabel> MakeLabel(const std::string& name, float width, float height)
    {
        auto label = MakeAt<CLabel>(name, 0.0f, 0.0f, width, height);
        label->SetFont(kTestFont);
        return label;
    }

    static std::vector<std::string> Texts(const CBaseLabel& label)
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < label.GetLines().size(); ++i)
            texts.push_back(label.GetLineText(i));
        return texts;
    }
};

TEST_F(LabelEngineTest, AKeyCaptionFollowsALanguageChangeOnTheNextFrame)
{
    SetDictionary({{"GREETING", "Hello"}, {"NAME", "World"}});
    auto key = MakeLabel("key", 300.0f, 40.0f);
    key->SetCaption("GREETING");
    auto reference = MakeLabel("reference", 300.0f, 40.0f);
    reference->SetCaption("$(GREETING), $(NAME)!");
    Frame();
    EXPECT_EQ(Texts(*key), (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(Texts(*reference), (std::vector<std::string>{"Hello, World!"}));

    SetLanguage("fr", {{"GREETING", "Bonjour"}, {"NAME", "le monde"}});
    Frame();
    EXPECT_EQ(Texts(*key), (std::vector<std::string>{"Bonjour"}));
    EXPECT_EQ(Texts(*reference), (std::vector<std::string>{"Bonjour, le monde!"}));
}

TEST_F(LabelEngineTest, IdeographsWrapBetweenCharacters)
{
    // U+4E00 to U+4E05, ten pixels each in the test font.
    auto label = MakeLabel("cjk", 35.0f, 100.0f);
    label->SetTranslatedCaption("\xE4\xB8\x80\xE4\xB8\x81\xE4\xB8\x82\xE4\xB8\x83\xE4\xB8\x84\xE4\xB8\x85");
    Frame();
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"\xE4\xB8\x80\xE4\xB8\x81\xE4\xB8\x82",
                                                       "\xE4\xB8\x83\xE4\xB8\x84\xE4\xB8\x85"}));
}
} // namespace
} // namespace ox::test

// Push buttons: the order of events of presses, clicks, touch presses and
// game-pad commands; the state image shown; the caption's place; cursors and
// the editor check.

#include "ControlTestSupport.h"
#include "GameObjects/Dialog.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace ox::test
{
namespace
{
using S = EInputStep;

class ButtonTest : public ControlSceneTest
{
protected:
    std::shared_ptr<CJournalButton> MakeButton(const std::string& up, const std::string& over,
                                               const std::string& down)
    {
        auto button = MakeUnder<CJournalButton>("b", nullptr);
        Edit(*button, "Texture Name (up)", up);
        Edit(*button, "Texture Name (over)", over);
        Edit(*button, "Texture Name (down)", down);
        return button;
    }
    static std::string Shown(const CButton& button)
    {
        return ControlSceneTest::Shown({button.GetUpImage(), button.GetOverImage(), button.GetDownImage()});
    }
};

struct SOrderCase
{
    const char* name;
    std::vector<EInputStep> steps;
    std::vector<std::string> expected;
};

TEST_F(ButtonTest, InputGivesItsEventsInOrder)
{
    const std::vector<std::string> click = {"b OnMouseClick", "b OnMouseLeftClick", "b OnClick",
                                            "b actions OnClick", "sound Button_Click"};
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail)
    {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const SOrderCase cases[] = {
        {"press and release over it",
         {S::LeftDown, S::LeftUp, S::LeftClick},
         with({"b OnMouseButtonDown", "b OnMouseLeftButtonDown", "b actions OnPress", "b OnMouseButtonUp",
               "b OnMouseLeftButtonUp", "b actions OnPressEnd"},
              click)},
        {"press, leave and come back while held",
         {S::LeftDown, S::Leave, S::Enter, S::LeftUp},
         {"b OnMouseButtonDown", "b OnMouseLeftButtonDown", "b actions OnPress", "b OnMouseLeave",
          "b actions OnPressEnd", "b actions OnMouseLeave", "b OnMouseEnter", "sound Button_Over",
          "b actions OnMouseEnter", "b OnMouseButtonUp", "b OnMouseLeftButtonUp"}},
        {"a touch press clicks once with type 0",
         {S::TouchPressStart, S::TouchPressEnd},
         with({"b actions OnPress", "b actions OnPressEnd"}, click)},
        {"a touch click does nothing", {S::TouchClick}, {}},
        {"a mouse press gesture does nothing", {S::MousePressStart, S::MousePressEnd}, {}},
        {"a right click plays nothing", {S::RightClick}, {"b OnMouseClick", "b OnMouseRightClick"}},
        {"game-pad activation clicks only", {S::Pad3}, click},
        {"game-pad activation with feedback clicks only", {S::Pad12}, click},
    };
    for (const SOrderCase& c : cases)
    {
        auto button = MakeButton("up.png", "", "");
        Edit(*button, "Plays mechanics sounds", "1");
        Apply(*button, S::Enter);
        Take();
        for (EInputStep step : c.steps)
            Apply(*button, step);
        EXPECT_EQ(Take(), c.expected) << c.name;
        EXPECT_FALSE(button->IsPressed()) << c.name;
        m_Scene->RemoveObject(button);
    }
}

TEST_F(ButtonTest, TheStateImageFollowsHoverAndPress)
{
    struct SLookCase
    {
        const char* up;
        const char* over;
        const char* down;
        std::vector<EInputStep> steps;
        std::vector<std::string> shown; // after each step
    };
    const SLookCase cases[] = {
        {"up.png",
         "over.png",
         "down.png",
         {S::Enter, S::LeftDown, S::LeftUp},
         {"over.png", "down.png", "over.png"}},
        {"up.png",
         "over.png",
         "down.png",
         {S::Enter, S::LeftDown, S::Leave, S::Enter, S::LeftUp},
         {"over.png", "down.png", "up.png", "over.png", "over.png"}},
        {"up.png", "", "", {S::Enter, S::LeftDown, S::LeftUp}, {"up.png", "up.png", "up.png"}},
        // The stock down texture counts as missing.
        {"up.png", "over.png", "button_down.png", {S::Enter, S::LeftDown}, {"over.png", "over.png"}},
        {"up.png", "", "button_down.png", {S::Enter, S::LeftDown}, {"up.png", "up.png"}},
        {"", "over.png", "", {S::Leave}, {"over.png"}},
    };
    for (const SLookCase& c : cases)
    {
        auto button = MakeButton(c.up, c.over, c.down);
        std::vector<std::string> shown;
        for (EInputStep step : c.steps)
        {
            Apply(*button, step);
            shown.push_back(Shown(*button));
        }
        EXPECT_EQ(shown, c.shown) << c.up << " " << c.over << " " << c.down;
        m_Scene->RemoveObject(button);
    }
}

TEST_F(ButtonTest, PressFramesCountFramesNotTime)
{
    for (const auto& [step, frames] : {std::pair{S::TouchPressEnd, 2}, std::pair{S::Pad12, 15}})
    {
        auto button = MakeButton("up.png", "over.png", "down.png");
        if (step == S::TouchPressEnd)
            Apply(*button, S::TouchPressStart);
        Apply(*button, step);
        int down = 0;
        while (Shown(*button) == "down.png" && down < 100)
        {
            button->Update(10.0f);
            ++down;
        }
        EXPECT_EQ(down, frames);
        EXPECT_EQ(Shown(*button), "up.png");
        m_Scene->RemoveObject(button);
    }
}

TEST_F(ButtonTest, TheCaptionIsAlignedAndRoundedToWholePixels)
{
    struct SAlignCase
    {
        int horizontal;
        int vertical;
        float x;
        float y;
    };
    // Width 100, height 50; the text is 41 by 20: x = trunc(f * 59 + 0.5).
    const SAlignCase cases[] = {
        {2, 2, 30.0f, 15.0f}, {0, 1, 0.0f, 0.0f}, {1, 3, 59.0f, 30.0f}, {7, 0, 30.0f, 15.0f}};
    auto button = MakeButton("", "", "");
    button->SetWidth(100.0f);
    button->SetHeight(50.0f);
    ASSERT_TRUE(button->GetCaptionText());
    m_Texts.back()->m_Width = 41.0f;
    for (const SAlignCase& c : cases)
    {
        Edit(*button, "Horizontal Align", std::to_string(c.horizontal));
        Edit(*button, "Vertical Align", std::to_string(c.vertical));
        const matrix4* transform = button->GetCaptionText()->GetTransform();
        ASSERT_TRUE(transform);
        EXPECT_EQ(transform->m[12], c.x) << c.horizontal;
        EXPECT_EQ(transform->m[13], c.y) << c.vertical;
    }
    Edit(*button, "Caption offset", "0.4:-0.6");
    EXPECT_EQ(button->GetCaptionText()->GetTransform()->m[12], 30.0f) << "29.5 + 0.4 + 0.5 truncates";
    EXPECT_EQ(button->GetCaptionText()->GetTransform()->m[13], 14.0f);
}

TEST_F(ButtonTest, SetCaptionShowsTheTranslatedText)
{
    WidgetServices().m_Translate = [](const std::string& key, std::string& result)
    {
        result = key == "OK_KEY" ? "Okay" : key;
        return key == "OK_KEY";
    };
    auto button = MakeButton("", "", "");
    button->SetCaption("OK_KEY");
    EXPECT_EQ(button->GetCaption(), "OK_KEY");
    EXPECT_EQ(button->GetCaptionText()->GetText(), "Okay");
}

TEST_F(ButtonTest, TheCursorGoesToTheDialogLayerInsideADialog)
{
    auto dialog = MakeUnder<CDialog>("dialog", nullptr);
    auto inside = MakeUnder<CJournalButton>("inside", dialog);
    auto outside = MakeUnder<CJournalButton>("outside", nullptr);
    auto plain = MakeUnder<CJournalButton>("plain", nullptr);
    for (const auto& button : {inside, outside})
        Edit(*button, "Cursor", "Hand");
    for (const auto& button : {inside, outside, plain})
    {
        button->OnLoad();
        Apply(*button, S::Enter);
        Apply(*button, S::Leave);
    }
    std::vector<std::string> cursors;
    for (const std::string& line : Take())
        if (line.rfind("cursor", 0) == 0)
            cursors.push_back(line);
    EXPECT_EQ(cursors,
              (std::vector<std::string>{"cursor 18 Hand", "cursor 18 ", "cursor 3 Hand", "cursor 3 "}));
}

TEST_F(ButtonTest, GamepadCommandsAndContextText)
{
    auto button = MakeButton("", "", "");
    std::vector<int32_t> commands;
    button->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{1, 3, 12, 2}));
    button->SetNoInput(true);
    commands.clear();
    button->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{2}));
    EXPECT_TRUE(button->HandleGamepadCommand(1));
    EXPECT_TRUE(button->IsHovered());
    EXPECT_TRUE(button->HandleGamepadCommand(2));
    EXPECT_FALSE(button->IsHovered());
    EXPECT_FALSE(button->HandleGamepadCommand(4));

    Edit(*button, "Cursor Context Text", "Open");
    std::string text = "unchanged";
    button->GetContextText(2, text);
    EXPECT_EQ(text, "unchanged");
    button->GetContextText(1, text);
    EXPECT_EQ(text, "Open");
}

class CButtonCheckReporter : public ITriggerConnectionReporter
{
public:
    void Report(const std::string& category, const std::string& message, int, const VELL_GUID&) override
    {
        if (category == "Non-integer values")
            m_Reports.push_back(category + "|" + message);
    }
    std::vector<std::string> m_Reports;
};

TEST_F(ButtonTest, ANonIntegerPositionIsReported)
{
    auto button = MakeButton("", "", "");
    button->SetPosition(vec2{10.5f, 3.0f});
    auto reporter = std::make_shared<CButtonCheckReporter>();
    button->CheckTriggerConnections(reporter);
    EXPECT_EQ(
        reporter->m_Reports,
        (std::vector<std::string>{"Non-integer values|" + button->GetNameAbsolute() + " reason: Position"}));
}
TEST_F(ButtonTest, TheRetiredBackgroundKeyOnlyWarns)
{
    auto button = MakeButton("", "", "");
    ScopedLogCapture capture;
    button->LoadMissingField("Cursor Context Background", "", "old.png");
    button->LoadMissingField("Cursor Context Backgroun", "", "old.png");
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{
                  "\"Cursor Context Background\" in Button is deprecated! Use \"Cursor Context "
                  "Background Texture\" instead! Object " +
                  button->GetNameAbsolute()}));
    std::string texture;
    button->GetPropertyText("", "Cursor Context Background Texture", texture);
    EXPECT_EQ(texture, "");
}
} // namespace
} // namespace ox::test

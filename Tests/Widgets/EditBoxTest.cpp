// The edit box driven through the input pipeline: platform characters and
// keys pass the input queue and the widgets input manager; a listener
// records whether the box consumed them.

#include "Widgets/EditBox.h"
#include "../Input/InputTestSupport.h"
#include "Actions/ActionLogic.h"
#include "GameObjects/Dialog.h"
#include "Input/NewInput.h"
#include "Input/WidgetsInputManager.h"
#include "Platform/DispatchQueue.h"
#include "WidgetFixture.h"
#include "WidgetTestClasses.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
std::vector<std::string>& EditJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

// Writes its name into the journal when it fires.
class CEditNoteAction : public CActionLogic
{
    OX_RTTI_CLASS(CEditNoteAction, CActionLogic)
public:
    bool DoFireAction() override
    {
        EditJournal().push_back(GetName());
        return true;
    }
};

// Hears every key and character after the tree had them, and whether
// something consumed it.
class CEditKeyWatcher : public CHierarchyObject
{
    OX_RTTI_CLASS(CEditKeyWatcher, CHierarchyObject)
public:
    void OnListenerKeyDown(int32_t, uint32_t, bool handled) override { m_Handled.push_back(handled); }
    void OnListenerChar(uint32_t, bool handled) override { m_Handled.push_back(handled); }
    std::vector<bool> m_Handled;
};

// A platform source that counts the on-screen keyboard requests.
class CKeyboardSource final : public ILowLevelInputSource
{
public:
    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override { m_Listener = listener; }
    uint32_t GetCapabilities() override { return m_Capabilities; }
    void Poll() override {}
    void SetCursorPosition(const vec2&) override {}
    vec2 GetCursorPosition() override { return {}; }
    bool ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request) override
    {
        m_Requests.push_back(request && request->screenRect
                                 ? std::vector<float>(request->screenRect, request->screenRect + 4)
                                 : std::vector<float>{});
        m_RequestValues.push_back(request ? request->value : -1);
        return true;
    }
    void HideOnScreenKeyboard() override { ++m_Hides; }
    bool IsPointInside(const vec2&) override { return true; }
    bool IsCursorInside() override { return true; }
    vec2 GetInputAreaSize() override { return {800.0f, 600.0f}; }
    float GetDpi() override { return 96.0f; }
    void ApplyVibration(const SGamepadVibration&) override {}
    bool SetLightbarColor(const uint32_t*, bool) override { return false; }

    std::shared_ptr<ILowLevelInput> m_Listener;
    uint32_t m_Capabilities = kInputCapabilityMouse | kInputCapabilityKeyboard;
    std::vector<std::vector<float>> m_Requests;
    std::vector<int32_t> m_RequestValues;
    int m_Hides = 0;
};
} // namespace

OX_RTTI_IMPLEMENT(CEditNoteAction, "CEditNoteAction", 0)
OX_RTTI_IMPLEMENT(CEditKeyWatcher, "CEditKeyWatcher", 0)

bool CEditNoteAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CEditKeyWatcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using K = EInputKeyCode;

class EditBoxTest : public WidgetSceneTest
{
protected:
    void SetUp() override
    {
        WidgetSceneTest::SetUp();
        EditJournal().clear();
        WidgetJournal().clear();
        DispatchQueue::CleanUp();
        m_Input->SetLowLevelInputSource(m_Source);
        InputServices().m_Input = [input = m_Input] { return input; };
        WidgetServices().m_Input = [input = m_Input] { return std::static_pointer_cast<IInput>(input); };
        m_Manager = std::static_pointer_cast<CWidgetsInputManager>(m_Input->GetWidgetsInputManager());
        m_Manager->InstallHierarchyHooks();
        m_Watcher = Make<CEditKeyWatcher>("watcher");
        m_Manager->AddInputListener(m_Watcher, {});

        m_Dialog = MakeUnder<CDialog>("dialog", nullptr);
        m_Box = MakeUnder<CEditBox>("box", m_Dialog);
        m_Dialog->ShowDialog(nullptr, 0.0f);
        m_Box->SetActive(true);
        Frame();
    }
    void TearDown() override
    {
        DispatchQueue::CleanUp();
        CWidgetsInputManager::UninstallHierarchyHooks();
        InputServices() = {};
        WidgetSceneTest::TearDown();
    }

    template <class T>
    std::shared_ptr<T> MakeUnder(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }

    void Frame() { m_Input->Update(m_Scene); }
    // Each sends one event through the queue; the answer is whether it was consumed.
    bool Char(uint32_t character)
    {
        m_Source->m_Listener->OnChar(character);
        return Delivered();
    }
    bool Key(int32_t key, uint32_t modifiers = 0)
    {
        m_Source->m_Listener->OnKeyDown(key, modifiers);
        const bool handled = Delivered();
        m_Source->m_Listener->OnKeyUp(key, modifiers);
        Frame();
        return handled;
    }
    bool Delivered()
    {
        m_Watcher->m_Handled.clear();
        Frame();
        // A key with modifiers comes after their own key-downs: the last one counts.
        EXPECT_FALSE(m_Watcher->m_Handled.empty());
        return !m_Watcher->m_Handled.empty() && m_Watcher->m_Handled.back();
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            Char(static_cast<unsigned char>(c));
    }
    // The box's drawables: the text first, then the caret.
    CFakeText& TextGfx() { return *m_Texts.at(m_Texts.size() - 2); }
    CFakeText& CaretGfx() { return *m_Texts.back(); }

    std::shared_ptr<CKeyboardSource> m_Source = std::make_shared<CKeyboardSource>();
    std::shared_ptr<CNewInput> m_Input = CNewInput::Create();
    std::shared_ptr<CWidgetsInputManager> m_Manager;
    std::shared_ptr<CEditKeyWatcher> m_Watcher;
    std::shared_ptr<CDialog> m_Dialog;
    std::shared_ptr<CEditBox> m_Box;
};

TEST_F(EditBoxTest, TheCharacterLimitRoundsMaxWidthAndAFullBoxSwallows)
{
    Type("abcdefghijklmnop");
    EXPECT_EQ(m_Box->GetText(), "abcdefghijklmnop");
    EXPECT_TRUE(Char('q')) << "the 17th character is swallowed but consumed";
    EXPECT_EQ(m_Box->GetText(), "abcdefghijklmnop");

    const std::pair<float, size_t> limits[] = {{10.6f, 11}, {10.4f, 10}, {15.6f, 16}, {0.4f, 0}, {-3.0f, 0}};
    for (const auto& [maxWidth, expected] : limits)
    {
        m_Box->Clear();
        m_Box->SetMaxWidth(maxWidth);
        Type(std::string(20, 'x'));
        EXPECT_EQ(m_Box->GetText().size(), expected) << maxWidth;
    }
    // Whatever the limit says, a text holds at most 256 code points.
    m_Box->Clear();
    m_Box->SetMaxWidth(1e9f);
    Type(std::string(300, 'x'));
    EXPECT_EQ(m_Box->GetText().size(), 256u);
}

TEST_F(EditBoxTest, RefusedCharactersAreNotConsumed)
{
    struct SCase
    {
        uint32_t character;
        const char* valid;
        const char* invalid;
        bool accepted;
    };
    const SCase cases[] = {
        {9, "", "", false},
        {13, "", "", false},
        {27, "", "", false},
        {127, "", "", false},
        {'&', "&<>", "", false},
        {'<', "&<>", "", false},
        {'>', "", "", false},
        {0xE9, CEditBox::kDefaultValidCharset, "", false},
        {0xE9, "", "", true},
        {0xE9, "", "x\xC3\xA9", false},
        {0xE9, "a\xC3\xA9", "", true},
        {'b', "abc", "b", false},
        {'d', "abc", "", false},
        {0xD800, "", "", false}, // a lone surrogate has no UTF-8 form
        {0xDFFF, "", "", false},
        {0x110000, "", "", false}, // beyond Unicode
        {0x10FFFF, "", "", true},
        {0x1F600, "", "", true},
    };
    for (const SCase& c : cases)
    {
        m_Box->Clear();
        m_Box->SetValidCharset(c.valid);
        m_Box->SetPropertyText("", "Invalid Charset", c.invalid);
        EXPECT_EQ(Char(c.character), c.accepted) << c.character;
        EXPECT_EQ(m_Box->GetText().empty(), !c.accepted) << c.character;
    }
    // "é" is stored as its two UTF-8 bytes and counts as one character.
    m_Box->Clear();
    Char(0xE9);
    Char('a');
    EXPECT_EQ(m_Box->GetText(), "\xC3\xA9"
                                "a");
    EXPECT_EQ(m_Box->GetCaret(), 2);
}

TEST_F(EditBoxTest, CharsetsAreTranslatedOnEveryUse)
{
    std::string language = "en";
    WidgetServices().m_Translate = [&](const std::string& key, std::string& out)
    {
        out = key == "CHARS" ? (language == "en" ? "abc" : "xyz") : key;
        return key == "CHARS";
    };
    m_Box->SetValidCharset("CHARS");
    EXPECT_TRUE(Char('a'));
    EXPECT_FALSE(Char('x'));
    language = "de";
    EXPECT_TRUE(Char('x'));
    EXPECT_FALSE(Char('a'));
    EXPECT_EQ(m_Box->GetValidCharset(), "xyz");
}

TEST_F(EditBoxTest, ARuntimeFontRefusesCharactersItCannotMake)
{
    m_Box->SetValidCharset("");
    m_Box->SetPropertyText("", "Runtime font", "1");
    EXPECT_FALSE(Char(0xE000)) << "the fake font has no glyph for it";
    EXPECT_TRUE(Char('a'));
    m_Box->SetFontName("Missing");
    EXPECT_FALSE(Char('a')) << "without a font every character is refused";
    EXPECT_EQ(m_Box->GetFontSize(), 10.0f);
    m_Box->SetFontName("Default");
    EXPECT_EQ(m_Box->GetFontSize(), 20.0f);
}

TEST_F(EditBoxTest, EditingKeysMoveTheCaretAndEveryKeyIsConsumed)
{
    Type("abc");
    struct SStep
    {
        int32_t key; // 0: Backspace as a character
        const char* text;
        int caret;
    };
    const SStep steps[] = {
        {K::Left, "abc", 2}, {0, "ac", 1},        {K::Home, "ac", 0}, {0, "ac", 0},
        {K::Left, "ac", 0},  {K::Delete, "c", 0}, {K::End, "c", 1},   {K::Delete, "c", 1},
        {K::Right, "c", 1},  {K::Up, "c", 1},     {K::A, "c", 1},
    };
    for (const SStep& step : steps)
    {
        EXPECT_TRUE(step.key == 0 ? Char(8) : Key(step.key)) << step.key;
        EXPECT_EQ(m_Box->GetText(), step.text) << step.key;
        EXPECT_EQ(m_Box->GetCaret(), step.caret) << step.key;
    }
    // Inserting happens at the caret, by code point.
    m_Box->SetText("\xC3\xA9\xC3\xA9");
    Key(K::Home);
    Key(K::Right);
    Char('x');
    EXPECT_EQ(m_Box->GetText(), "\xC3\xA9x\xC3\xA9");
    Char(8);
    Char(8);
    EXPECT_EQ(m_Box->GetText(), "\xC3\xA9");
}

TEST_F(EditBoxTest, OnlyPlainEnterAcceptsAndEscapeCancels)
{
    auto panel = MakeUnder<CJournalPanel>("panel", nullptr);
    ASSERT_TRUE(m_Box->ConnectUniqueTriggerTo("OnAccept", panel, "NoteOnStart", false));
    MakeUnder<CEditNoteAction>("OnAccept_1", m_Box);
    MakeUnder<CEditNoteAction>("OnCancel_1", m_Box);
    const auto log = [&]
    {
        std::vector<std::string> all = WidgetJournal();
        all.insert(all.end(), EditJournal().begin(), EditJournal().end());
        WidgetJournal().clear();
        EditJournal().clear();
        return all;
    };
    log(); // what the panel noted of its own creation

    for (const uint32_t modifiers : {kModifierAlt, kModifierShift, kModifierControl, kModifierCommand})
    {
        EXPECT_TRUE(Key(K::Return, modifiers));
        EXPECT_EQ(log(), std::vector<std::string>{}) << modifiers;
    }
    EXPECT_TRUE(Key(K::Return));
    // The trigger fires before the actions run (the journal of the trigger comes first).
    EXPECT_EQ(log(), (std::vector<std::string>{"panel OnStart", "OnAccept_1"}));
    EXPECT_TRUE(Key(K::Escape));
    EXPECT_EQ(log(), (std::vector<std::string>{"OnCancel_1"}));
}

TEST_F(EditBoxTest, ASuggestionIsReplacedOrClearedByTheFirstEdit)
{
    struct SCase
    {
        int32_t key;        // 0: none
        uint32_t character; // 0: none
        const char* text;
    };
    const SCase cases[] = {
        {0, 'x', "x"},
        {0, 8, ""},
        {K::Delete, 0, ""},
        // Moving keeps the suggestion and ends the replacing; typing then edits it.
        {K::Left, 'x', "Suggesxt"},
        {K::Right, 'x', "Suggestx"},
        {K::Home, 'x', "xSuggest"},
        {K::End, 8, "Sugges"},
    };
    for (const SCase& c : cases)
    {
        m_Box->SetTextAndMoveCaretToEnd("Suggest");
        m_Box->SetReplaceOnInput(true);
        if (c.key != 0)
        {
            EXPECT_TRUE(Key(c.key));
        }
        if (c.key != 0 && c.key != K::Delete)
        {
            EXPECT_EQ(m_Box->GetText(), "Suggest");
            EXPECT_FALSE(m_Box->IsReplaceOnInput());
        }
        if (c.character != 0)
        {
            EXPECT_TRUE(Char(c.character));
        }
        EXPECT_EQ(m_Box->GetText(), c.text) << c.key << " " << c.character;
        EXPECT_FALSE(m_Box->IsReplaceOnInput());
    }
    // A refused character leaves the suggestion in place.
    m_Box->SetTextAndMoveCaretToEnd("Suggest");
    m_Box->SetReplaceOnInput(true);
    EXPECT_FALSE(Char('&'));
    EXPECT_EQ(m_Box->GetText(), "Suggest");
    EXPECT_TRUE(m_Box->IsReplaceOnInput());
}

TEST_F(EditBoxTest, OnlyTheTopDialogsActiveVisibleBoxTakesInput)
{
    auto cover = MakeUnder<CDialog>("cover", nullptr);
    cover->ShowDialog(nullptr, 0.0f);
    Frame();
    EXPECT_FALSE(Char('a'));
    EXPECT_FALSE(Key(K::Left));
    cover->HideDialog(false, 0.0f);
    m_Scene->Update(0.0f);
    ASSERT_EQ(m_Scene->GetTopDialog(), m_Dialog);
    EXPECT_TRUE(Char('a'));
    EXPECT_EQ(m_Box->GetText(), "a");

    m_Box->SetVisible(false);
    EXPECT_FALSE(Char('b'));
    m_Box->SetVisible(true);
    m_Box->SetActive(false);
    EXPECT_FALSE(Char('b'));
    EXPECT_FALSE(Key(K::Return));

    // Without a dialog among its ancestors a box never takes input.
    auto loose = MakeUnder<CEditBox>("loose", nullptr);
    loose->SetActive(true);
    EXPECT_FALSE(Char('b'));
    EXPECT_EQ(loose->GetText(), "");
}

TEST_F(EditBoxTest, PixelModeCutsTheTextFromItsEndToTheWidth)
{
    m_Box->SetMaxWidth(100.0f);
    m_Box->SetPixelWidth(true);
    m_Box->SetTextAndMoveCaretToEnd(std::string(30, 'w')); // 300 pixels
    EXPECT_EQ(m_Box->GetText(), std::string(10, 'w'));
    EXPECT_EQ(m_Box->GetCaret(), 10);
    EXPECT_TRUE(Char('w')) << "consumed, then cut";
    EXPECT_EQ(m_Box->GetText(), std::string(10, 'w'));

    // A narrower box moves the caret back to the new end.
    m_Box->SetMaxWidth(55.0f);
    EXPECT_EQ(m_Box->GetText(), std::string(5, 'w'));
    EXPECT_EQ(m_Box->GetCaret(), 5);

    // The maximum characters limit typing and texts in pixel mode.
    m_Box->Clear();
    m_Box->SetMaxChars(3);
    Type("abcdef");
    EXPECT_EQ(m_Box->GetText(), "abc");
    m_Box->SetText("defghi");
    EXPECT_EQ(m_Box->GetText(), "def");
    m_Box->SetMaxChars(-4);
    EXPECT_EQ(m_Box->GetMaxChars(), 0);
}

TEST_F(EditBoxTest, SetTextDropsInvalidUtf8AndKeepsTheCaretWithinTheText)
{
    m_Box->SetMaxWidth(300.0f);
    const std::pair<std::string, std::string> texts[] = {
        {"a\xC3", "a"},
        {"\xFF"
         "b\x80"
         "c",
         "bc"},
        {"\xED\xA0\x80x", "x"},
        {"\xC0\xAFy", "y"},
        {"\xF4\x90\x80\x80z", "z"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const auto& [input, expected] : texts)
    {
        m_Box->SetText(input);
        EXPECT_EQ(m_Box->GetText(), expected);
    }
    m_Box->SetText(std::string(400, 'z'));
    EXPECT_EQ(m_Box->GetText().size(), 256u);

    m_Box->SetMaxWidth(16.0f);
    m_Box->SetTextAndMoveCaretToEnd("abcdef");
    m_Box->SetText("abcdefghij");
    EXPECT_EQ(m_Box->GetCaret(), 6) << "the caret stays";
    m_Box->SetText("ab");
    EXPECT_EQ(m_Box->GetCaret(), 2);
    m_Box->CallFunction("Clear", {}, nullptr);
    m_Box->Clear();
    EXPECT_EQ(m_Box->GetText(), "");
    EXPECT_EQ(m_Box->GetCaret(), 0);
}

TEST_F(EditBoxTest, TheTextIsAlignedAndTheCaretCentredOnItsPosition)
{
    m_Box->SetWidth(200.0f);
    m_Box->SetHeight(50.0f);
    m_Box->SetTextAndMoveCaretToEnd("abc"); // 30 by 20
    struct SCase
    {
        int horizontal, vertical;
        float x, y;
    };
    const SCase cases[] = {{0, 1, 0, 0}, {2, 2, 85, 15}, {1, 3, 170, 30}, {7, 4, 0, 0}};
    for (const SCase& c : cases)
    {
        m_Box->SetPropertyText("", "Horizontal Align", std::to_string(c.horizontal));
        m_Box->SetPropertyText("", "Vertical Align", std::to_string(c.vertical));
        m_Box->OnPropertyChange(*m_Box->FindPropertyField("", "Horizontal Align"));
        m_Box->OnPropertyChange(*m_Box->FindPropertyField("", "Vertical Align"));
        EXPECT_EQ(TextGfx().GetTransform()->m[12], c.x) << c.horizontal;
        EXPECT_EQ(TextGfx().GetTransform()->m[13], c.y) << c.vertical;
        // The caret "|" (10 wide) sits half its width left of the text end.
        EXPECT_EQ(CaretGfx().GetTransform()->m[12], c.x + 25.0f);
        EXPECT_EQ(CaretGfx().GetTransform()->m[13], c.y);
    }
    EXPECT_EQ(TextGfx().GetText(), "abc");
    EXPECT_EQ(CaretGfx().GetText(), "|");

    const std::pair<int32_t, float> offsets[] = {{K::Home, -5.0f}, {K::Right, 5.0f}, {K::End, 25.0f}};
    for (const auto& [key, offset] : offsets)
    {
        Key(key);
        EXPECT_EQ(m_Box->GetCaretOffset(), offset) << key;
        EXPECT_EQ(CaretGfx().GetText(), "|");
    }

    // A display filter is what the drawable shows and what the caret measures.
    m_Box->SetDisplayFilter(
        [](const std::string& text)
        {
            return std::string(static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                                                 [](char c) { return (c & 0xC0) != 0x80; })),
                               '*');
        });
    m_Box->SetTextAndMoveCaretToEnd("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(TextGfx().GetText(), "**");
    Key(K::Left);
    EXPECT_EQ(m_Box->GetCaretOffset(), 5.0f) << "\"*\" is 10 wide where \"\xC3\xA9\" would be 20";
}

TEST_F(EditBoxTest, TheCaretShowsWhenActivatedAndBlinksEveryHalfSecond)
{
    m_Box->SetActive(false);
    m_Box->SetText("abcd");
    EXPECT_FALSE(CaretGfx().IsVisible());
    m_Box->SetActive(true);
    EXPECT_EQ(m_Box->GetCaret(), 4);
    EXPECT_TRUE(CaretGfx().IsVisible());
    EXPECT_TRUE(TextGfx().IsVisible());

    const std::pair<float, bool> frames[] = {{0.3f, true}, {0.3f, false}, {0.3f, false}, {0.3f, true}};
    for (const auto& [seconds, shown] : frames)
    {
        m_Box->Update(seconds);
        EXPECT_EQ(CaretGfx().IsVisible(), shown);
    }
    m_Box->SetActive(false);
    EXPECT_FALSE(CaretGfx().IsVisible());
    m_Box->Update(1.0f);
    EXPECT_FALSE(CaretGfx().IsVisible()) << "an inactive box does not blink";

    m_Box->SetActive(true);
    m_Box->SetVisible(false);
    EXPECT_FALSE(CaretGfx().IsVisible());
    EXPECT_FALSE(TextGfx().IsVisible());
}

TEST_F(EditBoxTest, AFontChangeMakesNewDrawablesAndTheCaretIsDrawnAboveTheText)
{
    const size_t before = m_Texts.size();
    m_Box->SetText("abc");
    m_Box->SetFontName("Default");
    ASSERT_EQ(m_Texts.size(), before + 2);
    EXPECT_EQ(TextGfx().GetText(), "abc");
    EXPECT_EQ(TextGfx().GetFontName(), "Default");
    EXPECT_EQ(TextGfx().GetAlphaMode(), EGfxAlphaMode::DEFAULT);
    EXPECT_EQ(m_Box->GetGfxObjects().size(), 2u) << "the old drawables are detached";

    m_Box->SetColor(color{0.5f, 0.5f, 0.5f, 1.0f});
    m_Box->PreRender();
    EXPECT_EQ(CaretGfx().GetColor().r, 0.5f);
    EXPECT_GT(CaretGfx().GetRenderPriority(), TextGfx().GetRenderPriority());

    std::vector<std::pair<std::string, std::string>> pairs;
    m_Box->GatherFontTexts(pairs);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{
                                "Default", std::string(CEditBox::kDefaultValidCharset) + "|"}));
    std::vector<std::string> fonts;
    std::string extra;
    EXPECT_TRUE(m_Box->GetTextFontName("Valid Charset", 0, fonts, extra));
    EXPECT_EQ(fonts, (std::vector<std::string>{"Default"}));
    EXPECT_EQ(extra, "|");
}

TEST_F(EditBoxTest, TheOnScreenKeyboardIsAskedForTheBoxRectangle)
{
    m_Box->SetPosition(vec2{100.0f, 50.0f});
    m_Box->SetPivot(vec2{10.0f, 5.0f});
    m_Box->SetWidth(200.0f);
    m_Box->SetHeight(30.0f);
    m_Box->Click(EClickType::LEFT, vec2{});
    m_Box->Click(EClickType::TOUCH, vec2{});
    EXPECT_TRUE(m_Source->m_Requests.empty()) << "no on-screen keyboard available";

    m_Source->m_Capabilities |= kInputCapabilityOnScreenKeyboard;
    m_Input->RefreshDevices();
    m_Box->Click(EClickType::TOUCH, vec2{});
    const vec2 at = m_Box->GetPositionAbsolute();
    const std::vector<float> rect{at.x - 10.0f, at.y - 5.0f, at.x + 190.0f, at.y + 25.0f};
    ASSERT_EQ(m_Source->m_Requests.size(), 1u);
    EXPECT_EQ(m_Source->m_Requests[0], rect);
    EXPECT_EQ(m_Source->m_RequestValues[0], 1);

    // A visibility change asks on the next dispatch, without asking whether
    // a keyboard exists, for the state and rectangle of the moment it happened.
    m_Source->m_Capabilities = kInputCapabilityKeyboard;
    m_Input->RefreshDevices();
    DispatchQueue::CleanUp();
    m_Source->m_Requests.clear();
    m_Box->SetVisible(false);
    m_Box->SetVisible(true);
    m_Box->SetPosition(vec2{0.0f, 0.0f});
    DispatchQueue::Dispatch();
    EXPECT_GE(m_Source->m_Hides, 1);
    ASSERT_FALSE(m_Source->m_Requests.empty());
    EXPECT_EQ(m_Source->m_Requests.back(), rect);
    // A box that is gone by then asks nothing.
    const int hides = m_Source->m_Hides;
    m_Box->SetVisible(false);
    std::weak_ptr<CEditBox> gone = m_Box;
    m_Scene->RemoveObject(m_Box);
    m_Box.reset();
    ASSERT_TRUE(gone.expired());
    DispatchQueue::Dispatch();
    EXPECT_EQ(m_Source->m_Hides, hides);
}

// ---- In the running engine: the project's dialog stack and the fixed-advance test font ----

class EditBoxInGameTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        EditJournal().clear();
        m_Dialog = Make<CDialog>("dialog");
        m_Box = Make<CEditBox>("box", m_Dialog);
        ASSERT_TRUE(m_Dialog && m_Box);
        m_Box->SetFontName(kTestFont);
        m_Dialog->ShowDialog(nullptr, 0.0f);
        m_Box->SetActive(true);
        Frame();
    }

    std::shared_ptr<CDialog> m_Dialog;
    std::shared_ptr<CEditBox> m_Box;
};

TEST_F(EditBoxInGameTest, TypedTextKeepsItsLimitsAndAWideTextIsCutFromItsEnd)
{
    Type("abcdefghijklmnopq");
    EXPECT_EQ(m_Box->GetText(), "abcdefghijklmnop");
    m_Box->Clear();
    Type("\xC3\xA9&\t");
    EXPECT_EQ(m_Box->GetText(), "") << "refused by the default charset";
    m_Box->SetValidCharset("");
    Type("\xC3\xA9&\t");
    EXPECT_EQ(m_Box->GetText(), "\xC3\xA9");

    m_Box->SetMaxWidth(100.0f);
    m_Box->SetPixelWidth(true);
    m_Box->SetTextAndMoveCaretToEnd("abcdefghijklmnopqrstuvwxyz0123"); // 300 pixels
    EXPECT_EQ(m_Box->GetText(), "abcdefghij");
    EXPECT_EQ(m_Box->GetCaret(), 10);
    EXPECT_EQ(m_Box->GetCaretOffset(), 100.0f - kTestGlyphWidth / 2);
}

TEST_F(EditBoxInGameTest, OnlyPlainEnterAcceptsAndACoveringDialogTakesTheKeys)
{
    Make<CEditNoteAction>("OnAccept_1", m_Box);
    KeyDown(EInputKeyCode::Shift, kModifierShift);
    Key(EInputKeyCode::Return, kModifierShift);
    KeyUp(EInputKeyCode::Shift);
    Frame();
    EXPECT_TRUE(EditJournal().empty());
    Key(EInputKeyCode::Return);
    EXPECT_EQ(EditJournal(), (std::vector<std::string>{"OnAccept_1"}));

    // The dialogs stack in the project's dialog hierarchy.
    auto cover = Make<CDialog>("cover");
    cover->ShowDialog(nullptr, 0.0f);
    Frame();
    Type("ab");
    Key(EInputKeyCode::Return);
    EXPECT_EQ(m_Box->GetText(), "");
    EXPECT_EQ(EditJournal().size(), 1u);
    cover->HideDialog(false, 0.0f);
    Frame();
    Type("ab");
    EXPECT_EQ(m_Box->GetText(), "ab");
}
} // namespace
} // namespace ox::test

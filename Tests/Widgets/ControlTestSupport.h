#pragma once

// A widget scene whose owner journals the mechanics sounds, whose sound
// service journals "play <name>", and whose cursor service journals
// "cursor <layer> <name>"; the journal starts empty.

#include "ControlJournal.h"
#include "HierarchyAndObjects/SoundByName.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "WidgetTestSupport.h"

#include <string>
#include <vector>

namespace ox::test
{
class ControlSceneTest : public WidgetSceneTest
{
protected:
    void SetUp() override
    {
        WidgetSceneTest::SetUp();
        m_Owner = std::static_pointer_cast<CJournalSceneOwner>(
            CJournalSceneOwner::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "owner"));
        m_Scene->SetOwner(m_Owner);
        HierarchyServices().m_PlaySoundByName = [](const std::string& name, bool)
        {
            WidgetJournal().push_back("play " + name);
            return std::weak_ptr<ISoundInstance>();
        };
        WidgetServices().m_SetCursor = [](int32_t layer, const std::string& name)
        {
            WidgetJournal().push_back("cursor " + std::to_string(layer) + " " + name);
            return true;
        };
        WidgetJournal().clear();
    }
    void TearDown() override
    {
        HierarchyServices().m_PlaySoundByName = nullptr;
        WidgetSceneTest::TearDown();
        WidgetJournal().clear();
    }

    template <class T>
    std::shared_ptr<T> MakeUnder(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }
    // An editor edit: the text form written, then the change reported.
    static void Edit(CHierarchyObject& object, const std::string& name, const std::string& text)
    {
        EXPECT_TRUE(object.SetPropertyText("", name, text)) << name;
        object.NotifyFieldChanged(object.FindPropertyField("", name));
    }
    // The journal since the last call.
    static std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(WidgetJournal());
        return lines;
    }
    // The texture names of the visible images among these.
    static std::string Shown(std::initializer_list<std::shared_ptr<IGfxImage2D>> images)
    {
        std::string shown;
        for (const std::shared_ptr<IGfxImage2D>& image : images)
            if (image && image->IsVisible())
                shown += (shown.empty() ? "" : " ") + image->GetImageName();
        return shown;
    }
    static SGestureEventInfo TouchPress(const vec2& position = {})
    {
        SGestureEventInfo gesture;
        gesture.device = 8;
        gesture.type = EGestureType::Press;
        gesture.position = position;
        return gesture;
    }

    std::shared_ptr<CJournalSceneOwner> m_Owner;
};
} // namespace ox::test

namespace ox::test
{
// What the widgets input manager hands a control, one entry at a time.
enum class EInputStep
{
    Enter,
    Leave,
    LeftDown,
    LeftUp,
    LeftClick,
    RightClick,
    TouchClick,
    TouchPressStart,
    TouchPressEnd,
    MousePressStart,
    MousePressEnd,
    Pad3,
    Pad6,
    Pad12,
};

inline void Apply(CWidget& widget, EInputStep step)
{
    const vec2 at{5.0f, 5.0f};
    SGestureEventInfo gesture;
    gesture.type = EGestureType::Press;
    gesture.position = at;
    gesture.device = step == EInputStep::MousePressStart || step == EInputStep::MousePressEnd ? 1 : 8;
    switch (step)
    {
    case EInputStep::Enter:
        widget.MouseEnter(nullptr, at);
        break;
    case EInputStep::Leave:
        widget.MouseLeave(nullptr, at);
        break;
    case EInputStep::LeftDown:
        widget.MouseButtonDown(1, at);
        break;
    case EInputStep::LeftUp:
        widget.MouseButtonUp(1, at);
        break;
    case EInputStep::LeftClick:
        widget.Click(EClickType::LEFT, at);
        break;
    case EInputStep::RightClick:
        widget.Click(EClickType::RIGHT, at);
        break;
    case EInputStep::TouchClick:
        widget.Click(EClickType::TOUCH, at);
        break;
    case EInputStep::TouchPressStart:
    case EInputStep::MousePressStart:
        widget.HandleGestureStart(&gesture);
        break;
    case EInputStep::TouchPressEnd:
    case EInputStep::MousePressEnd:
        widget.HandleGestureEnd(&gesture);
        break;
    case EInputStep::Pad3:
        widget.HandleGamepadCommand(3);
        break;
    case EInputStep::Pad6:
        widget.HandleGamepadCommand(6);
        break;
    case EInputStep::Pad12:
        widget.HandleGamepadCommand(12);
        break;
    }
}
} // namespace ox::test

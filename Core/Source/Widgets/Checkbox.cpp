#include "Widgets/Checkbox.h"

#include "Interfaces/2D/IGfxImage2D.h"
#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/RadioGroup.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CCheckbox, "CCheckbox", 0)

bool CCheckbox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCheckbox;
    using widgets::AsImageFile;
    type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_ImagePosition, "", "Image Position"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ImageSize, "", "Image Size"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Checked, "", "Checked"));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BkgDisabledTexture, "", "Bkg Disabled Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BkgEnabledTexture, "", "Bkg Enabled Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_OverOrPressTexture, "", "Over Or Press Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_OverAndPressTexture, "", "Over And Press Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_MarkDisabledTexture, "", "Mark Disabled Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_MarkEnabledTexture, "", "Mark Enabled Texture")));
    CClassTypeInfo::SetDefaultCategory("Logic");
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Plays mechanics sounds",
                          PlaysMechanicsSoundsFlag);
    CClassTypeInfo::SetDefaultCategory("");
    widgets::AddActionList(type, "OnCheck");
    widgets::AddActionList(type, "OnUncheck");
    widgets::AddActionList(type, "OnMouseEnter");
    widgets::AddActionList(type, "OnMouseLeave");
    type->AddTriggerDef(MakeTriggerDef<void()>("OnCheck"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnUncheck"));
    type->AddTriggerDef(MakeTriggerDef<void(bool)>("OnCheckboxToggled"));
    return true;
}

CCheckbox::CCheckbox() = default;
CCheckbox::~CCheckbox() = default;

// ---- State ---------------------------------------------------------------------------------

void CCheckbox::Check()
{
    if (m_Checked)
        return;
    if (const std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock())
        group->UncheckOthers(std::static_pointer_cast<CCheckbox>(GetSelf()));
    m_Checked = true;
    RefreshImages();
    // The action list runs before the triggers here.
    FireActions("OnCheck");
    FireTrigger("OnCheck");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", true);
}

void CCheckbox::Uncheck()
{
    if (!m_Checked)
        return;
    m_Checked = false;
    RefreshImages();
    FireActions("OnUncheck");
    FireTrigger("OnUncheck");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", false);
}

void CCheckbox::Toggle()
{
    if (!m_Checked)
        Check();
    else if (!m_RadioGroup.lock())
        Uncheck();
}

void CCheckbox::SetChecked(bool checked)
{
    if (checked != m_Checked)
        Toggle();
}

void CCheckbox::SetCheckedSilently(bool checked)
{
    m_Checked = checked;
    RefreshImages();
}

// ---- Images ----------------------------------------------------------------------------------

const std::string& CCheckbox::TextureName(EImage image) const
{
    switch (image)
    {
    case BkgDisabled:
        return m_BkgDisabledTexture;
    case BkgEnabled:
        return m_BkgEnabledTexture;
    case OverOrPress:
        return m_OverOrPressTexture;
    case OverAndPress:
        return m_OverAndPressTexture;
    case MarkDisabled:
        return m_MarkDisabledTexture;
    default:
        return m_MarkEnabledTexture;
    }
}

void CCheckbox::RefreshImages()
{
    const bool v = IsVisible();
    const bool e = IsEnabled();
    const bool shown[ImageCount] = {
        v && !e,                            // background, disabled
        v && e,                             // background, enabled
        v && e && (m_Hovered || m_Pressed), // highlight "or"
        v && e && m_Hovered && m_Checked,   // highlight "and"
        v && !e && m_Checked,               // mark, disabled
        v && e && m_Checked,                // mark, enabled
    };
    for (int i = 0; i < ImageCount; ++i)
        if (m_Images[i])
            m_Images[i]->SetVisible(shown[i]);
}

void CCheckbox::CreateImages()
{
    // The attachment order, and so the drawing order at equal priority.
    for (EImage image : {BkgDisabled, BkgEnabled, OverOrPress, MarkDisabled, MarkEnabled, OverAndPress})
        UpdateImage(image);
}

void CCheckbox::UpdateImage(EImage which)
{
    std::shared_ptr<IGfxImage2D>& image = m_Images[which];
    const std::string& texture = TextureName(which);
    if (!KeepImageForTexture(image, texture))
        return;
    image->SetImageName(texture);
    image->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
    image->SetColor(GetColorAbsolute());
    matrix4 transform;
    transform.m[12] = m_ImagePosition.x;
    transform.m[13] = m_ImagePosition.y;
    image->SetTransform(transform);
    // Only 0:0 stands for the widget's own size.
    if (m_ImageSize.x != 0.0f || m_ImageSize.y != 0.0f)
        image->SetSize(m_ImageSize.x, m_ImageSize.y);
    else
        image->SetSize(GetWidth(), GetHeight());
}

// ---- Life cycle --------------------------------------------------------------------------------

void CCheckbox::Deinitialize(uint32_t reason)
{
    for (EImage image : {BkgDisabled, BkgEnabled, OverOrPress, OverAndPress, MarkDisabled, MarkEnabled})
        m_Images[image].reset();
    CWidget::Deinitialize(reason);
}

void CCheckbox::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
    {
        CreateImages();
        RefreshImages();
    }
}

void CCheckbox::OnLoad()
{
    CWidget::OnLoad();
    CreateImages();
    RefreshImages();
}

void CCheckbox::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Enabled" || name == "Visible")
    {
        if (!IsEnabled() || !IsVisible())
        {
            m_Hovered = false;
            m_Pressed = false;
        }
        RefreshImages();
    }
    else if (name == "Checked")
        RefreshImages();
    else if (name == "Width" || name == "Height" || name == "Image Position" || name == "Image Size")
        CreateImages();
    else if (name == "Alpha Blend Mode")
    {
        for (const std::shared_ptr<IGfxImage2D>& image : m_Images)
            if (image)
                image->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
    }
    else if (name == "Bkg Disabled Texture" || name == "Bkg Enabled Texture" ||
             name == "Over Or Press Texture" || name == "Over And Press Texture" ||
             name == "Mark Disabled Texture" || name == "Mark Enabled Texture")
    {
        if (IsHierarchyFlagSet())
        {
            CreateImages();
            RefreshImages();
        }
    }
}

void CCheckbox::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    RefreshImages();
}

// ---- Input ---------------------------------------------------------------------------------------

namespace
{
bool IsTouchPress(const SGestureEventInfo* gesture)
{
    return gesture && gesture->device == 8 && gesture->type == EGestureType::Press;
}
} // namespace

void CCheckbox::Click(int32_t type, const vec2& position)
{
    CWidget::Click(type, position);
    if (type != EClickType::LEFT)
        return;
    Toggle();
    if (m_BoolFields & PlaysMechanicsSoundsFlag)
        PlayGameSound("Checkbox_Click");
}

void CCheckbox::MouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::MouseButtonDown(button, position);
    m_Pressed = true;
    RefreshImages();
}

void CCheckbox::MouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::MouseButtonUp(button, position);
    m_Pressed = false;
    RefreshImages();
}

void CCheckbox::SetHoveredImages(bool hovered, const char* actions)
{
    m_Hovered = hovered;
    RefreshImages();
    if (hovered && (m_BoolFields & PlaysMechanicsSoundsFlag))
        PlayGameSound("Checkbox_Over");
    FireActions(actions);
}

void CCheckbox::MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::MouseEnter(from, position);
    SetHoveredImages(true, "OnMouseEnter");
}

void CCheckbox::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::MouseLeave(to, position);
    SetHoveredImages(false, "OnMouseLeave");
}

void CCheckbox::GestureStart(SGestureEventInfo* gesture)
{
    if (!IsTouchPress(gesture))
        return;
    m_Pressed = true;
    RefreshImages();
}

void CCheckbox::GestureEnd(SGestureEventInfo* gesture)
{
    if (!IsTouchPress(gesture))
        return;
    m_Pressed = false;
    Toggle();
    RefreshImages();
    // A touch press always answers with the click sound.
    PlayGameSound("Checkbox_Click");
}

void CCheckbox::GestureCancel(SGestureEventInfo* gesture)
{
    if (!IsTouchPress(gesture))
        return;
    m_Pressed = false;
    RefreshImages();
}

void CCheckbox::GetGestureTypes(CGestureTypeSet& types) const
{
    // A check box takes no taps.
    types.Insert(EGestureType::Press);
}

void CCheckbox::GetGamepadCommands(std::vector<int32_t>& commands) const
{
    commands.insert(commands.end(), {1, 2, 6});
}

bool CCheckbox::HandleGamepadCommand(int32_t command)
{
    switch (command)
    {
    case 1:
    case 2:
        // The game-pad selection enters and leaves without the sound.
        m_Hovered = command == 1;
        RefreshImages();
        FireActions(command == 1 ? "OnMouseEnter" : "OnMouseLeave");
        return true;
    case 6:
        Toggle();
        FireClickTrigger(GetPositionAbsolute());
        return true;
    default:
        return false;
    }
}
} // namespace ox

#include "Widgets/Button.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "Utilities/Log.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CButton, "CButton", 0)

bool CButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CButton;
    using widgets::AsImageFile;
    CClassTypeInfo::SetDefaultCategory("Graphics");
    type->AddField(OX_RTTI_FIELD(type, C, m_FontName, "", "Font Name")) << FieldFlags{CFF_TEXT3};
    type->AddField(OX_RTTI_FIELD(type, C, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalAlign, "", "Horizontal Align"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_VerticalAlign, "", "Vertical Align"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_TextColor, "", "Text Color"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_ImageColor, "", "Image Color"));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureUp, "", "Texture Name (up)")))
        << FieldDescription{
               "Name of the image file to be used as a texture for this button when not receiving "
               "input."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureDown, "", "Texture Name (down)")))
        << FieldDescription{"Name of the image file to be used as a texture for this button when pressed. If "
                            "omitted, the texture (over) will be used."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureOver, "", "Texture Name (over)")))
        << FieldDescription{
               "Name of the image file to be used as a texture for this button when a pointer is "
               "over it."};
    type->AddField(OX_RTTI_FIELD(type, C, m_CursorContextText, "", "Cursor Context Text"))
        << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_CursorContextColor, "", "Cursor Context Color"));
    AsImageFile(type->AddField(
        OX_RTTI_FIELD(type, C, m_CursorContextBackground, "", "Cursor Context Background Texture")));
    type->AddField(OX_RTTI_FIELD(type, C, m_Cursor, "", "Cursor")) << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_CaptionOffset, "", "Caption offset"));
    CClassTypeInfo::SetDefaultCategory("");

    CClassTypeInfo::SetDefaultCategory("Logic");
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Plays mechanics sounds",
                          PlaysMechanicsSoundsFlag);
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Pressed", PressedFlag);
    widgets::AddActionList(type, "OnMouseEnter");
    widgets::AddActionList(type, "OnMouseLeave");
    widgets::AddActionList(type, "OnPress")
        << FieldDescription{"DO NOT ATTACH LOGIC!\n\nFires when button is pressed down."};
    widgets::AddActionList(type, "OnPressEnd")
        << FieldDescription{"DO NOT ATTACH LOGIC!\n\nFires when button is released."};
    CClassTypeInfo::SetDefaultCategory("");
    return true;
}

namespace
{
color Modulate(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

CButton::CButton() = default;
CButton::~CButton() = default;

// ---- Caption ----------------------------------------------------------------------------

void CButton::SetCaption(const std::string& text)
{
    m_Caption = text;
    NotifyFieldChanged(FindPropertyField("", "Caption"));
}

void CButton::RefreshTexts()
{
    ApplyVisuals();
    LayoutCaption();
}

void CButton::LayoutCaption()
{
    if (m_CaptionText)
    {
        const float tw = m_CaptionText->GetTextWidth();
        const float th = m_CaptionText->GetTextHeight();
        const float fx = m_HorizontalAlign == 0 ? 0.0f : (m_HorizontalAlign == 1 ? 1.0f : 0.5f);
        const float fy = m_VerticalAlign == 1 ? 0.0f : (m_VerticalAlign == 3 ? 1.0f : 0.5f);
        matrix4 transform;
        transform.m[12] = std::trunc(fx * (GetWidth() - tw) + m_CaptionOffset.x + 0.5f);
        transform.m[13] = std::trunc(fy * (GetHeight() - th) + m_CaptionOffset.y + 0.5f);
        m_CaptionText->SetTransform(transform);
    }
    m_LayoutCaption = false;
}

// ---- Look --------------------------------------------------------------------------------

void CButton::ApplyVisuals()
{
    UpdateStateImage(m_UpImage, m_TextureUp);
    UpdateStateImage(m_DownImage, m_TextureDown);
    UpdateStateImage(m_OverImage, m_TextureOver);
    if (m_CaptionText)
    {
        m_CaptionText->SetFontName(m_FontName);
        m_CaptionText->SetColor(Modulate(m_TextColor, GetColorAbsolute()));
        std::string text;
        WidgetTranslate(m_Caption, text);
        m_CaptionText->SetText(text);
    }
    RefreshState();
}

void CButton::UpdateStateImage(std::shared_ptr<IGfxImage2D>& image, const std::string& texture)
{
    if (texture.empty())
    {
        if (image)
        {
            RemoveGfx(image);
            image.reset();
        }
        return;
    }
    if (image)
    {
        image->SetImageName(texture);
        return;
    }
    image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!image)
        return;
    image->SetImageName(texture);
    image->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
    image->SetColor(Modulate(m_ImageColor, GetColorAbsolute()));
    image->SetSize(GetWidth(), GetHeight());
    RefreshState();
}

void CButton::RefreshState()
{
    std::shared_ptr<IGfxImage2D> over = m_OverImage ? m_OverImage : m_UpImage;
    // The stock down texture name stands for "no down image of its own".
    std::shared_ptr<IGfxImage2D> down = m_TextureDown == "button_down.png" ? nullptr : m_DownImage;
    if (!down)
        down = over;
    std::shared_ptr<IGfxImage2D> chosen;
    if (m_PressFrames != 0)
        chosen = down;
    else if (m_Hovered)
        chosen = IsPressed() ? down : over;
    else
        chosen = m_UpImage;
    ShowStateImage(chosen);
}

void CButton::ShowStateImage(const std::shared_ptr<IGfxImage2D>& chosen)
{
    std::shared_ptr<IGfxImage2D> shown = chosen;
    for (const std::shared_ptr<IGfxImage2D>& fallback : {m_UpImage, m_OverImage, m_DownImage})
        if (!shown)
            shown = fallback;
    const bool visible = IsVisible();
    for (const std::shared_ptr<IGfxImage2D>& image : {m_UpImage, m_OverImage, m_DownImage})
        if (image && image != shown)
            image->SetVisible(false);
    if (shown)
        shown->SetVisible(visible);
    if (m_CaptionText)
        m_CaptionText->SetVisible(visible);
}

void CButton::ApplyImageColor()
{
    const color tint = Modulate(m_ImageColor, GetColorAbsolute());
    for (const std::shared_ptr<IGfxImage2D>& image : {m_UpImage, m_DownImage, m_OverImage})
        if (image)
            image->SetColor(tint);
}

// ---- Life cycle -----------------------------------------------------------------------------

void CButton::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    m_CaptionText = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
    QueryGameSound("Button_Click");
    QueryGameSound("Button_Over");
}

void CButton::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
        ApplyVisuals();
}

void CButton::OnLoad()
{
    CWidget::OnLoad();
    ApplyVisuals();
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (dynamic_cast<IDialogRole*>(parent.get()))
        {
            m_CursorLevel = kDialogCursorLevel;
            break;
        }
    }
}

void CButton::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (m_PressFrames != 0 && --m_PressFrames == 0)
        RefreshState();
    if (m_LayoutCaption)
        LayoutCaption();
}

void CButton::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Pressed")
    {
        m_LayoutCaption = true;
        RefreshState();
    }
    else if (name == "Width" || name == "Height")
    {
        m_LayoutCaption = true;
        for (const std::shared_ptr<IGfxImage2D>& image : {m_DownImage, m_UpImage, m_OverImage})
            if (image)
                image->SetSize(GetWidth(), GetHeight());
        LayoutCaption();
    }
    else if (name == "Font Name")
    {
        m_LayoutCaption = true;
        ApplyVisuals();
        LayoutCaption();
    }
    else if (name == "Caption")
    {
        m_LayoutCaption = true;
        if (m_CaptionText)
        {
            std::string text;
            WidgetTranslate(m_Caption, text);
            m_CaptionText->SetText(text);
        }
        LayoutCaption();
    }
    else if (name == "Horizontal Align" || name == "Vertical Align")
    {
        m_LayoutCaption = true;
        LayoutCaption();
    }
    else if (name == "Alpha Blend Mode")
    {
        for (const std::shared_ptr<IGfxImage2D>& image : {m_UpImage, m_DownImage, m_OverImage})
            if (image)
                image->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
    }
    else if (name == "Text Color")
    {
        if (m_CaptionText)
            m_CaptionText->SetColor(Modulate(m_TextColor, GetColorAbsolute()));
    }
    else if (name == "Image Color")
        ApplyImageColor();
    else if (name == "Texture Name (up)")
        UpdateStateImage(m_UpImage, m_TextureUp);
    else if (name == "Texture Name (down)")
        UpdateStateImage(m_DownImage, m_TextureDown);
    else if (name == "Texture Name (over)")
        UpdateStateImage(m_OverImage, m_TextureOver);
    else if (name == "Caption offset")
        LayoutCaption();
}

void CButton::OnVisibilityChange()
{
    // The widget's handling ends with the refresh, which is RefreshState.
    CWidget::OnVisibilityChange();
}

void CButton::AssignRenderPriorities(bool changed)
{
    CWidget::AssignRenderPriorities(changed);
    // The caption was attached first but is drawn above the state images.
    if (IGfxRenderer* renderer = HierarchyServices().m_Renderer; renderer && m_CaptionText)
        m_CaptionText->SetRenderPriority(static_cast<uint32_t>(renderer->NextId()));
}

void CButton::TransformColor()
{
    CWidget::TransformColor();
    ApplyImageColor();
    if (m_CaptionText)
        m_CaptionText->SetColor(Modulate(m_TextColor, GetColorAbsolute()));
}

void CButton::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    // Without a HUD or the project's game-pad input nothing is gathered for
    // their fonts.
    CWidget::GatherFontTexts(pairs);
}

bool CButton::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    std::string text = GetNameAbsolute() + " reason:";
    if (AppendNonIntegerPlacement(text) && reporter)
        reporter->Report("Non-integer values", text, 0, GetGUID());
    return CWidget::CheckTriggerConnections(reporter);
}

int CButton::LoadMissingField(std::string_view name, std::string_view group, const std::string& value)
{
    if (name == "Cursor Context Background")
        OX_LOG_WARNING(
            "ox::CButton::LoadMissingField", 0,
            "\"Cursor Context Background\" in Button is deprecated! Use \"Cursor Context Background "
            "Texture\" instead! Object %s",
            GetNameAbsolute().c_str());
    return CWidget::LoadMissingField(name, group, value);
}

// ---- Input ----------------------------------------------------------------------------------

void CButton::SetPressedState(bool pressed)
{
    m_BoolFields = pressed ? (m_BoolFields | PressedFlag) : (m_BoolFields & ~PressedFlag);
    m_LayoutCaption = true;
}

void CButton::BeginPress()
{
    if (!IsPressed())
        FireActions("OnPress");
    SetPressedState(true);
}

void CButton::EndPress()
{
    if (IsPressed())
        FireActions("OnPressEnd");
    SetPressedState(false);
}

void CButton::SetHovered(bool hovered)
{
    m_Hovered = hovered;
    m_LayoutCaption = true;
}

void CButton::ShowCursor(const std::string& name)
{
    if (m_Cursor == "Default")
        return;
    if (const auto& setCursor = WidgetServices().m_SetCursor)
        setCursor(m_CursorLevel, name);
}

bool CButton::IsTouchPress(const SGestureEventInfo* gesture)
{
    return gesture && gesture->device == 8 && gesture->type == EGestureType::Press;
}

void CButton::MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::MouseEnter(from, position);
    SetHovered(true);
    RefreshState();
    // The HUD's cursor context text waits for the HUD.
    ShowCursor(m_Cursor);
    if (PlaysMechanicsSounds())
        PlayGameSound("Button_Over");
    FireActions("OnMouseEnter");
}

void CButton::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::MouseLeave(to, position);
    SetHovered(false);
    EndPress();
    RefreshState();
    ShowCursor(std::string());
    FireActions("OnMouseLeave");
}

void CButton::MouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::MouseButtonDown(button, position);
    if (button != 1 || !m_Hovered)
        return;
    BeginPress();
    RefreshState();
}

void CButton::MouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::MouseButtonUp(button, position);
    if (button != 1)
        return;
    EndPress();
    RefreshState();
}

void CButton::Click(int32_t type, const vec2& position)
{
    if (type == EClickType::TOUCH)
        return;
    CWidget::Click(type, position);
    if (type == EClickType::LEFT && PlaysMechanicsSounds())
        PlayGameSound("Button_Click");
}

void CButton::GestureStart(SGestureEventInfo* gesture)
{
    if (!IsTouchPress(gesture))
        return;
    m_Hovered = true;
    BeginPress();
    m_PressFrames = kTouchPressFrames;
    OnPressed();
    RefreshState();
}

void CButton::GestureEnd(SGestureEventInfo* gesture)
{
    if (!IsTouchPress(gesture))
        return;
    CButton::GestureCancel(gesture);
    Click(EClickType::LEFT, gesture->position);
}

void CButton::GestureCancel(SGestureEventInfo* gesture)
{
    if (!IsTouchPress(gesture))
        return;
    m_Hovered = false;
    EndPress();
    OnReleased();
    RefreshState();
}

void CButton::GetGestureTypes(CGestureTypeSet& types) const
{
    types.Insert(EGestureType::Tap);
    types.Insert(EGestureType::Press);
}

void CButton::GetGamepadCommands(std::vector<int32_t>& commands) const
{
    if (IsVisible() && IsInputEnabled())
        commands.insert(commands.end(), {1, 3, 12});
    commands.push_back(2);
}

void CButton::GetContextText(int32_t kind, std::string& out) const
{
    if (kind == 1)
        out = m_CursorContextText;
}

bool CButton::HandleGamepadCommand(int32_t command)
{
    switch (command)
    {
    case 1:
    case 2:
        SetHovered(command == 1);
        RefreshState();
        return true;
    case 3:
        SetHovered(false);
        Click(EClickType::LEFT, GetPositionAbsolute());
        return true;
    case 12:
        SetHovered(false);
        m_PressFrames = kGamepadPressFrames;
        RefreshState();
        Click(EClickType::LEFT, GetPositionAbsolute());
        return true;
    default:
        return false;
    }
}
} // namespace ox

#include "Widgets/Button.h"

#include "WidgetDeclare.h"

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
} // namespace ox

#include "Widgets/EditBox.h"

#include "Interfaces/Resources/IGfxFont.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CEditBox, "CEditBox", 0)

const char* const CEditBox::kDefaultValidCharset =
    "zxcvbnmasdfghjklqwertyuiopZXCVBNMASDFGHJKLQWERTYUIOP 1234567890~!@#$%^&*()_+{}:\"|<>?,./;'\\[]=-'";

bool CEditBox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CEditBox;
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxWidth, "", "Max Width"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FontName, "", "Font Name")) << FieldFlags{CFF_TEXT3};
    type->AddField(OX_RTTI_FIELD(type, C, m_ValidCharset, "", "Valid Charset")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_InvalidCharset, "", "Invalid Charset")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_Active, "", "Active"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PixelWidth, "", "Pixel Width"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalAlign, "", "Horizontal Align"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_VerticalAlign, "", "Vertical Align"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_RuntimeFont, "", "Runtime font"));
    widgets::AddActionList(type, "OnAccept");
    widgets::AddActionList(type, "OnCancel");
    type->AddTriggerDef(MakeTriggerDef<void()>("OnAccept"));
    type->AddFunction(MakeFunctionDef("Clear", &C::Clear, 0));
    return true;
}

void CEditBox::Clear()
{
    m_Text.clear();
}

bool CEditBox::IsCharacterSupported(uint32_t codePoint) const
{
    // The font may answer through its fallback font.
    const std::shared_ptr<IGfxFont> font = WidgetFont(m_FontName);
    return font && font->CanRenderCharacter(codePoint);
}
} // namespace ox

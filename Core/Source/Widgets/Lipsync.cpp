#include "Widgets/Lipsync.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxObject2D.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CLipsync, "CLipsync", 0)

bool CLipsync::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLipsync;
    type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoHideIfInactive, "", "Auto Hide If Inactive"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CharacterFile, "", "Character File"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{""} << FieldDescription{""};
    return true;
}

int16_t CLipsync::MakeCode(const std::string& text)
{
    const auto first = static_cast<unsigned char>(text.size() > 0 ? text[0] : 0);
    const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
    return static_cast<int16_t>(first | (second << 8));
}

void CLipsync::UpdateVisibility()
{
    bool active = true;
    if (m_AutoHideIfInactive && !m_Speaking)
        active = IsHierarchyFlagSet();
    if (m_Drawable)
        m_Drawable->SetVisible(IsVisible() && active);
}

void CLipsync::LoadLipsyncData(const std::string& soundName)
{
    if (soundName.empty() || m_CharacterFile.empty())
        return;
    ReadLipText(soundName + ".liptext");

    const size_t dot = m_CharacterFile.find_last_of('.');
    const std::string binary =
        (dot == std::string::npos ? m_CharacterFile : m_CharacterFile.substr(0, dot)) + ".lipbcha";
    IFileSystem* files = HierarchyServices().m_FileSystem;
    if (!files || !files->FileExists(binary))
        ReadCharacterFile(m_CharacterFile);
}
} // namespace ox

#include "HierarchyAndObjects/Hierarchy.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "Profiler/Profiler.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CRuntimeFontLabel, "CRuntimeFontLabel", 0)

bool CRuntimeFontLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRuntimeFontLabel, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    return true;
}

void CRuntimeFontLabel::EnsureCharacters(const std::string& text)
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font || font->HasCharacters(text))
        return;
    CharacterSet missing;
    font->CollectMissingCharacters(text, missing);
    font->CreateMissingCharacters(missing);
}

bool CRuntimeFontLabel::AreHierarchyResourcesLoaded() const
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->AreResourcesLoaded();
}

void CRuntimeFontLabel::SetCaption(const std::string& caption)
{
    CBaseLabel::SetCaption(caption);
    if (!AreHierarchyResourcesLoaded())
        return;
    std::string expanded;
    TranslateText(caption, expanded);
    EnsureCharacters(expanded);
}

void CRuntimeFontLabel::SetTranslatedCaption(const std::string& caption)
{
    CBaseLabel::SetTranslatedCaption(caption);
    if (AreHierarchyResourcesLoaded())
        EnsureCharacters(caption);
}

void CRuntimeFontLabel::OnLoadResources()
{
    ProfileScope sample("Label::OnLoadResources");
    EnsureCharacters(GetDisplayText());
    LayOutText();
}

void CRuntimeFontLabel::GetGamepadCommands(std::vector<int32_t>& commands) const
{
    if (IsVisible() && IsInputEnabled() && IsEnabled() && !m_Caption.empty())
        commands.push_back(1);
    commands.push_back(2);
}
} // namespace ox

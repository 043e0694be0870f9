#include "Cursor/CursorPreset.h"

#include "Cursor/CursorServices.h"
#include "Cursor/ICursor.h"
#include "RTTI/ClassFieldImpl.h"

#include <cstddef>

namespace ox
{
OX_RTTI_IMPLEMENT(CCursorPreset, "CCursorPreset", 0)

bool CCursorPreset::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CCursorPreset, m_IsCustomPreset, "", "Custom Preset"))
        << FieldFlags{0};
    for (int32_t index = 0; index < ECursorType::Count; ++index)
    {
        const std::string name = ECursorType::ToString(index);
        const size_t entry =
            offsetof(CCursorPreset, m_Entries) + sizeof(SCursorPresetEntry) * static_cast<size_t>(index);
        type->AddField(rtti::MakeMemberField<std::string>(MakeFieldKey(type->GetName(), "", name),
                                                          entry + offsetof(SCursorPresetEntry, fileName)))
            << FieldFlags{0} << FieldFlags{CFF_FILENAME} << FieldFileFilter{"Cur (*.cur)"}
            << FieldDescription{""};
        type->AddField(rtti::MakeMemberField<vec2>(MakeFieldKey(type->GetName(), "", name + " HotSpot"),
                                                   entry + offsetof(SCursorPresetEntry, hotSpot)))
            << FieldFlags{0};
        type->AddField(
            rtti::MakeMemberField<vec2>(MakeFieldKey(type->GetName(), "", name + " Hint Context Offset"),
                                        entry + offsetof(SCursorPresetEntry, hintContextOffset)))
            << FieldFlags{0};
        type->AddField(
            rtti::MakeMemberField<int32_t>(MakeFieldKey(type->GetName(), "", name + " HotSpot Type"),
                                           entry + offsetof(SCursorPresetEntry, hotSpotType)))
            << FieldFlags{0} << FieldFlags{64};
    }
    return true;
}

bool CCursorPreset::FillCursorInfo(SCursorInfo& info) const
{
    const ECursorType::TYPE type = ECursorType::FromString(info.name);
    if (type == ECursorType::NotAType)
        return false;
    const SCursorPresetEntry& entry = m_Entries[static_cast<size_t>(type)];
    info.fileName = entry.fileName;
    info.hotSpot = entry.hotSpot;
    info.hotSpotType = entry.hotSpotType;
    info.hintContextOffset = entry.hintContextOffset;
    return true;
}

void CCursorPreset::Register(bool on)
{
    const auto& getCursor = CursorServices().m_Cursor;
    const std::shared_ptr<ICursor> cursor = getCursor ? getCursor() : nullptr;
    if (!cursor)
        return;
    const auto self = on ? std::static_pointer_cast<CCursorPreset>(GetSelf()) : nullptr;
    if (m_IsCustomPreset)
        cursor->SetCustomCursorPreset(self);
    else
        cursor->SetCursorPreset(self);
}

void CCursorPreset::OnCreate(bool loaded)
{
    CHierarchyObject::OnCreate(loaded);
    if (!loaded)
        Register(true);
}

void CCursorPreset::OnLoad()
{
    CHierarchyObject::OnLoad();
    Register(true);
}

void CCursorPreset::Deinitialize(uint32_t reason)
{
    CHierarchyObject::Deinitialize(reason);
    Register(false);
}
} // namespace ox

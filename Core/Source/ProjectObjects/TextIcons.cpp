#include "ProjectObjects/TextIcons.h"

#include "ProjectDeclare.h"
#include "Utilities/Utilities.h"

#include <array>
#include <cstdio>

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CTextIconDefinition, "CTextIconDefinition", kDataClass)
OX_RTTI_IMPLEMENT(CProject_TextIcons, "CProject_TextIcons", kProjectClass)

namespace
{
// The symbol blocks the icons take their code points from, each end excluded.
constexpr std::array<std::pair<uint32_t, uint32_t>, 5> kCodePointRanges = {{
    {0x2600, 0x2700},   // Miscellaneous Symbols
    {0x2700, 0x27C0},   // Dingbats
    {0x1F300, 0x1F600}, // Miscellaneous Symbols and Pictographs
    {0x1F600, 0x1F650}, // Emoticons
    {0x1F680, 0x1F700}, // Transport and Map Symbols
}};
} // namespace

// ---- CTextIconDefinition ------------------------------------------------------------------

bool CTextIconDefinition::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CTextIconDefinition;
    OX_PROJECT_FIELD(type, C, m_Texture, "", "Texture", PFF_FILE)
        << FieldFileFilter{"PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; VELL image (*.vellimage);;All "
                           "image "
                           "formats (*.dds *.jpg *.jpeg *.png)"}
        << FieldDescription{"Name of the image file to be used as a texture."};
    type->AddField(OX_RTTI_FIELD(type, C, m_IgnoreFontColor, "", "Ignore Font Color"));
    type->AddField(OX_RTTI_FIELD(type, C, m_UseFontSize, "", "Use Font Size"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BaseLine, "", "Base Line"));
    return true;
}

CTextIconDefinition::CTextIconDefinition() = default;

CTextIconDefinition::~CTextIconDefinition() = default;

void CTextIconDefinition::Deinitialize(uint32_t reason)
{
    if (CProject_TextIcons* registry = CProject_TextIcons::FindRegistry(*this))
        registry->RemoveIcon(*this);
    CHierarchyObject::Deinitialize(reason);
}

// ---- CProject_TextIcons -------------------------------------------------------------------

bool CProject_TextIcons::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    AddObjectList(type, "", "Icons");
    OX_PROJECT_FIELD(type, CProject_TextIcons, m_RefreshRequest, "", "Refresh", PFF_BUTTON);
    return true;
}

CProject_TextIcons::CProject_TextIcons()
{
    m_IconRecords.reserve(32);
}

CProject_TextIcons::~CProject_TextIcons() = default;

CProject_TextIcons* CProject_TextIcons::FindRegistry(const CHierarchyObject& definition)
{
    for (CHierarchyObject* node = definition.GetParentRaw(); node; node = node->GetParentRaw())
    {
        if (auto* registry = ostra_dynamic_cast<CProject_TextIcons>(node))
            return registry;
    }
    return nullptr;
}

void CProject_TextIcons::RegisterIcon(CTextIconDefinition& definition)
{
    const std::string& name = definition.GetName();
    STextIconRecord* record = nullptr;
    for (STextIconRecord& candidate : m_IconRecords)
    {
        if (candidate.m_Name == name)
        {
            record = &candidate;
            break;
        }
    }
    if (!record)
    {
        record = &m_IconRecords.emplace_back();
    }
    record->m_Name = name;
    record->m_State = STextIconRecord::Waiting;
    record->m_Definition = &definition;
    m_IconsDirty = true;
}

void CProject_TextIcons::RemoveIcon(const CTextIconDefinition& definition)
{
    for (STextIconRecord& record : m_IconRecords)
    {
        if (record.m_Definition != &definition)
            continue;
        record.m_State = STextIconRecord::Failed;
        record.m_Definition = nullptr;
        m_IconsDirty = true;
        return;
    }
}

void CProject_TextIcons::RestartIconAnimation(const CTextIconDefinition& definition)
{
    for (STextIconRecord& record : m_IconRecords)
    {
        // Icons still waiting for the rebuild, or that failed, have no
        // animation to restart.
        if (record.m_Definition == &definition && record.m_State == STextIconRecord::Published)
            record.m_Restart = true;
    }
}

void CProject_TextIcons::Update(float deltaTime)
{
    CHierarchyObject::Update(deltaTime);
    for (STextIconRecord& record : m_IconRecords)
    {
        if (!record.m_Restart)
            continue;
        record.m_AnimationStart = static_cast<int32_t>(Util::GetTimeMilliseconds());
        record.m_Restart = false;
    }
}

std::string CProject_TextIcons::GetFrameKey(const STextIconRecord& record, int32_t frame)
{
    return record.m_Name + "_FRAME_" + std::to_string(frame);
}

std::string CProject_TextIcons::GetFrameMacro(const STextIconRecord& record, int32_t frame)
{
    return "$(" + GetFrameKey(record, frame) + ")";
}

std::string CProject_TextIcons::CodePointToUtf8(uint32_t codePoint)
{
    std::string out;
    if (codePoint < 0x80)
    {
        out += char(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += char(0xF0 | ((codePoint >> 18) & 0x07));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

uint32_t CProject_TextIcons::FindFreeCodePoint(const std::unordered_set<uint32_t>& taken, uint32_t from)
{
    for (const auto& [first, end] : kCodePointRanges)
    {
        for (uint32_t candidate = std::max(first, from); candidate < end; ++candidate)
        {
            if (taken.count(candidate) == 0)
                return candidate;
        }
    }
    return 0;
}
} // namespace ox

#include "ProjectObjects/TextIcons.h"

#include "ImageParser/IVellImageParser.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/ClassField.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <array>
#include <cmath>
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

bool STextIconRecord::IsOf(const CTextIconDefinition& definition) const
{
    return m_Definition.lock().get() == &definition;
}

void CTextIconDefinition::LoadFrames(const std::string& imageName)
{
    const SProjectServices& services = ProjectServices();
    if (!services.m_ImageSize)
        return;
    std::vector<STextIconFrame> frames;
    int32_t width = 0;
    int32_t height = 0;
    if (services.m_ImageSize(imageName, width, height) && width != 0 && height != 0)
    {
        frames.push_back({0, imageName, 0, 0, width, height});
    }
    else if (std::shared_ptr<IVellImageParser> parser =
                 services.m_CreateImageParser ? services.m_CreateImageParser() : nullptr;
             parser && parser->Load(imageName))
    {
        width = parser->GetWidth();
        height = parser->GetHeight();
        // The description gives its rectangles as parts of the sheet and its
        // durations in seconds; the frames keep whole pixels and milliseconds
        // in the 16-bit range of the original records.
        const auto pixels = [](float value, int32_t size)
        { return static_cast<int32_t>(std::clamp(std::lround(value * float(size)), 0L, 65535L)); };
        const std::vector<std::string>& sources = parser->GetSources();
        for (const SVellImageFrame& entry : parser->GetFrames())
        {
            STextIconFrame& frame = frames.emplace_back();
            const bool known = entry.m_Source >= 0 && size_t(entry.m_Source) < sources.size();
            frame.m_TextureName = known ? sources[size_t(entry.m_Source)] : std::string();
            frame.m_Left = pixels(entry.m_Left, width);
            frame.m_Top = pixels(entry.m_Top, height);
            frame.m_Width = pixels(entry.m_Right - entry.m_Left, width);
            frame.m_Height = pixels(entry.m_Bottom - entry.m_Top, height);
            frame.m_Duration = pixels(entry.m_Duration, 1000);
        }
    }
    bool changed = false;
    if (frames.empty())
    {
        changed = !m_Texture.empty() || m_TextureWidth != 0 || m_TextureHeight != 0;
        m_Texture.clear();
        m_TextureWidth = 0;
        m_TextureHeight = 0;
    }
    else
    {
        changed = m_Texture != imageName || m_TextureWidth != width || m_TextureHeight != height;
        m_Texture = imageName;
        m_TextureWidth = width;
        m_TextureHeight = height;
    }
    changed = changed || frames != m_Frames;
    m_Frames = std::move(frames);
    if (changed)
        m_Changed = true;
}

void CTextIconDefinition::OnCreate(bool loaded)
{
    CHierarchyObject::OnCreate(loaded);
    if (loaded)
        return;
    // A new object is created before it is linked to its parent: the link
    // (SetParent) adds a registered definition to the set above it.
    m_Registered = true;
    if (CProject_TextIcons* owner = CProject_TextIcons::FindRegistry(*this))
        owner->AddIcon(*this);
}

void CTextIconDefinition::OnLoad()
{
    CHierarchyObject::OnLoad();
    CProject_TextIcons* owner = CProject_TextIcons::FindRegistry(*this);
    if (!owner)
        return;
    m_Registered = true;
    const std::string texture = m_Texture;
    LoadFrames(texture);
    owner->AddIcon(*this);
}

void CTextIconDefinition::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    if (CProject_TextIcons* owner = m_Registered ? CProject_TextIcons::FindRegistry(*this) : nullptr)
        owner->RemoveIcon(*this);
    CHierarchyObject::SetParent(parent);
    if (CProject_TextIcons* owner = m_Registered ? CProject_TextIcons::FindRegistry(*this) : nullptr)
        owner->AddIcon(*this);
}

void CTextIconDefinition::OnParentMoved(CHierarchyObject& moved, int depth)
{
    if (CProject_TextIcons* owner = CProject_TextIcons::FindRegistry(*this))
        owner->RemoveIcon(*this);
    CHierarchyObject::OnParentMoved(moved, depth);
    if (CProject_TextIcons* owner = CProject_TextIcons::FindRegistry(*this))
        owner->AddIcon(*this);
}

bool CTextIconDefinition::SetName(std::string_view name)
{
    CProject_TextIcons* owner = CProject_TextIcons::FindRegistry(*this);
    if (owner)
        owner->RemoveIcon(*this);
    const bool renamed = CHierarchyObject::SetName(name);
    if (owner)
        owner->AddIcon(*this);
    return renamed;
}

void CTextIconDefinition::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    CProject_TextIcons* owner = CProject_TextIcons::FindRegistry(*this);
    if (!owner)
        return;
    if (field.GetName() == "Texture")
    {
        const std::string requested = m_Texture;
        LoadFrames(requested);
        // An image that gave no frames emptied the text: the editor shows it.
        if (m_Texture != requested)
            NotifyFieldChanged(GetTypeInfoRaw()->FindMemberByName("", "Texture"));
        owner->OnIconChanged(*this);
    }
    else if (field.GetName() == "Base Line")
    {
        owner->OnIconChanged(*this);
    }
}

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

STextIconRecord* CProject_TextIcons::FindRecord(const CTextIconDefinition& definition)
{
    for (STextIconRecord& record : m_IconRecords)
    {
        if (record.IsOf(definition))
            return &record;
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
    record->m_Definition = std::static_pointer_cast<CTextIconDefinition>(definition.GetSelf());
    m_IconsDirty = true;
}

void CProject_TextIcons::AddIcon(CTextIconDefinition& definition)
{
    RegisterIcon(definition);
    if (m_PendingIconCount >= 0 && size_t(m_PendingIconCount) == m_IconRecords.size())
    {
        m_PendingIconCount = -1;
        Validate();
    }
}

void CProject_TextIcons::OnIconChanged(const CTextIconDefinition& definition)
{
    if (!IsHierarchyFlagSet())
        return;
    STextIconRecord* record = FindRecord(definition);
    if (!record)
        return;
    if (record->m_State == STextIconRecord::Published)
        record->m_State = STextIconRecord::Waiting;
    m_IconsDirty = true;
    Validate();
}

void CProject_TextIcons::RemoveIcon(const CTextIconDefinition& definition)
{
    if (STextIconRecord* record = FindRecord(definition))
    {
        record->m_State = STextIconRecord::Failed;
        record->m_Definition.reset();
        m_IconsDirty = true;
    }
}

void CProject_TextIcons::RestartIconAnimation(const CTextIconDefinition& definition)
{
    for (STextIconRecord& record : m_IconRecords)
    {
        // Icons still waiting for the rebuild, or that failed, have no
        // animation to restart.
        if (record.IsOf(definition) && record.m_State == STextIconRecord::Published)
            record.m_Restart = true;
    }
}

void CProject_TextIcons::OnCreate(bool loaded)
{
    CHierarchyObject::OnCreate(loaded);
    if (!loaded)
        Validate();
}

void CProject_TextIcons::OnLoad()
{
    CHierarchyObject::OnLoad();
    Validate();
    // The icons of the list register while the project loads; the set is
    // rebuilt once more when the last of them has come.
    int32_t expected = 0;
    const auto isIcon = [](const CHierarchyObject& child)
    { return child.IsType(CTextIconDefinition::GetStaticTypeInfoRaw()); };
    if (const CHierarchyObject* group = FindGroupByName(*this, "Icons"))
        expected += int32_t(std::count_if(group->GetChildren().begin(), group->GetChildren().end(),
                                          [&](const CHierarchyObject* child) { return isIcon(*child); }));
    for (const CHierarchyObject* child : GetChildren())
    {
        if (child->GetName().starts_with("Icons_") && isIcon(*child))
            ++expected;
    }
    if (expected > 0)
        m_PendingIconCount = expected;
}

void CProject_TextIcons::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field.GetName() == "Refresh")
        RefreshChangedIcons();
}

void CProject_TextIcons::Update(float deltaTime)
{
    CHierarchyObject::Update(deltaTime);
    UpdateAnimations();
}

void CProject_TextIcons::RemoveRecordKeys(const STextIconRecord& record, int32_t frameCount)
{
    const auto& remove = ProjectServices().m_RemoveDictionaryText;
    if (!remove)
        return;
    for (int32_t frame = 0; frame < frameCount; ++frame)
        remove(GetFrameKey(record, frame));
    remove(record.m_Name);
}

bool CProject_TextIcons::PublishRecord(STextIconRecord& record, std::unordered_set<uint32_t>& inUse,
                                       uint32_t& cursor)
{
    const std::shared_ptr<CTextIconDefinition> definition = record.m_Definition.lock();
    const size_t frames = definition ? definition->GetFrames().size() : 0;
    record.m_CodePoints.assign(frames, 0);
    for (uint32_t& codePoint : record.m_CodePoints)
    {
        codePoint = FindFreeCodePoint(inUse, cursor);
        if (codePoint == 0)
        {
            OX_LOG_ERROR("Validate", 0, "TextIcon: Failed to add %s icon, code point range exhausted.",
                         record.m_Name.c_str());
            record.m_State = STextIconRecord::Failed;
            record.m_CodePoints.clear();
            return false;
        }
        // The code points the icon took stay taken for this rebuild, even
        // when a later frame fails it.
        inUse.insert(codePoint);
        cursor = codePoint + 1;
    }
    return true;
}

void CProject_TextIcons::Validate()
{
    const SProjectServices& services = ProjectServices();
    if (!m_IconsDirty || !services.m_HasDictionary || !services.m_HasDictionary())
        return;
    m_IconsDirty = false;
    const auto setText = [&services](const std::string& key, const std::string& text)
    {
        if (services.m_SetDictionaryText)
            services.m_SetDictionaryText(key, text);
    };
    const bool tools = IsHierarchyFlagSet();

    // A published icon whose definition went without notice fails; one whose
    // frame count changed since it was published (a "Texture" changed while
    // playing) takes new code points, so no glyph reads past its list.
    std::vector<bool> republished(m_IconRecords.size(), false);
    for (size_t i = 0; i < m_IconRecords.size(); ++i)
    {
        STextIconRecord& record = m_IconRecords[i];
        const std::shared_ptr<CTextIconDefinition> definition = record.m_Definition.lock();
        if (record.m_State != STextIconRecord::Failed && !definition)
            record.m_State = STextIconRecord::Failed;
        else if (record.m_State == STextIconRecord::Published &&
                 definition->GetFrames().size() != record.m_CodePoints.size())
        {
            record.m_State = STextIconRecord::Waiting;
            republished[i] = true;
        }
    }
    // Published first, then waiting, then failed; the flags move along.
    std::vector<size_t> order(m_IconRecords.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b)
                     { return m_IconRecords[a].m_State < m_IconRecords[b].m_State; });
    {
        std::vector<STextIconRecord> sorted;
        std::vector<bool> flags;
        sorted.reserve(std::max<size_t>(m_IconRecords.size(), 32));
        for (size_t index : order)
        {
            sorted.push_back(std::move(m_IconRecords[index]));
            flags.push_back(republished[index]);
        }
        m_IconRecords.swap(sorted);
        republished.swap(flags);
    }

    std::unordered_set<uint32_t> inUse;
    uint32_t cursor = 0;
    const bool anyWaiting =
        std::any_of(m_IconRecords.begin(), m_IconRecords.end(),
                    [](const STextIconRecord& record) { return record.m_State == STextIconRecord::Waiting; });
    if (anyWaiting)
    {
        for (const STextIconRecord& record : m_IconRecords)
        {
            if (record.m_State == STextIconRecord::Published)
                inUse.insert(record.m_CodePoints.begin(), record.m_CodePoints.end());
        }
        for (size_t i = 0; i < m_IconRecords.size(); ++i)
        {
            STextIconRecord& record = m_IconRecords[i];
            if (record.m_State != STextIconRecord::Waiting)
                continue;
            const bool published = PublishRecord(record, inUse, cursor);
            // The keys of the frames it had go; those of its new frames follow.
            if (record.m_FrameCount > 0 && (tools || republished[i]))
                RemoveRecordKeys(record, record.m_FrameCount);
            if (!published)
                continue;
            const std::shared_ptr<CTextIconDefinition> definition = record.m_Definition.lock();
            const std::vector<STextIconFrame>& frames = definition->GetFrames();
            record.m_State = STextIconRecord::Published;
            record.m_CurrentFrame = 0;
            record.m_AnimationStart = 0;
            record.m_Restart = false;
            record.m_FrameCount = int32_t(frames.size());
            record.m_TotalDuration = 0;
            for (int32_t frame = 0; frame < record.m_FrameCount; ++frame)
            {
                setText(GetFrameKey(record, frame), CodePointToUtf8(record.m_CodePoints[size_t(frame)]));
                record.m_TotalDuration += frames[size_t(frame)].m_Duration;
            }
            if (record.m_FrameCount >= 1)
                setText(record.m_Name, GetFrameMacro(record, 0));
        }
    }

    // Failed and removed records go with their keys.
    const auto failed = std::stable_partition(m_IconRecords.begin(), m_IconRecords.end(),
                                              [](const STextIconRecord& record)
                                              { return record.m_State != STextIconRecord::Failed; });
    for (auto it = failed; it != m_IconRecords.end(); ++it)
        RemoveRecordKeys(*it, it->m_FrameCount);
    m_IconRecords.erase(failed, m_IconRecords.end());

    if (tools)
    {
        if (services.m_SetTextIconGlyphs)
            services.m_SetTextIconGlyphs({});
        for (const STextIconRecord& record : m_IconRecords)
        {
            RemoveRecordKeys(record, record.m_FrameCount);
            for (int32_t frame = 0; frame < record.m_FrameCount && size_t(frame) < record.m_CodePoints.size();
                 ++frame)
                setText(GetFrameKey(record, frame), CodePointToUtf8(record.m_CodePoints[size_t(frame)]));
            if (record.m_FrameCount >= 1)
                setText(record.m_Name, GetFrameMacro(record, record.m_CurrentFrame));
        }
    }
    PublishGlyphs();
}

void CProject_TextIcons::PublishGlyphs()
{
    std::vector<STextIconGlyph> glyphs;
    for (const STextIconRecord& record : m_IconRecords)
    {
        const std::shared_ptr<CTextIconDefinition> definition = record.m_Definition.lock();
        if (!definition)
            continue;
        definition->ClearChanged();
        const std::vector<STextIconFrame>& frames = definition->GetFrames();
        const uint8_t flags =
            uint8_t((definition->IsIgnoreFontColor() ? 0x1 : 0) | (definition->IsUseFontSize() ? 0x2 : 0));
        // Both lists match after the rebuild; never read past either.
        const size_t count = std::min(frames.size(), record.m_CodePoints.size());
        for (size_t i = 0; i < count; ++i)
        {
            const STextIconFrame& frame = frames[i];
            STextIconGlyph& glyph = glyphs.emplace_back();
            glyph.m_CodePoint = record.m_CodePoints[i];
            glyph.m_TextureName = frame.m_TextureName;
            glyph.m_BaseLine = definition->GetBaseLine();
            glyph.m_Width = frame.m_Width;
            glyph.m_Height = frame.m_Height;
            glyph.m_Left = frame.m_Left;
            glyph.m_Top = frame.m_Top;
            glyph.m_Right = definition->GetTextureWidth() - (frame.m_Width + frame.m_Left);
            glyph.m_Bottom = definition->GetTextureHeight() - (frame.m_Height + frame.m_Top);
            glyph.m_Flags = flags;
        }
    }
    if (ProjectServices().m_SetTextIconGlyphs)
        ProjectServices().m_SetTextIconGlyphs(glyphs);
}

void CProject_TextIcons::UpdateAnimations()
{
    const SProjectServices& services = ProjectServices();
    if (!services.m_HasDictionary || !services.m_HasDictionary())
        return;
    const uint32_t now = Util::GetTimeMilliseconds();
    for (STextIconRecord& record : m_IconRecords)
    {
        const std::shared_ptr<CTextIconDefinition> definition = record.m_Definition.lock();
        if (record.m_State != STextIconRecord::Published || !definition || record.m_TotalDuration <= 0 ||
            record.m_FrameCount <= 1)
            continue;
        if (record.m_Restart)
        {
            record.m_AnimationStart = now;
            record.m_Restart = false;
        }
        uint32_t t = (now - record.m_AnimationStart) % uint32_t(record.m_TotalDuration);
        // The frames published; a definition changed since has fewer or more
        // until the next rebuild.
        const std::vector<STextIconFrame>& frames = definition->GetFrames();
        const int32_t count = std::min<int32_t>(record.m_FrameCount, int32_t(frames.size()));
        int32_t frame = 0;
        while (frame + 1 < count && t >= uint32_t(frames[size_t(frame)].m_Duration))
            t -= uint32_t(frames[size_t(frame++)].m_Duration);
        if (frame != record.m_CurrentFrame)
        {
            record.m_CurrentFrame = frame;
            if (services.m_SetDictionaryText)
                services.m_SetDictionaryText(record.m_Name, GetFrameMacro(record, frame));
        }
    }
}

void CProject_TextIcons::RefreshChangedIcons()
{
    // Taken first: OnIconChanged rebuilds, which reorders the records.
    std::vector<std::shared_ptr<CTextIconDefinition>> published;
    for (const STextIconRecord& record : m_IconRecords)
    {
        if (record.m_State != STextIconRecord::Published)
            continue;
        if (std::shared_ptr<CTextIconDefinition> definition = record.m_Definition.lock())
            published.push_back(std::move(definition));
    }
    std::vector<std::shared_ptr<CTextIconDefinition>> changed;
    for (const std::shared_ptr<CTextIconDefinition>& definition : published)
    {
        if (definition->IsChanged())
            changed.push_back(definition);
        const std::string texture = definition->GetTexture();
        definition->LoadFrames(texture);
        if (CProject_TextIcons* owner = FindRegistry(*definition))
            owner->OnIconChanged(*definition);
    }
    for (const std::shared_ptr<CTextIconDefinition>& definition : changed)
    {
        if (!FindRecord(*definition))
            AddIcon(*definition);
    }
    m_IconsDirty = true;
    Validate();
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

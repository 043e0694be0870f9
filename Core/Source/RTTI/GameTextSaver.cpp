#include "RTTI/GameTextSaver.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TriggerDef.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ox
{
namespace
{
constexpr uint32_t kNoScope = std::numeric_limits<uint32_t>::max();

std::string GuidText(const GUID& guid)
{
    VELL_GUID full;
    full.m_guid = guid;
    return GuidToString(full);
}

bool IsPlainVoid(const TypeReference& reference)
{
    if (reference.m_Qualifier != 0)
        return false;
    std::shared_ptr<CTypeInfo> type = reference.m_Type.lock();
    return type && type->GetBasicType() == BT_VOID;
}
} // namespace

// One dictionary entry: the member (null while unused), its saved name and,
// for fields, functions and trigger definitions, the unique id of the
// declaring class's entry in the type table.
struct CGameTextSaver::SEntry
{
    const void* m_pMember = nullptr;
    std::string m_Name;
    uint32_t m_ScopeId = kNoScope;
};

CGameTextSaver::CGameTextSaver() = default;

CGameTextSaver::~CGameTextSaver() = default;

bool CGameTextSaver::InitTextSaver(IXMLNode& root)
{
    if (m_Metadata)
    {
        OX_LOG_ERROR("ox::CGameTextSaver::InitTextSaver", 0, "A text save is already open");
        return false;
    }
    Reset();
    m_Types.resize(size_t(CTypeInfo::GetTypeIdCount()) + 1);
    m_Functions.resize(size_t(CClassTypeInfo::GetFunctionIdCount()) + 1);
    m_Fields.resize(size_t(CClassTypeInfo::GetFieldIdCount()) + 1);
    m_Triggers.resize(size_t(CClassTypeInfo::GetTriggerIdCount()) + 1);
    root.SetAttribute("MAJOR_VERSION", "1");
    root.SetAttribute("MINOR_VERSION", "0");
    m_Metadata = root.AddChild();
    if (!m_Metadata)
    {
        Reset();
        return false;
    }
    m_Metadata->SetName("METADATA");
    return true;
}

CGameTextSaver::SEntry* CGameTextSaver::EnterMember(std::vector<SEntry>& table, uint32_t id,
                                                    const void* member, const std::string& name,
                                                    const CClassTypeInfo* scope)
{
    // Ids are handed out by the running process, so a member created after
    // InitTextSaver may lie past the table.
    if (id >= table.size())
        table.resize(size_t(id) + 1);
    SEntry& entry = table[id];
    if (entry.m_pMember)
        return &entry;
    entry.m_pMember = member;
    entry.m_Name = name;
    if (scope)
    {
        EnterType(*scope);
        entry.m_ScopeId = scope->GetUniqueID();
    }
    return &entry;
}

CGameTextSaver::SEntry* CGameTextSaver::EnterType(const CTypeInfo& type)
{
    return EnterMember(m_Types, type.GetUniqueID(), &type, type.GetName(), nullptr);
}

void CGameTextSaver::SaveTypeInfo(IXMLNode& node, const CClassTypeInfo& type)
{
    if (m_Metadata)
        EnterType(type);
    node.SetAttribute("CLASSNAME", type.GetName());
}

void CGameTextSaver::SaveFieldDef(IXMLNode& node, const CClassField& field)
{
    if (m_Metadata && field.GetUniqueID() != 0xFFFF)
        EnterMember(m_Fields, field.GetUniqueID(), &field, field.GetFullName(), field.GetScopeClassUnsafe());
    node.SetAttribute("NAME", field.GetFullName());
}

void CGameTextSaver::SaveFunctionDef(IXMLNode& node, const CFunctionDef& function)
{
    const CClassTypeInfo* scope = function.GetScopeClassUnsafe();
    if (m_Metadata && function.GetUniqueID() != 0xFFFF)
        EnterMember(m_Functions, function.GetUniqueID(), &function, function.GetDecoratedName(), scope);
    node.SetAttribute("ID", function.GetDecoratedName());
    if (scope)
        node.SetAttribute("Scope", scope->GetName());
}

void CGameTextSaver::SaveTriggerDef(IXMLNode& node, const CTriggerDef& trigger)
{
    if (m_Metadata && trigger.GetUniqueID() != 0xFFFF)
        EnterMember(m_Triggers, trigger.GetUniqueID(), &trigger, trigger.GetName(),
                    trigger.GetScopeClassUnsafe());
    node.SetAttribute("name", trigger.GetName());
}

void CGameTextSaver::SaveGUID(IXMLNode& node, const VELL_GUID& guid)
{
    node.SetAttribute("GUID", GuidToString(guid));
}

namespace
{
// Entries of a table in name order (byte-wise, shorter first).
template <class Entry, class Filter>
std::vector<const Entry*> SortedEntries(const std::vector<Entry>& table, Filter filter)
{
    std::vector<const Entry*> entries;
    for (const Entry& entry : table)
    {
        if (entry.m_pMember && filter(entry))
            entries.push_back(&entry);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry* a, const Entry* b) { return a->m_Name < b->m_Name; });
    return entries;
}

void WriteFunction(IXMLNode& parent, const std::string& name, const CFunctionDef& function)
{
    std::shared_ptr<IXMLNode> node = parent.AddChild();
    node->SetName("FUNCTION");
    node->SetAttribute("NAME", name);
    node->SetAttribute("GUID", GuidText(function.GetGUID()));
    if (!IsPlainVoid(function.GetRetType()))
    {
        std::shared_ptr<IXMLNode> ret = node->AddChild();
        ret->SetName("RETURN");
        ret->SetAttribute("TYPE", function.GetRetType().ToString());
    }
    for (uint32_t i = 0; i < function.GetArgsCount(); ++i)
    {
        const TypeReference* argument = function.GetArgType(i);
        std::shared_ptr<IXMLNode> arg = node->AddChild();
        arg->SetName("ARG");
        arg->SetAttribute("TYPE", argument ? argument->ToString() : std::string());
    }
}
} // namespace

void CGameTextSaver::WriteMembers(IXMLNode& typeNode, const SEntry& typeEntry)
{
    const uint32_t id = static_cast<const CTypeInfo*>(typeEntry.m_pMember)->GetUniqueID();
    auto ofType = [id](const SEntry& entry) { return entry.m_ScopeId == id; };
    for (const SEntry* entry : SortedEntries(m_Fields, ofType))
    {
        const auto* field = static_cast<const CClassField*>(entry->m_pMember);
        std::shared_ptr<IXMLNode> node = typeNode.AddChild();
        node->SetName("FIELD");
        node->SetAttribute("NAME", entry->m_Name);
        if (std::shared_ptr<CTypeInfo> type = field->GetTypeInfo())
            node->SetAttribute("TYPE", type->GetName());
        node->SetAttribute("GUID", GuidText(field->GetGUID()));
    }
    for (const SEntry* entry : SortedEntries(m_Triggers, ofType))
    {
        const auto* trigger = static_cast<const CTriggerDef*>(entry->m_pMember);
        std::shared_ptr<IXMLNode> node = typeNode.AddChild();
        node->SetName("TRIGGER");
        node->SetAttribute("NAME", entry->m_Name);
        node->SetAttribute("GUID", GuidText(trigger->GetGUID()));
    }
    for (const SEntry* entry : SortedEntries(m_Functions, ofType))
        WriteFunction(typeNode, entry->m_Name, *static_cast<const CFunctionDef*>(entry->m_pMember));
}

bool CGameTextSaver::CloseTextSave()
{
    if (!m_Metadata)
    {
        OX_LOG_ERROR("ox::CGameTextSaver::CloseTextSave", 0, "No text save is open");
        return false;
    }
    std::shared_ptr<IXMLNode> dictionary = m_Metadata->AddChild();
    dictionary->SetName("RTTI_DICTIONARY");

    // Every type a described member names is described too.
    for (const SEntry& entry : m_Fields)
    {
        if (!entry.m_pMember)
            continue;
        if (std::shared_ptr<CTypeInfo> type = static_cast<const CClassField*>(entry.m_pMember)->GetTypeInfo())
            EnterType(*type);
    }
    for (const SEntry& entry : m_Functions)
    {
        if (!entry.m_pMember)
            continue;
        const auto* function = static_cast<const CFunctionDef*>(entry.m_pMember);
        if (std::shared_ptr<CTypeInfo> type = function->GetRetType().m_Type.lock())
            EnterType(*type);
        for (uint32_t i = 0; i < function->GetArgsCount(); ++i)
        {
            const TypeReference* argument = function->GetArgType(i);
            if (std::shared_ptr<CTypeInfo> type = argument ? argument->m_Type.lock() : nullptr)
                EnterType(*type);
        }
    }

    for (const SEntry* entry : SortedEntries(m_Types, [](const SEntry&) { return true; }))
    {
        const auto* type = static_cast<const CTypeInfo*>(entry->m_pMember);
        std::shared_ptr<IXMLNode> node = dictionary->AddChild();
        node->SetName("TYPE");
        node->SetAttribute("NAME", entry->m_Name);
        node->SetAttribute("GUID", GuidText(type->GetTypeGUID()));
        WriteMembers(*node, *entry);
    }
    for (const SEntry* entry :
         SortedEntries(m_Functions, [](const SEntry& e) { return e.m_ScopeId == kNoScope; }))
        WriteFunction(*dictionary, entry->m_Name, *static_cast<const CFunctionDef*>(entry->m_pMember));

    Reset();
    return true;
}

void CGameTextSaver::Reset()
{
    m_Metadata.reset();
    m_Types.clear();
    m_Functions.clear();
    m_Fields.clear();
    m_Triggers.clear();
}

void EscapeText(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
}

void UnescapeText(std::string_view text, std::string& out)
{
    struct SEntity
    {
        std::string_view m_Text;
        char m_Char;
    };
    static constexpr SEntity kEntities[] = {
        {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
    };
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '&')
        {
            // Only a whole entity, ';' included, is replaced: a text ending in
            // "&lt" and a "&ltx" keep every byte.
            const std::string_view rest = text.substr(i);
            const SEntity* match = nullptr;
            for (const SEntity& entity : kEntities)
            {
                if (rest.substr(0, entity.m_Text.size()) == entity.m_Text)
                {
                    match = &entity;
                    break;
                }
            }
            if (match)
            {
                out += match->m_Char;
                i += match->m_Text.size();
                continue;
            }
        }
        out += text[i];
        ++i;
    }
}

std::string_view GetMultiValuedText(const IXMLNode& element, const SLoadContext& context)
{
    std::string_view fallback;
    std::vector<std::string_view> groups;
    std::vector<std::string_view> texts;
    const uint32_t count = element.GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const IXMLNode* child = element.GetChildAt(i);
        if (!child || !child->IsName("VALUE"))
            continue;
        const std::string_view group = child->GetAttribute("GROUP");
        if (group.empty())
        {
            fallback = child->GetText();
            continue;
        }
        groups.push_back(group);
        texts.push_back(child->GetText());
    }
    if (groups.empty() || !context.m_GroupChooser)
        return fallback;
    const int chosen = context.m_GroupChooser(groups);
    // A chooser's answer outside the list it was given falls back as -1 does.
    if (chosen < 0 || size_t(chosen) >= texts.size())
        return fallback;
    return texts[size_t(chosen)];
}
} // namespace ox

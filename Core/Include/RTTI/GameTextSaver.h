#pragma once

// The XML twin of CGameSaver and the text services of the XML object form.
//
// CGameTextSaver stamps a document with its format version and gathers a
// dictionary of every class, field, function and trigger definition that the
// saved objects name through it; CloseTextSave writes that dictionary into the
// document's "METADATA" element as "RTTI_DICTIONARY". The dictionary is
// written for tools and is never read back.
//
// The engine's XML writer stores texts raw and its parser hands them out raw,
// so field values travel through EscapeText on save and UnescapeText on load:
// exactly one layer of entities.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IXMLNode;
class CTypeInfo;
class CClassTypeInfo;
class CClassField;
class CFunctionDef;
class CTriggerDef;
struct VELL_GUID;
struct SLoadContext;

class CGameTextSaver
{
public:
    CGameTextSaver();
    ~CGameTextSaver();
    CGameTextSaver(const CGameTextSaver&) = delete;
    CGameTextSaver& operator=(const CGameTextSaver&) = delete;

    // Writes "MAJOR_VERSION" "1" and "MINOR_VERSION" "0" on the root and
    // creates its "METADATA" child. False while a save is open.
    bool InitTextSaver(IXMLNode& root);
    bool IsInitialized() const { return m_Metadata != nullptr; }

    // Each enters the member (once) in the dictionary, with its declaring
    // class, and writes its attribute on the node every time. Members must
    // stay registered until CloseTextSave.
    // "CLASSNAME": the class name.
    void SaveTypeInfo(IXMLNode& node, const CClassTypeInfo& type);
    // "NAME": the field's combined name.
    void SaveFieldDef(IXMLNode& node, const CClassField& field);
    // "ID": the decorated name; "Scope": the declaring class, when any.
    void SaveFunctionDef(IXMLNode& node, const CFunctionDef& function);
    // "name": the trigger name.
    void SaveTriggerDef(IXMLNode& node, const CTriggerDef& trigger);
    // "GUID": the GUID's text form (the counter word is not written).
    void SaveGUID(IXMLNode& node, const VELL_GUID& guid);

    // Writes "RTTI_DICTIONARY" into the metadata element and ends the save;
    // the saver can then start another. False when no save is open.
    bool CloseTextSave();

private:
    struct SEntry;
    SEntry* EnterType(const CTypeInfo& type);
    SEntry* EnterMember(std::vector<SEntry>& table, uint32_t id, const void* member, const std::string& name,
                        const CClassTypeInfo* scope);
    void WriteMembers(IXMLNode& typeNode, const SEntry& typeEntry);
    void Reset();

    std::shared_ptr<IXMLNode> m_Metadata;
    std::vector<SEntry> m_Types;
    std::vector<SEntry> m_Functions;
    std::vector<SEntry> m_Fields;
    std::vector<SEntry> m_Triggers;
};

// Replaces '"', '&', '\'', '<' and '>' by their five XML entities.
void EscapeText(std::string_view text, std::string& out);
// Replaces the five entities "&quot;", "&apos;", "&amp;", "&lt;" and "&gt;",
// each only when written whole with its ';'; every other byte, an ampersand
// that starts anything else included, is copied as it is.
void UnescapeText(std::string_view text, std::string& out);

// The value text of a multi-valued property element: of its "VALUE" children,
// the one whose "GROUP" the context's group chooser picks (given the
// non-empty groups in document order), else the last one without a group,
// else the empty text. The answer points into the element's document and
// stays valid while the element is unchanged.
std::string_view GetMultiValuedText(const IXMLNode& element, const SLoadContext& context);
} // namespace ox

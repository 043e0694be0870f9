// The XML form of a reflected object's state, written into and read from the
// element its hierarchy gives (the object's "SCHEMA"): one "PROPERTY" child
// per saved field, a "TRIGGERS" child holding the connected triggers, and a
// "CUSTOMDATA" child with the class's own bytes in hexadecimal.

#include "FunctionInfo/Trigger.h"
#include "FunctionInfo/TriggerXmlIO.h"
#include "IO/IStream.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/GameTextSaver.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TriggerDef.h"
#include "Utilities/BinaryEncoding.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/IXMLNode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
namespace
{

// The bytes of a hex text after its "x"; false for an odd count of digits or
// anything that is not a digit.
bool FromHexText(std::string_view digits, std::vector<uint8_t>& out)
{
    if (digits.size() % 2 != 0)
        return false;
    out.resize(digits.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const int high = Util::HexDigitValue(digits[2 * i]);
        const int low = Util::HexDigitValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

bool AssignText(CRttiClass& object, CClassField& field, const std::string& text, const SLoadContext& context)
{
    if (context.m_GuidReplacer)
        return field.FromStringMapped(&object, text, context.m_CounterWord, *context.m_GuidReplacer);
    return field.FromString(&object, text, context.m_CounterWord);
}

// One "PROPERTY" element into the object.
void LoadProperty(CRttiClass& object, const IXMLNode& element, const SLoadContext& context)
{
    const std::string_view fullName = element.GetAttribute("NAME");
    const size_t dot = fullName.rfind('.');
    const std::string_view group =
        dot == std::string_view::npos ? std::string_view() : fullName.substr(0, dot);
    const std::string_view name = dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
    if (name.empty())
    {
        OX_LOG_ERROR("ox::CRttiClass::LoadField", 0, "Read of property without name, object %s",
                     object.GetName().c_str());
        return;
    }
    const std::string_view raw = std::string_view(element.GetAttribute("MULTIVALUED")).starts_with('1')
                                     ? GetMultiValuedText(element, context)
                                     : std::string_view(element.GetText());
    std::string value;
    UnescapeText(raw, value);

    CClassTypeInfo* type = object.GetTypeInfoRaw();
    if (std::shared_ptr<CClassField> field = type ? type->FindMemberByName(group, name) : nullptr)
    {
        if ((field->GetFlags() & CFF_NO_XML_ASSIGN) == 0)
            AssignText(object, *field, value, context);
        return;
    }
    bool replaceWhole = false;
    std::shared_ptr<CClassField> substitute = object.GetNullObject(name, group, replaceWhole);
    if (!substitute || !type || !type->HasField(*substitute))
    {
        object.LoadMissingField(name, group, value);
        return;
    }
    if (substitute->GetFlags() & CFF_NO_XML_ASSIGN)
        return;
    if (!substitute->IsVector() || replaceWhole)
        AssignText(object, *substitute, value, context);
    else
        substitute->PushBackString(&object, value, context.m_CounterWord);
}

void LoadCustomDataText(CRttiClass& object, const IXMLNode& element, const SLoadContext& context)
{
    const std::string_view text = element.GetText();
    if (text.empty() || (text[0] != 'x' && text[0] != 'X'))
        return;
    std::vector<uint8_t> bytes;
    if (!FromHexText(text.substr(1), bytes) || bytes.size() > UINT32_MAX)
    {
        OX_LOG_ERROR("ox::CRttiClass::Load", 0, "Custom data of object %s is not a hexadecimal text",
                     object.GetName().c_str());
        return;
    }
    auto stream =
        Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, false, nullptr);
    auto reader = stream ? Util::CreateStreamReader(stream, false) : nullptr;
    if (reader)
        object.LoadCustomData(*reader, context);
}
} // namespace

bool CRttiClass::Save(IXMLNode& node, CGameTextSaver* saver)
{
    std::string text;
    std::string escaped;
    for (CClassField* field : CollectFieldsToSave(false))
    {
        if (!field->ToString(this, text))
            continue;
        std::shared_ptr<IXMLNode> property = node.AddChild();
        property->SetName("PROPERTY");
        if (saver)
            saver->SaveFieldDef(*property, *field);
        else
            property->SetAttribute("NAME", field->GetFullName());
        EscapeText(text, escaped);
        property->SetText(escaped);
    }

    // The list holds the newest trigger first; the file holds them in the
    // order they were made, so that loading rebuilds the same list.
    std::vector<std::shared_ptr<CTrigger>> triggers;
    for (std::shared_ptr<CTrigger> trigger = m_Triggers.GetFirst(); trigger; trigger = trigger->GetNext())
    {
        if (trigger->GetConnectionCount() > 0 && trigger->GetDef())
            triggers.push_back(trigger);
    }
    if (!triggers.empty())
    {
        std::shared_ptr<IXMLNode> list = node.AddChild();
        list->SetName("TRIGGERS");
        for (auto it = triggers.rbegin(); it != triggers.rend(); ++it)
            SaveTriggerToXML(**it, *list->AddChild(), saver);
    }

    if (HasCustomData(false))
    {
        auto stream = Util::CreateMemoryStream();
        auto writer = Util::CreateStreamWriter(stream, false);
        if (writer && SaveCustomData(*writer) && stream->GetSize() > 0)
        {
            std::shared_ptr<IXMLNode> custom = node.AddChild();
            custom->SetName("CUSTOMDATA");
            // "x" and two lower-case hexadecimal digits per byte.
            std::string hex;
            Util::ToHexPrefixed(hex, stream->GetData(), stream->GetSize(), false);
            custom->SetText(hex);
        }
    }
    return true;
}

bool CRttiClass::Load(IXMLNode& node, const SLoadContext& context)
{
    const uint32_t count = node.GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const IXMLNode* child = node.GetChildAt(i);
        if (!child)
            continue;
        if (child->IsName("PROPERTY"))
            LoadProperty(*this, *child, context);
        else if (child->IsName("TRIGGERS"))
            LoadTriggersFromXML(*this, *child, context);
        else if (child->IsName("CUSTOMDATA"))
            LoadCustomDataText(*this, *child, context);
    }
    m_StateFlags |= OSF_LOADED_FROM_XML;
    return true;
}
} // namespace ox

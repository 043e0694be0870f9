#include "XMLParser/XMLNodeEx.h"

#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Utilities/Log.h"
#include "XMLParser/XMLSaxElement.h"
#include "XMLParser/XMLSaxParser.h"

#include <cstring>
#include <limits>

namespace ox
{
namespace
{
// Indentation is one tab per level from depth 1 to 10, none elsewhere.
constexpr uint32_t kMaxIndent = 10;

// A zero-terminated copy the caller owns, or null for an empty text.
const char* CopyText(std::string_view text)
{
    if (text.empty())
        return nullptr;
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void FreeText(const char* text)
{
    delete[] text;
}

bool NodeNameEquals(const char* name, std::string_view key)
{
    return name && std::strlen(name) == key.size() && std::memcmp(name, key.data(), key.size()) == 0;
}

void ReleaseAttribute(SXMLAttribute& attribute)
{
    if (attribute.Owned & SXMLAttribute::OwnsName)
        FreeText(attribute.Name);
    if (attribute.Owned & SXMLAttribute::OwnsValue)
        FreeText(attribute.Value);
    attribute = SXMLAttribute{};
}
} // namespace

std::shared_ptr<CXMLNodeEx> CXMLNodeEx::Create()
{
    return std::make_shared<CXMLNodeEx>();
}

CXMLNodeEx::CXMLNodeEx() = default;

CXMLNodeEx::~CXMLNodeEx()
{
    ClearContent();
    // Children are released without recursion, so that destroying a deep tree
    // needs no stack frame per level. A child someone else still holds keeps
    // its own children.
    std::vector<std::shared_ptr<CXMLNodeEx>> pending = std::move(m_Children);
    while (!pending.empty())
    {
        std::shared_ptr<CXMLNodeEx> node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1)
        {
            for (std::shared_ptr<CXMLNodeEx>& child : node->m_Children)
                pending.push_back(std::move(child));
            node->m_Children.clear();
        }
    }
}

bool CXMLNodeEx::SaveToStream(const std::shared_ptr<IStreamWriter>& writer) const
{
    if (!writer)
    {
        OX_LOG_ERROR("ox::CXMLNodeEx::SaveToStream", 1, "Empty write stream pointer!");
        return false;
    }
    std::string text;
    WriteNode(text, 0);
    if (text.empty())
        return true;
    if (text.size() > std::numeric_limits<uint32_t>::max() ||
        writer->Write(text.data(), static_cast<uint32_t>(text.size())) != text.size())
    {
        OX_LOG_ERROR("ox::CXMLNodeEx::SaveToStream", 1, "Failed to write %zu bytes of XML", text.size());
        return false;
    }
    return true;
}

void CXMLNodeEx::WriteNode(std::string& out, uint32_t depth) const
{
    if (!m_pName || !*m_pName)
        return;
    const size_t indent = depth <= kMaxIndent ? depth : 0;
    out.append(indent, '\t');
    out += '<';
    out += m_pName;
    for (const SXMLAttribute& attribute : m_Attributes)
    {
        out += ' ';
        out += attribute.Name;
        out += "=\"";
        if (attribute.Value)
            out += attribute.Value;
        out += '"';
    }
    if (!m_pText && m_Children.empty())
    {
        out += "/>\n";
        return;
    }
    out += '>';
    if (m_pText)
        out += m_pText;
    if (!m_Children.empty())
    {
        out += '\n';
        for (const std::shared_ptr<CXMLNodeEx>& child : m_Children)
            child->WriteNode(out, depth + 1);
        out.append(indent, '\t');
    }
    // A name may carry attribute text after a space; the end tag takes only
    // the part before it.
    out += "</";
    out.append(m_pName, std::strcspn(m_pName, " "));
    out += ">\n";
}

bool CXMLNodeEx::LoadXMLFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    Clear();
    auto parser = std::make_shared<CXMLSaxParser>();
    m_Document = parser;
    if (!parser->Open(reader, size))
        return false;

    // The open elements, innermost last; new elements go to the innermost one,
    // or to this node once every element is closed.
    std::vector<CXMLNodeEx*> open;
    CXMLNodeEx* current = this;
    bool first = true;
    SXMLSaxElement element;
    while (parser->NextElement(element))
    {
        switch (element.Type)
        {
        case EXMLSaxElementType::ElementStart:
            if (first)
            {
                first = false;
                m_pName = element.Name;
                m_Attributes.Assign(element.Attributes);
            }
            else
            {
                if (open.size() >= MaxLoadDepth)
                {
                    OX_LOG_ERROR("ox::CXMLNodeEx::LoadXMLFile", 1,
                                 "XML file '%s' nests elements deeper than %u levels at the '%s' element",
                                 parser->GetStreamName().c_str(), MaxLoadDepth, element.Name);
                    return false;
                }
                auto child = Create();
                child->m_Document = parser;
                child->m_pName = element.Name;
                child->m_Attributes.Assign(element.Attributes);
                current->m_Children.push_back(child);
                current = child.get();
            }
            open.push_back(current);
            break;
        case EXMLSaxElementType::ElementEnd:
        case EXMLSaxElementType::Text:
            if (open.empty())
            {
                OX_LOG_ERROR("ox::CXMLNodeEx::LoadXMLFile", 1,
                             "XML file '%s' has an end tag '%s' without an open element",
                             parser->GetStreamName().c_str(), element.Name ? element.Name : "");
                return false;
            }
            if (element.Type == EXMLSaxElementType::Text)
            {
                current->ReleaseText();
                current->m_pText = element.Text;
            }
            open.pop_back();
            current = open.empty() ? this : open.back();
            if (open.empty() && element.Type == EXMLSaxElementType::Text)
            {
                OX_LOG_ERROR("ox::CXMLNodeEx::LoadXMLFile", 1,
                             "XML file '%s' has text in its top-level element",
                             parser->GetStreamName().c_str());
                return false;
            }
            break;
        case EXMLSaxElementType::None:
            break;
        }
    }
    if (parser->HasError())
        return false;
    if (!open.empty())
    {
        OX_LOG_ERROR("ox::CXMLNodeEx::LoadXMLFile", 1, "XML file '%s' ends before the '%s' element is closed",
                     parser->GetStreamName().c_str(), open.back()->GetName());
        return false;
    }
    return true;
}

std::shared_ptr<IXMLNode> CXMLNodeEx::AddChild()
{
    auto child = Create();
    m_Children.push_back(child);
    return child;
}

uint32_t CXMLNodeEx::GetChildCount() const
{
    return static_cast<uint32_t>(m_Children.size());
}

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(uint32_t index) const
{
    if (index >= m_Children.size())
        return nullptr;
    return m_Children[index];
}

IXMLNode* CXMLNodeEx::GetChildAt(uint32_t index) const
{
    const bool inside = index < m_Children.size();
    OX_ASSERT(inside);
    return inside ? m_Children[index].get() : nullptr;
}

std::shared_ptr<IXMLNode> CXMLNodeEx::FindChild(std::string_view name, uint32_t n) const
{
    for (const std::shared_ptr<CXMLNodeEx>& child : m_Children)
    {
        if (NodeNameEquals(child->m_pName, name) && n-- == 0)
            return child;
    }
    return nullptr;
}

void CXMLNodeEx::RemoveChild(uint32_t index)
{
    if (index >= m_Children.size())
        return;
    m_Children[index]->Clear();
    m_Children.erase(m_Children.begin() + index);
}

void CXMLNodeEx::SetText(std::string_view text)
{
    ReleaseText();
    m_pText = CopyText(text);
    m_OwnsText = m_pText != nullptr;
}

void CXMLNodeEx::SetAttribute(std::string_view name, std::string_view value)
{
    if (name.empty())
        return;
    if (SXMLAttribute* existing = m_Attributes.Find(name); existing != m_Attributes.end())
    {
        if (existing->Owned & SXMLAttribute::OwnsValue)
            FreeText(existing->Value);
        existing->Value = CopyText(value);
        existing->Owned = static_cast<uint8_t>(existing->Owned & ~SXMLAttribute::OwnsValue);
        if (existing->Value)
            existing->Owned |= SXMLAttribute::OwnsValue;
        return;
    }
    const char* const nameCopy = CopyText(name);
    const char* const valueCopy = CopyText(value);
    m_Attributes.Add(nameCopy, valueCopy);
    SXMLAttribute& added = *(m_Attributes.end() - 1);
    added.Owned = static_cast<uint8_t>(SXMLAttribute::OwnsName | (valueCopy ? SXMLAttribute::OwnsValue : 0));
}

void CXMLNodeEx::RemoveAttribute(std::string_view name)
{
    SXMLAttribute* const existing = m_Attributes.Find(name);
    if (existing == m_Attributes.end())
        return;
    ReleaseAttribute(*existing);
    m_Attributes.Erase(existing);
}

void CXMLNodeEx::SetName(std::string_view name)
{
    ReleaseName();
    m_pName = CopyText(name);
    m_OwnsName = m_pName != nullptr;
}

const char* CXMLNodeEx::GetText() const
{
    return m_pText ? m_pText : "";
}

bool CXMLNodeEx::IsTextEmpty() const
{
    return m_pText == nullptr;
}

const char* CXMLNodeEx::GetName() const
{
    return m_pName ? m_pName : "";
}

bool CXMLNodeEx::IsName(std::string_view name) const
{
    return m_pName ? NodeNameEquals(m_pName, name) : name.empty();
}

const char* CXMLNodeEx::GetAttribute(std::string_view name) const
{
    const SXMLAttribute* const attribute = m_Attributes.Find(name);
    return attribute != m_Attributes.end() && attribute->Value ? attribute->Value : "";
}

bool CXMLNodeEx::HasAttribute(std::string_view name) const
{
    return m_Attributes.Find(name) != m_Attributes.end();
}

void CXMLNodeEx::ClearContent()
{
    ReleaseName();
    ReleaseText();
    for (SXMLAttribute& attribute : m_Attributes)
        ReleaseAttribute(attribute);
    m_Attributes.Clear();
}

void CXMLNodeEx::Clear()
{
    // Walks the subtree without recursion (see the destructor).
    std::vector<std::shared_ptr<CXMLNodeEx>> pending = std::move(m_Children);
    m_Children.clear();
    ClearContent();
    m_Document.reset();
    while (!pending.empty())
    {
        std::shared_ptr<CXMLNodeEx> node = std::move(pending.back());
        pending.pop_back();
        for (std::shared_ptr<CXMLNodeEx>& child : node->m_Children)
            pending.push_back(std::move(child));
        node->m_Children.clear();
        node->ClearContent();
        node->m_Document.reset();
    }
}

void CXMLNodeEx::ReleaseName()
{
    if (m_OwnsName)
        FreeText(m_pName);
    m_pName = nullptr;
    m_OwnsName = false;
}

void CXMLNodeEx::ReleaseText()
{
    if (m_OwnsText)
        FreeText(m_pText);
    m_pText = nullptr;
    m_OwnsText = false;
}
} // namespace ox

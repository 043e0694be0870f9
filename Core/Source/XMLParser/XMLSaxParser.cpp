#include "XMLParser/XMLSaxParser.h"

#include "Utilities/Log.h"
#include "XMLParser/XMLSaxElement.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ox
{
namespace
{
// Up to this many attributes a tag's list is searched; beyond, indexed.
constexpr size_t kIndexedAttributes = 16;

bool IsSpace(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The first c in [from, end), or null.
char* FindChar(char* from, char* end, char c)
{
    return static_cast<char*>(std::memchr(from, c, static_cast<size_t>(end - from)));
}
} // namespace

bool CXMLSaxParser::Open(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    m_pPendingName = nullptr;
    m_ErasedLineFeeds = 0;
    m_State = EState::ExpectTag;
    if (!m_Buffer.OpenFile(reader, size))
    {
        m_pCur = nullptr;
        m_Error = true;
        return false;
    }
    m_pCur = m_Buffer.Begin();
    m_Error = false;
    return true;
}

bool CXMLSaxParser::NextElement(SXMLSaxElement& element)
{
    element.Reset();
    if (m_Error || !m_pCur)
        return false;

    bool result = false;
    switch (m_State)
    {
    case EState::ExpectTag:
        result = ParseTagStart(element);
        break;
    case EState::PendingEnd:
        result = ParseEndTag(element);
        break;
    case EState::AfterStartTag:
        result = ParseContent(element);
        break;
    }
    if (m_Error)
    {
        OX_LOG_ERROR("ox::CXMLSaxParser::NextElement", 1,
                     "Error in '%s' XML file around the '%s' element at %i line", GetStreamName().c_str(),
                     element.Name ? element.Name : "", GetLine());
        return false;
    }
    return result;
}

bool CXMLSaxParser::ParseTagStart(SXMLSaxElement& element)
{
    char* const end = m_Buffer.End();
    for (;;)
    {
        // Text here (after an end tag, between top-level elements) is ignored.
        char* const open = FindChar(m_pCur, end, '<');
        if (!open)
        {
            m_pCur = end;
            return false;
        }
        m_pCur = open + 1;
        if (m_pCur == end)
            return FailUnexpectedEnd();

        const char kind = *m_pCur;
        if (kind == '?')
        {
            char* const close = FindChar(m_pCur, end, '>');
            if (!close)
            {
                m_pCur = end;
                return false;
            }
            m_pCur = close + 1;
            continue;
        }
        if (kind == '!')
        {
            if (m_pCur + 1 < end && m_pCur[1] == '[')
            {
                char* const close = FindChar(m_pCur + 1, end, '>');
                if (!close)
                {
                    OX_LOG_ERROR("ox::CXMLSaxParser::ParseTagStart", 1,
                                 "Bad XML: couldn't find end of DATA section");
                    m_Error = true;
                    return false;
                }
                m_pCur = close + 1;
                continue;
            }
            // A comment, or a document type declaration read as one.
            const std::string_view rest(m_pCur + 1, static_cast<size_t>(end - (m_pCur + 1)));
            const size_t close = rest.find("-->");
            if (close == std::string_view::npos)
            {
                OX_LOG_ERROR("ox::CXMLSaxParser::ParseTagStart", 1,
                             "Bad XML: couldn't find end of comment section");
                m_Error = true;
                return false;
            }
            m_pCur += 1 + close + 3;
            continue;
        }
        if (kind == '/')
        {
            ++m_pCur;
            return ParseEndTag(element);
        }
        break;
    }

    element.Type = EXMLSaxElementType::ElementStart;
    // Cleared only when used: clearing costs as much as the table had buckets.
    if (!m_AttributeIndex.empty())
        m_AttributeIndex = {};
    char* const name = m_pCur;
    element.Name = name;
    while (m_pCur < end && !IsSpace(*m_pCur) && *m_pCur != '/' && *m_pCur != '>')
        ++m_pCur;
    if (m_pCur == end)
        return FailUnexpectedEnd();

    // The byte that ended the tag's name, then the one that ended the tag.
    char stop = *m_pCur;
    Terminate(m_pCur++);
    if (IsSpace(stop))
    {
        for (;;)
        {
            SkipSpace();
            if (m_pCur == end)
                return FailUnexpectedEnd();
            if (*m_pCur == '>' || *m_pCur == '/')
            {
                stop = *m_pCur;
                Terminate(m_pCur++);
                break;
            }
            if (!ParseParameter(element))
            {
                m_Error = true;
                return false;
            }
        }
    }
    if (stop == '/')
    {
        m_pPendingName = name;
        m_State = EState::PendingEnd;
    }
    else
    {
        m_State = EState::AfterStartTag;
    }
    return true;
}

bool CXMLSaxParser::ParseParameter(SXMLSaxElement& element)
{
    char* const end = m_Buffer.End();
    char* const name = m_pCur;
    while (m_pCur < end && *m_pCur != '=' && !IsSpace(*m_pCur))
        ++m_pCur;
    if (m_pCur == end)
        return FailUnexpectedEnd();

    const char stop = *m_pCur;
    Terminate(m_pCur++);
    if (stop != '=')
    {
        SkipSpace();
        if (m_pCur == end || *m_pCur != '=')
        {
            OX_LOG_ERROR("ox::CXMLSaxParser::ParseParameter", 1,
                         "Bad XML: parameter '%s' doesn't have '=' after it's name", name);
            return false;
        }
        ++m_pCur;
    }

    SkipSpace();
    if (m_pCur == end || (*m_pCur != '"' && *m_pCur != '\''))
    {
        OX_LOG_ERROR("ox::CXMLSaxParser::ParseParameter", 1,
                     "Bad XML: parameter '%s' doesn't have apostrof in value", name);
        return false;
    }
    const char quote = *m_pCur;
    char* const value = m_pCur + 1;
    char* const close = FindChar(value, end, quote);
    if (!close)
        return FailUnexpectedEnd();
    Terminate(close);
    m_pCur = close + 1;

    // A repeated name keeps its first position and takes the later value.
    CXMLAttributes& attributes = element.Attributes;
    if (attributes.GetCount() < kIndexedAttributes)
    {
        attributes.Add(name, value);
        return true;
    }
    if (m_AttributeIndex.empty())
    {
        for (const SXMLAttribute& attribute : attributes)
            m_AttributeIndex.emplace(attribute.Name, static_cast<size_t>(&attribute - attributes.begin()));
    }
    const auto [position, added] = m_AttributeIndex.emplace(name, attributes.GetCount());
    if (added)
        attributes.Append(name, value);
    else
        attributes.begin()[position->second].Value = value;
    return true;
}

bool CXMLSaxParser::ParseEndTag(SXMLSaxElement& element)
{
    char* const end = m_Buffer.End();
    char* const name = m_pCur;
    element.Type = EXMLSaxElementType::ElementEnd;
    // A self-closing tag reports its end with the name of its start.
    const char* const pending = m_pPendingName ? m_pPendingName : "";
    m_pPendingName = nullptr;
    char* const close = FindChar(m_pCur, end, '>');
    if (close)
        Terminate(close);
    // Without a ">" the name runs into the spare zero byte after the document.
    element.Name = *name ? name : pending;
    if (!close)
        return FailUnexpectedEnd();
    m_pCur = close + 1;
    m_State = EState::ExpectTag;
    return true;
}

bool CXMLSaxParser::ParseContent(SXMLSaxElement& element)
{
    char* const end = m_Buffer.End();
    char* const text = m_pCur;
    SkipSpace();
    m_State = EState::ExpectTag;
    // Whitespace-only content is no text, also where the document ends.
    if (m_pCur == end || *m_pCur == '<')
        return ParseTagStart(element);

    element.Type = EXMLSaxElementType::Text;
    element.Text = text;
    // The "<" after the text is consumed: the text closes its element.
    if (char* const open = FindChar(m_pCur, end, '<'))
    {
        Terminate(open);
        m_pCur = open + 1;
    }
    else
    {
        m_pCur = end;
    }
    return true;
}

bool CXMLSaxParser::FailUnexpectedEnd()
{
    OX_LOG_ERROR("ox::CXMLSaxParser::NextElement", 1, "Bad XML: the document ends inside a tag");
    m_Error = true;
    return false;
}

void CXMLSaxParser::SkipSpace()
{
    char* const end = m_Buffer.End();
    while (m_pCur < end && IsSpace(*m_pCur))
        ++m_pCur;
}

void CXMLSaxParser::Terminate(char* position)
{
    if (*position == '\n')
        ++m_ErasedLineFeeds;
    *position = '\0';
}

int CXMLSaxParser::GetLine() const
{
    const char* const begin = m_Buffer.Begin();
    if (!begin || !m_pCur)
        return 1;
    const size_t lineFeeds = static_cast<size_t>(std::count(begin, static_cast<const char*>(m_pCur), '\n'));
    const size_t line = 1 + lineFeeds + m_ErasedLineFeeds;
    return line > size_t(INT32_MAX) ? INT32_MAX : static_cast<int>(line);
}
} // namespace ox

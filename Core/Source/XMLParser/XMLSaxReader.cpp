#include "XMLParser/XMLSaxReader.h"

#include "XMLParser/XMLSaxParser.h"

#include <cstring>
#include <vector>

namespace ox
{
namespace
{
bool SaxNameEquals(const char* name, std::string_view key)
{
    return name && std::strlen(name) == key.size() && std::memcmp(name, key.data(), key.size()) == 0;
}
} // namespace

CXMLSaxReader::CXMLSaxReader() = default;

CXMLSaxReader::~CXMLSaxReader() = default;

bool CXMLSaxReader::Attach(std::shared_ptr<CXMLSaxParser> parser)
{
    m_Parser = std::move(parser);
    return Next();
}

bool CXMLSaxReader::Next()
{
    m_Ended = !m_Parser || !m_Parser->NextElement(m_Current);
    if (m_Ended)
        m_Current.Reset();
    return !m_Ended;
}

bool CXMLSaxReader::Matches(EXMLSaxElementType type, std::string_view name) const
{
    if (m_Current.Type != type)
        return false;
    return name.empty() || SaxNameEquals(m_Current.Name, name);
}

bool CXMLSaxReader::Is(EXMLSaxElementType type, std::string_view name, bool advance)
{
    if (!Matches(type, name))
        return false;
    if (advance)
        Next();
    return !m_Ended;
}

bool CXMLSaxReader::Find(EXMLSaxElementType type, std::string_view name, bool advance)
{
    for (;;)
    {
        if (Matches(type, name))
        {
            if (advance)
                Next();
            return !m_Ended;
        }
        if (!Skip() || m_Ended)
            return false;
    }
}

bool CXMLSaxReader::Skip()
{
    switch (m_Current.Type)
    {
    case EXMLSaxElementType::None:
        return false;
    case EXMLSaxElementType::ElementEnd:
    case EXMLSaxElementType::Text:
        return Next();
    case EXMLSaxElementType::ElementStart:
        break;
    }

    // The names of the elements being skipped, innermost last. They point into
    // the parser's buffer, which outlives the walk.
    std::vector<const char*> open{m_Current.Name};
    if (!Next())
        return false;
    for (;;)
    {
        const EXMLSaxElementType type = m_Current.Type;
        if (type == EXMLSaxElementType::Text ||
            (type == EXMLSaxElementType::ElementEnd && std::strcmp(m_Current.Name, open.back()) == 0))
        {
            open.pop_back();
            if (!Next())
                return false;
            if (open.empty())
                return true;
        }
        else if (type == EXMLSaxElementType::ElementStart)
        {
            open.push_back(m_Current.Name);
            if (!Next())
                return false;
        }
        else if (type == EXMLSaxElementType::ElementEnd)
        {
            // An end tag of another element is passed over on its own.
            if (!Next())
                return false;
        }
        else
        {
            return false;
        }
    }
}
} // namespace ox

#pragma once

// A cursor over the events of a CXMLSaxParser for readers that need no tree.
// It holds the current event; every operation that reads an event marks the
// cursor ended when no event could be read (the end of the document or an
// error: the parser's HasError tells them apart), and the current event is
// then of type None. A cursor is ended until Attach reads a first event.
//
// Names are compared byte-wise over their whole length; an empty name given
// to Is or Find matches any event of the type. Remember that a Text event also
// closes its element (see CXMLSaxParser).

#include "XMLParser/XMLSaxElement.h"

#include <memory>
#include <string_view>

namespace ox
{
class CXMLSaxParser;

class CXMLSaxReader
{
public:
    CXMLSaxReader();
    ~CXMLSaxReader();
    CXMLSaxReader(const CXMLSaxReader&) = delete;
    CXMLSaxReader& operator=(const CXMLSaxReader&) = delete;

    // Keeps the parser and reads the first event; false when there is none.
    bool Attach(std::shared_ptr<CXMLSaxParser> parser);
    // Reads the next event; false when there is none.
    bool Next();
    // True when the current event has the type (and the name, when one is
    // given); with advance set the next event is then read, and the answer is
    // false when that leaves the cursor ended.
    bool Is(EXMLSaxElementType type, std::string_view name, bool advance);
    // Skips events (whole elements at a time) until one matches as with Is;
    // false when the document ends or an error comes first.
    bool Find(EXMLSaxElementType type, std::string_view name, bool advance);
    // Passes over the current event: a start tag with everything up to its
    // element's end (a Text event or an end tag of the same name), any other
    // event alone. Answers whether an event follows. Nesting is walked without
    // recursion, however deep the document.
    bool Skip();

    bool IsEnded() const { return m_Ended; }
    const SXMLSaxElement& GetCurrent() const { return m_Current; }
    const std::shared_ptr<CXMLSaxParser>& GetParser() const { return m_Parser; }

private:
    bool Matches(EXMLSaxElementType type, std::string_view name) const;

    std::shared_ptr<CXMLSaxParser> m_Parser;
    SXMLSaxElement m_Current;
    bool m_Ended = true;
};
} // namespace ox

#pragma once

// The engine's forward-only XML parser. Each NextElement call yields the next
// start tag, end tag or text of the document. It works destructively inside
// the one buffer that holds the whole document: names, attribute values and
// texts are cut out in place by overwriting the byte after each with a zero,
// so events point into the buffer and nothing is copied. Everything an event
// points to lives as long as the parser (and until the next Open).
//
// The grammar is small: character and entity references are not decoded
// ("&amp;" stays five characters), declarations ("<?...>"), comments, DATA
// sections ("<![...>") and a document type declaration (read as a comment) are
// skipped, and an element holds either text or child elements, never both.
// Text outside elements is ignored. End tag names are not compared with the
// open element. Whitespace is any byte up to 0x20; bytes from 0x80 up are
// ordinary name characters.
//
// A Text event closes its element too: the "<" after a text is consumed, so
// the end tag that follows it is passed over and no ElementEnd is reported for
// the element that held the text. Whitespace-only content is no text. A
// self-closing tag reports ElementStart, then ElementEnd with the same name.
//
// Malformed input makes NextElement answer false with HasError set; every
// error is logged, followed by "Error in '<stream>' XML file around the
// '<element>' element at <line> line". The parser does not resynchronise:
// after an error, NextElement keeps answering false.

#include "XMLParser/XMLFileBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ox
{
class IStreamReader;
struct SXMLSaxElement;

class CXMLSaxParser
{
public:
    CXMLSaxParser() = default;
    CXMLSaxParser(const CXMLSaxParser&) = delete;
    CXMLSaxParser& operator=(const CXMLSaxParser&) = delete;

    // Reads the document: size bytes from the reader's stream, or everything
    // from its position to its end when size is 0. False (and HasError) without
    // a reader, for an empty stream and when the stream cannot be read whole.
    bool Open(const std::shared_ptr<IStreamReader>& reader, uint32_t size = 0);
    // Fills the element with the next event. False at the end of the document
    // and on an error; HasError tells the two apart.
    bool NextElement(SXMLSaxElement& element);
    // Set when opening failed or the document is malformed; cleared by Open.
    bool HasError() const { return m_Error; }
    // Bytes of the document before the parser's position (where an error
    // stopped it).
    size_t GetPosition() const
    {
        return m_pCur != nullptr && m_Buffer.Begin() != nullptr
                   ? static_cast<size_t>(m_pCur - m_Buffer.Begin())
                   : 0;
    }
    const std::string& GetStreamName() const { return m_Buffer.GetStreamName(); }

private:
    enum class EState : uint8_t
    {
        ExpectTag,     // looking for the next tag
        PendingEnd,    // a self-closing tag was reported; its end comes next
        AfterStartTag, // a start tag ended with ">": text or a tag comes next
    };

    bool ParseTagStart(SXMLSaxElement& element);
    bool ParseParameter(SXMLSaxElement& element);
    bool ParseEndTag(SXMLSaxElement& element);
    bool ParseContent(SXMLSaxElement& element);
    // Logs that a tag runs into the end of the document and sets the error flag.
    bool FailUnexpectedEnd();
    void SkipSpace();
    // Cuts a token: overwrites the byte that ended it with a zero.
    void Terminate(char* position);
    int GetLine() const;

    CXMLFileBuffer m_Buffer;
    char* m_pCur = nullptr;
    const char* m_pPendingName = nullptr;
    // Position by name of the attributes of the current tag, once it has many:
    // a repeated name must be found without scanning the whole list each time.
    std::unordered_map<std::string_view, size_t> m_AttributeIndex;
    // Line feeds overwritten by Terminate, all before m_pCur: the line of an
    // error still counts them.
    size_t m_ErasedLineFeeds = 0;
    EState m_State = EState::ExpectTag;
    bool m_Error = true;
};
} // namespace ox

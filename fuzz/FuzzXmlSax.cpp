// Parses arbitrary bytes as an XML document three ways: every event of the
// SAX parser (each text it hands out is read to its terminator, so a token
// left unterminated inside the document buffer is caught), the cursor's
// skipping of whole elements, and the node tree, which is then written out
// and loaded once more.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "XMLParser/XMLNodeEx.h"
#include "XMLParser/XMLSaxElement.h"
#include "XMLParser/XMLSaxParser.h"
#include "XMLParser/XMLSaxReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
volatile size_t g_sink;

void Touch(const char* text)
{
    if (text)
        g_sink = g_sink + std::strlen(text);
}

void Walk(const ox::IXMLNode& node)
{
    Touch(node.GetName());
    Touch(node.GetText());
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
        Walk(*node.GetChildAt(i));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    auto stream = ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz.xml");
    auto reader = ox::Util::CreateStreamReader(stream, false);
    if (!reader)
        __builtin_trap();

    {
        ox::CXMLSaxParser parser;
        if (parser.Open(reader))
        {
            ox::SXMLSaxElement element;
            while (parser.NextElement(element))
            {
                Touch(element.Name);
                Touch(element.Text);
                for (const ox::SXMLAttribute& attribute : element.Attributes)
                {
                    Touch(attribute.Name);
                    Touch(attribute.Value);
                }
            }
        }
    }

    stream->Seek(0, ox::STREAM_SEEK_BEGIN);
    {
        auto parser = std::make_shared<ox::CXMLSaxParser>();
        ox::CXMLSaxReader cursor;
        if (parser->Open(reader) && cursor.Attach(parser))
        {
            while (cursor.Skip())
                Touch(cursor.GetCurrent().Name);
        }
    }

    stream->Seek(0, ox::STREAM_SEEK_BEGIN);
    auto node = ox::CXMLNodeEx::Create();
    if (node->LoadXMLFile(reader))
    {
        Walk(*node);
        auto saved = ox::Util::CreateMemoryStream("saved.xml");
        node->SaveToStream(ox::Util::CreateStreamWriter(saved, false));
        saved->Seek(0, ox::STREAM_SEEK_BEGIN);
        auto again = ox::CXMLNodeEx::Create();
        if (again->LoadXMLFile(ox::Util::CreateStreamReader(saved, false)))
            Walk(*again);
    }
    return 0;
}

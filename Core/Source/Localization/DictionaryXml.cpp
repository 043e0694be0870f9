#include "Localization/DictionaryXml.h"

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"
#include "XMLParser/XMLSaxReader.h"

namespace ox
{
namespace
{
constexpr const char* kDecodeFunction = "ox::CLocaleEditor::DecodeXmlText";
constexpr const char* kLoadFunction = "ox::CLocaleEditor::LoadDictionaryFromXml";
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// Hexadecimal digits; a value past the Unicode range is kept as just past it,
// so that no digit string wraps around to a valid code point.
bool ParseHex(std::string_view digits, int64_t& value)
{
    if (digits.empty())
        return false;
    int64_t result = 0;
    for (char c : digits)
    {
        const int digit = Util::HexDigitValue(c);
        if (digit < 0)
            return false;
        result = std::min<int64_t>(result * 16 + digit, int64_t(kMaxCodePoint) + 1);
    }
    value = result;
    return true;
}

// The number of "&#number;": "x" followed by at least two characters is
// hexadecimal; anything else a decimal integer (leading white space and a "0x"
// prefix allowed).
bool ParseCharacterNumber(std::string_view number, int64_t& value)
{
    if (number.size() > 2 && (number[0] == 'x' || number[0] == 'X'))
        return ParseHex(number.substr(1), value);
    const std::string_view trimmed =
        number.substr(std::min(number.find_first_not_of(" \t\r\n"), number.size()));
    if (trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X'))
        return ParseHex(trimmed.substr(2), value);
    int32_t decimal = 0;
    if (!Util::TryParseInt(number, decimal))
        return false;
    value = decimal;
    return true;
}

bool IsValidCodePoint(int64_t value)
{
    return value > 0 && value <= kMaxCodePoint && (value < 0xD800 || value > 0xDFFF);
}

// The value of one cell: Cell, Data, then a text or the end of the Data.
bool ReadCell(CXMLSaxReader& cursor, std::string& value)
{
    if (!cursor.Is(EXMLSaxElementType::ElementStart, "Cell", true) ||
        !cursor.Is(EXMLSaxElementType::ElementStart, "Data", true))
        return false;
    if (cursor.GetCurrent().Type == EXMLSaxElementType::Text)
    {
        value = cursor.GetCurrent().Text ? cursor.GetCurrent().Text : "";
        if (!cursor.Next())
            return false;
    }
    else
    {
        if (!cursor.Is(EXMLSaxElementType::ElementEnd, "Data", true))
            return false;
        value.clear();
    }
    return cursor.Is(EXMLSaxElementType::ElementEnd, "Cell", true);
}

bool ReadRows(CXMLSaxReader& cursor, TextMap& out)
{
    std::string key;
    std::string text;
    for (;;)
    {
        if (cursor.Is(EXMLSaxElementType::ElementEnd, "Table", true))
            return true;
        if (cursor.IsEnded())
            return false;
        // Columns and other content between rows are passed over one element
        // at a time, so that the end of the table is seen: searching straight
        // for the next row would run past it when a table (like every one
        // the writer makes) holds columns but no rows.
        if (!cursor.Is(EXMLSaxElementType::ElementStart, "Row", true))
        {
            if (!cursor.Skip())
                return false;
            continue;
        }
        if (ReadCell(cursor, key) && ReadCell(cursor, text))
        {
            std::string decodedKey = DecodeDictionaryText(key);
            if (out.find(decodedKey) == out.end())
                out.emplace(std::move(decodedKey), DecodeDictionaryText(text));
        }
        if (!cursor.Find(EXMLSaxElementType::ElementEnd, "Row", true))
            return false;
    }
}

bool ReadWorkbook(const std::shared_ptr<IStreamReader>& reader, TextMap& out, std::string_view worksheet)
{
    auto parser = CreateXMLSaxParser(reader);
    CXMLSaxReader cursor;
    if (!parser || !cursor.Attach(parser))
        return false;
    if (!cursor.Is(EXMLSaxElementType::ElementStart, "Workbook", true) ||
        !cursor.Find(EXMLSaxElementType::ElementStart, worksheet, true) ||
        !cursor.Find(EXMLSaxElementType::ElementStart, "Table", true))
        return false;
    out.clear();
    // The end of the Workbook is the last event: nothing follows it to advance to.
    return ReadRows(cursor, out) && cursor.Find(EXMLSaxElementType::ElementEnd, worksheet, true) &&
           cursor.Find(EXMLSaxElementType::ElementEnd, "Workbook", false);
}

std::shared_ptr<IXMLNode> AddElement(IXMLNode& parent, std::string_view name)
{
    auto child = parent.AddChild();
    child->SetName(name);
    return child;
}
} // namespace

bool ReadDictionaryXml(const std::shared_ptr<IStreamReader>& reader, TextMap& out)
{
    if (!reader)
        return false;
    if (ReadWorkbook(reader, out, "Worksheet"))
        return true;
    // A stream that cannot be rewound fails the second attempt as well.
    if (auto stream = reader->GetStream())
        stream->Seek(0, STREAM_SEEK_BEGIN);
    OX_LOG_ERROR(kLoadFunction, 0, "Invalid Excel format trying OpenOffice.");
    if (ReadWorkbook(reader, out, "ss:Worksheet"))
        return true;
    OX_LOG_ERROR(kLoadFunction, 0, "Invalid OpenOffice format.");
    return false;
}

namespace
{
template <class Rows> bool WriteRows(const std::shared_ptr<IStreamWriter>& writer, const Rows& entries)
{
    if (!writer)
        return false;
    auto workbook = CreateXMLNode();
    workbook->SetName("Workbook");
    workbook->SetAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook->SetAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    workbook->SetAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    auto worksheet = AddElement(*workbook, "Worksheet");
    worksheet->SetAttribute("ss:Name", "Arkusz1");
    auto table = AddElement(*worksheet, "Table");
    table->SetAttribute("ss:ExpandedColumnCount", "2");
    table->SetAttribute("x:FullColumns", "1");
    table->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"})
    {
        auto column = AddElement(*table, "Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    for (const auto& [key, text] : entries)
    {
        auto row = AddElement(*table, "Row");
        for (const std::string* value : {&key, &text})
        {
            auto data = AddElement(*AddElement(*row, "Cell"), "Data");
            data->SetAttribute("ss:Type", "String");
            data->SetText(EncodeDictionaryText(*value));
        }
    }
    const std::string prologue = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n";
    if (writer->WriteRaw(prologue) != prologue.size())
        return false;
    return workbook->SaveToStream(writer);
}
} // namespace

bool WriteDictionaryXml(const std::shared_ptr<IStreamWriter>& writer, const TextMap& entries)
{
    return WriteRows(writer, entries);
}

bool WriteDictionaryXml(const std::shared_ptr<IStreamWriter>& writer, const DictionaryRows& rows)
{
    return WriteRows(writer, rows);
}

std::string EncodeDictionaryText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string DecodeDictionaryText(std::string_view text)
{
    struct SNamedReference
    {
        std::string_view m_Name;
        std::string_view m_Value;
    };
    // Tried in this order; each consumes its name and the one character after it.
    static constexpr SNamedReference kNamed[] = {{"quot", "\""}, {"apos", "'"}, {"amp", "&"}, {"lt", "<"},
                                                 {"gt", ">"},    {"nbsp", " "}, {"cr", "\\n"}};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != '&')
        {
            out += text[i++];
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        bool named = false;
        for (const SNamedReference& reference : kNamed)
        {
            if (rest.starts_with(reference.m_Name))
            {
                out += reference.m_Value;
                i = std::min(text.size(), i + 1 + reference.m_Name.size() + 1);
                named = true;
                break;
            }
        }
        if (named)
            continue;
        if (rest.starts_with("#"))
        {
            const size_t semicolon = text.find(';', i + 2);
            if (semicolon == std::string_view::npos)
            {
                OX_LOG_ERROR(kDecodeFunction, 1, "Failed to find closing ';' after encoded value in \"%s\".",
                             std::string(text).c_str());
            }
            else
            {
                const std::string number(text.substr(i + 2, semicolon - i - 2));
                int64_t value = 0;
                if (!ParseCharacterNumber(number, value))
                {
                    OX_LOG_ERROR(kDecodeFunction, 1, "Failed to parse \"%s\" as a number.", number.c_str());
                }
                else if (!IsValidCodePoint(value))
                {
                    OX_LOG_ERROR(kDecodeFunction, 1, "\"%s\" is no valid character number.", number.c_str());
                }
                else
                {
                    Util::AppendUtf8(out, static_cast<char32_t>(value));
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        // The "&" is dropped; whatever follows it is read as ordinary text.
        ++i;
    }
    return out;
}
} // namespace ox

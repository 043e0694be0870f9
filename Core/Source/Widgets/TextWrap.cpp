#include "Widgets/TextWrap.h"

#include "Interfaces/Resources/IGfxFont.h"

#include <cstddef>
#include <cstdlib>

namespace ox
{
namespace
{
enum EBreak : uint8_t
{
    BreakNone = 0,
    BreakAllowed = 1,
    BreakMust = 2,
};

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The break value after every byte: a line must end after a line feed (and
// after the text's last byte) and may end after a blank.
std::vector<uint8_t> FindBreaks(const std::string& text)
{
    std::vector<uint8_t> breaks(text.size(), BreakNone);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            breaks[i] = BreakMust;
        else if (c == ' ' || c == '\t')
            breaks[i] = BreakAllowed;
    }
    if (!breaks.empty())
        breaks.back() = BreakMust;
    return breaks;
}

struct SRange
{
    size_t start;
    size_t end;
};

// The paragraphs between mandatory breaks, trimmed of ASCII blanks.
// dropTrailing: a paragraph that is blank up to the text's end ends the list.
std::vector<SRange> FindParagraphs(const std::string& text, const std::vector<uint8_t>& breaks,
                                   bool dropTrailing)
{
    std::vector<SRange> paragraphs;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (breaks[i] != BreakMust)
            continue;
        SRange range{start, i + 1};
        start = i + 1;
        while (range.start < range.end && IsAsciiSpace(text[range.start]))
            ++range.start;
        while (range.start < range.end && IsAsciiSpace(text[range.end - 1]))
            --range.end;
        if (dropTrailing && range.start >= text.size())
            break;
        paragraphs.push_back(range);
    }
    return paragraphs;
}

class CWrapper
{
public:
    CWrapper(const std::string& text, const IGfxFont& font, float width)
        : m_Text(text), m_Breaks(FindBreaks(text)), m_Positions(text.size()), m_Widths(text.size()),
          m_Width(width)
    {
        font.MeasureGlyphsRaw(text, static_cast<uint32_t>(text.size()), m_Positions.data(), m_Widths.data());
    }

    const std::vector<uint8_t>& Breaks() const { return m_Breaks; }

    float Width(size_t start, size_t end) const
    {
        if (end <= start)
            return 0.0f;
        return m_Positions[end - 1] + m_Widths[end - 1] - m_Positions[start];
    }

    // The end of a line that ends after offset b, without its blanks.
    size_t EndAfter(size_t start, size_t b) const
    {
        size_t end = b + 1;
        while (end > start && IsAsciiSpace(m_Text[end - 1]))
            --end;
        return end;
    }

    // Splits lines that are too wide; answers every line in order.
    void Wrap(SRange line, bool balance, std::vector<SRange>& out) const
    {
        while (Width(line.start, line.end) > m_Width)
        {
            std::vector<size_t> opportunities;
            for (size_t i = line.start; i < line.end; ++i)
                if (m_Breaks[i] == BreakAllowed)
                    opportunities.push_back(i);
            if (opportunities.empty())
                break; // a word wider than the line stays whole

            // Greedy: the latest break whose line fits, else the earliest.
            size_t chosen = opportunities.front();
            for (size_t k = opportunities.size(); k-- > 0;)
            {
                if (Width(line.start, EndAfter(line.start, opportunities[k])) <= m_Width)
                {
                    chosen = opportunities[k];
                    break;
                }
            }
            if (balance)
                chosen = Balance(line, opportunities, chosen);
            const size_t end = EndAfter(line.start, chosen);
            if (end >= line.end)
                break;
            out.push_back(SRange{line.start, end});
            line.start = chosen + 1;
        }
        out.push_back(line);
    }

private:
    // Moves the break towards the earliest one after which the rest fits on
    // one line, so the last line is not left short.
    size_t Balance(const SRange& line, const std::vector<size_t>& opportunities, size_t greedy) const
    {
        size_t earliest = opportunities.back();
        for (const size_t c : opportunities)
        {
            size_t rest = c + 1;
            while (rest < line.end && IsAsciiSpace(m_Text[rest]))
                ++rest;
            earliest = c;
            if (Width(rest, line.end) <= m_Width)
                break;
        }
        if (earliest >= greedy)
            return greedy;
        const size_t target = earliest + static_cast<size_t>(static_cast<float>(greedy - earliest) * 0.7f);
        size_t best = earliest;
        for (const size_t o : opportunities)
        {
            if (o < earliest || o > greedy)
                continue;
            const size_t distance = o > target ? o - target : target - o;
            const size_t bestDistance = best > target ? best - target : target - best;
            if (distance <= bestDistance)
                best = o;
        }
        return best;
    }

    const std::string& m_Text;
    std::vector<uint8_t> m_Breaks;
    std::vector<float> m_Positions;
    std::vector<float> m_Widths;
    float m_Width;
};
} // namespace

STextLines WrapTextToWidth(const std::string& text, float width, const IGfxFont* font, bool adjustLastLine)
{
    STextLines result;
    if (!font || text.empty())
        return result;
    const CWrapper wrapper(text, *font, width);
    std::vector<SRange> lines;
    for (const SRange& paragraph : FindParagraphs(text, wrapper.Breaks(), true))
        wrapper.Wrap(paragraph, adjustLastLine, lines);
    result.m_Lines.reserve(lines.size());
    result.m_Starts.reserve(lines.size());
    for (const SRange& line : lines)
    {
        result.m_Lines.emplace_back(text, line.start, line.end - line.start);
        result.m_Starts.push_back(static_cast<int32_t>(line.start));
    }
    return result;
}

std::vector<std::string> SplitTextIntoLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (const SRange& paragraph : FindParagraphs(text, FindBreaks(text), false))
        lines.emplace_back(text, paragraph.start, paragraph.end - paragraph.start);
    return lines;
}

std::string ReplaceEscapedLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}
} // namespace ox

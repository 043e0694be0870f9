#include "Widgets/TextWrap.h"

#include "Interfaces/Resources/IGfxFont.h"
#include "Widgets/WidgetServices.h"

#include <linebreak.h>

#include <algorithm>
#include <cstddef>
#include <mutex>

namespace ox
{
namespace
{
struct SRange
{
    size_t start;
    size_t end;
};

// Per-byte tables and lists reused between calls, so that laying out again
// does not allocate once they have grown.
struct SScratch
{
    std::vector<char> breaks;
    std::string cleaned;
    std::vector<float> positions;
    std::vector<float> widths;
    std::vector<SRange> ranges;
    std::vector<SRange> lines;
    std::vector<size_t> opportunities;
};

SScratch& Scratch()
{
    thread_local SScratch scratch;
    return scratch;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the well-formed UTF-8 sequence at text[i] (no overlong
// forms, surrogates or code points above U+10FFFF); 0 when there is none.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// One break value per byte after the rules of the current language; a
// text's last byte always ends a paragraph.
void FindBreaks(const std::string& text, std::vector<char>& breaks, std::string& cleaned)
{
    static std::once_flag s_Initialised;
    std::call_once(s_Initialised, [] { init_linebreak(); });
    breaks.assign(text.size(), LINEBREAK_NOBREAK);
    if (text.empty())
        return;
    // The library must only see well-formed UTF-8 (it reads past the end of
    // a cut sequence): a byte outside one is given to it as a letter, and
    // counts as inside a character.
    const std::string* checked = &text;
    size_t i = 0;
    while (i < text.size())
    {
        const size_t length = SequenceLength(text, i);
        if (length != 0)
        {
            i += length;
            continue;
        }
        if (checked == &text)
        {
            cleaned = text;
            checked = &cleaned;
        }
        cleaned[i++] = 'x';
    }
    const std::string language = WidgetLanguage();
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(checked->data()), checked->size(),
                        language.empty() ? nullptr : language.c_str(), breaks.data());
    if (checked != &text)
        for (size_t k = 0; k < text.size(); ++k)
            if (cleaned[k] != text[k])
                breaks[k] = LINEBREAK_INSIDEACHAR;
    breaks.back() = LINEBREAK_MUSTBREAK;
}

// The paragraphs between mandatory breaks without ASCII blanks at their ends.
// dropTrailing: the blank paragraphs after the last other one are dropped
// (all of them: "ab" and three line feeds is one line, not two).
void FindParagraphs(const std::string& text, const std::vector<char>& breaks, bool dropTrailing,
                    std::vector<SRange>& paragraphs)
{
    paragraphs.clear();
    size_t contentEnd = text.size();
    if (dropTrailing)
        while (contentEnd > 0 && IsAsciiSpace(text[contentEnd - 1]))
            --contentEnd;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (breaks[i] != LINEBREAK_MUSTBREAK)
            continue;
        SRange range{start, i + 1};
        start = i + 1;
        while (range.start < range.end && IsAsciiSpace(text[range.start]))
            ++range.start;
        while (range.start < range.end && IsAsciiSpace(text[range.end - 1]))
            --range.end;
        if (dropTrailing && range.start >= contentEnd)
            break;
        paragraphs.push_back(range);
    }
}

// Copies the ranges of the text into the out vectors, reusing their strings.
void StoreRanges(const std::string& text, const std::vector<SRange>& ranges, std::vector<std::string>& lines,
                 std::vector<uint32_t>& starts)
{
    lines.resize(ranges.size());
    starts.resize(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        lines[i].assign(text, ranges[i].start, ranges[i].end - ranges[i].start);
        starts[i] = static_cast<uint32_t>(ranges[i].start);
    }
}

class CWrapper
{
public:
    CWrapper(const std::string& text, const SScratch& tables, float maxWidth, bool balance)
        : m_Text(text), m_Breaks(tables.breaks), m_Positions(tables.positions), m_Widths(tables.widths),
          m_MaxWidth(maxWidth), m_Balance(balance)
    {
    }

    // An empty range is 0 wide: nothing past the text is read.
    float Width(size_t start, size_t end) const
    {
        if (end <= start)
            return 0.0f;
        return m_Positions[end - 1] + m_Widths[end - 1] - m_Positions[start];
    }

    // Appends the lines of the paragraph to lines: while a line is too wide
    // it is broken and the rest measured in its own turn.
    void Wrap(SRange line, std::vector<size_t>& opportunities, std::vector<SRange>& lines) const
    {
        while (Width(line.start, line.end) > m_MaxWidth)
        {
            opportunities.clear();
            for (size_t i = line.start; i < line.end; ++i)
                if (m_Breaks[i] == LINEBREAK_ALLOWBREAK)
                    opportunities.push_back(i);
            if (opportunities.empty())
                break; // no break: the line stays whole, however wide

            size_t chosen = Greedy(line, opportunities);
            if (m_Balance)
                chosen = Balanced(line, opportunities, chosen);
            const size_t end = EndBefore(line.start, chosen);
            if (end >= line.end)
                break;
            lines.push_back(SRange{line.start, end});
            line.start = chosen + 1;
        }
        lines.push_back(line);
    }

private:
    // The end of a line broken after offset b, without its trailing blanks.
    size_t EndBefore(size_t start, size_t b) const
    {
        size_t end = b + 1;
        while (end > start && IsAsciiSpace(m_Text[end - 1]))
            --end;
        return end;
    }

    // The latest break after which the line fits; the earliest when none
    // does (a word wider than the line keeps a line of its own).
    size_t Greedy(const SRange& line, const std::vector<size_t>& opportunities) const
    {
        for (size_t k = opportunities.size(); k-- > 0;)
            if (Width(line.start, EndBefore(line.start, opportunities[k])) <= m_MaxWidth)
                return opportunities[k];
        return opportunities.front();
    }

    // Moves the greedy break b towards the earliest break c after which the
    // rest fits on one line: to the opportunity nearest c + 70 % of (b - c),
    // the later one of two as near.
    size_t Balanced(const SRange& line, const std::vector<size_t>& opportunities, size_t b) const
    {
        size_t c = opportunities.back();
        for (const size_t offset : opportunities)
        {
            size_t rest = offset + 1;
            while (rest < line.end && IsAsciiSpace(m_Text[rest]))
                ++rest;
            if (Width(rest, line.end) <= m_MaxWidth)
            {
                c = offset;
                break;
            }
        }
        if (c >= b)
            return b;
        const size_t target = c + static_cast<size_t>(static_cast<float>(b - c) * 0.7f);
        size_t best = c;
        for (const size_t offset : opportunities)
        {
            if (offset < c || offset > b)
                continue;
            const size_t distance = offset > target ? offset - target : target - offset;
            const size_t bestDistance = best > target ? best - target : target - best;
            if (distance <= bestDistance)
                best = offset;
        }
        return best;
    }

    const std::string& m_Text;
    const std::vector<char>& m_Breaks;
    const std::vector<float>& m_Positions;
    const std::vector<float>& m_Widths;
    float m_MaxWidth;
    bool m_Balance;
};
} // namespace

void WrapTextToWidth(const std::string& text, float maxWidth, const std::shared_ptr<IGfxFont>& font,
                     bool balanceLastLine, std::vector<std::string>& lines, std::vector<uint32_t>& starts)
{
    lines.clear();
    starts.clear();
    if (!font || text.empty())
        return;
    SScratch& scratch = Scratch();
    FindBreaks(text, scratch.breaks, scratch.cleaned);
    // Bytes the font leaves unmeasured count as 0 wide at 0.
    scratch.positions.assign(text.size(), 0.0f);
    scratch.widths.assign(text.size(), 0.0f);
    font->MeasureGlyphsRaw(text, static_cast<uint32_t>(text.size()), scratch.positions.data(),
                           scratch.widths.data());
    FindParagraphs(text, scratch.breaks, true, scratch.ranges);
    const CWrapper wrapper(text, scratch, maxWidth, balanceLastLine);
    scratch.lines.clear();
    for (const SRange& paragraph : scratch.ranges)
        wrapper.Wrap(paragraph, scratch.opportunities, scratch.lines);
    StoreRanges(text, scratch.lines, lines, starts);
}

void SplitTextParagraphs(const std::string& text, std::vector<std::string>& paragraphs,
                         std::vector<uint32_t>& starts)
{
    SScratch& scratch = Scratch();
    FindBreaks(text, scratch.breaks, scratch.cleaned);
    FindParagraphs(text, scratch.breaks, false, scratch.ranges);
    StoreRanges(text, scratch.ranges, paragraphs, starts);
}

std::string ReplaceEscapedLineFeeds(std::string text)
{
    // In place: the text only shrinks.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i, ++out)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            text[out] = '\n';
            ++i;
        }
        else
        {
            text[out] = text[i];
        }
    }
    text.resize(out);
    return text;
}
} // namespace ox

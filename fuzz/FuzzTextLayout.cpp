// Text layout of untrusted text. The first byte selects the mode:
//   even: the rest is a caption laid out at several widths in a chain of
//         three clamped labels; every line must be a piece of the text that
//         the label shows, and the overflow handed on must be its tail.
//   odd:  an edit-box script of characters and keys (see RunEditBoxScript):
//         its text stays valid UTF-8 within its limits.

#include "GameObjects/Dialog.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Utilities.h"
#include "Widgets/EditBox.h"
#include "Widgets/Label.h"
#include "Widgets/TextWrap.h"
#include "Widgets/WidgetServices.h"

// Test doubles: the recording renderer and the fixed-advance font.
#include "RecordingGfxRenderer.h"
#include "WidgetFakes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct SHarness
{
    SHarness()
    {
        ox::CRTTISystem::Get()->_RegisterStaticTypes();
        m_Font = std::make_shared<ox::test::CFakeFont>();
        m_Renderer.SetFactory(
            [](ox::EGfxObjectKind kind) -> std::shared_ptr<ox::IGfxObject2D>
            {
                if (kind != ox::EGfxObjectKind::Text2D)
                    return nullptr;
                return std::static_pointer_cast<ox::CGfxObject2D>(std::make_shared<ox::test::CFakeText>());
            });
        ox::HierarchyServices().m_Renderer = &m_Renderer;
        ox::WidgetServices().m_GetFont = [this](const std::string& name) -> std::shared_ptr<ox::IGfxFont>
        { return name == "Default" ? m_Font : nullptr; };
    }

    std::shared_ptr<ox::test::CFakeFont> m_Font;
    ox::CRecordingGfxRenderer m_Renderer;
};

SHarness& Harness()
{
    static SHarness harness;
    return harness;
}

// Every line of the label is the text it shows (escaped line feeds
// replaced) from that line's start.
void CheckLines(ox::CBaseLabel& label, const std::string& shown)
{
    std::vector<uint32_t> starts;
    uint32_t overflow = 0;
    label.LayOutText(&overflow, &starts);
    const auto& lines = label.GetLines();
    if (starts.size() != lines.size())
        std::abort();
    size_t previous = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const size_t start = starts[i];
        const std::string& text = lines[i]->GetText();
        if (start < previous || start > shown.size() || text.size() > shown.size() - start ||
            shown.compare(start, text.size(), text) != 0)
            std::abort();
        previous = start + text.size();
    }
    if (overflow != 0xFFFFFFFFu && overflow > shown.size())
        std::abort();
    label.Update(0.0f);
}

// The wrapping alone, balanced or not, in an East Asian language or none:
// lines are pieces of the text in order, paragraphs too.
void CheckWrapping(const std::string& text, float width, bool eastAsian)
{
    ox::WidgetServices().m_Language = [eastAsian] { return std::string(eastAsian ? "ja" : ""); };
    std::vector<std::string> lines;
    std::vector<uint32_t> starts;
    const auto check = [&]
    {
        if (lines.size() != starts.size())
            std::abort();
        size_t previous = 0;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (starts[i] < previous || starts[i] > text.size() ||
                lines[i].size() > text.size() - starts[i] ||
                text.compare(starts[i], lines[i].size(), lines[i]) != 0)
                std::abort();
            previous = starts[i] + lines[i].size();
        }
    };
    for (const bool balance : {false, true})
    {
        ox::WrapTextToWidth(text, width, Harness().m_Font, balance, lines, starts);
        check();
    }
    ox::SplitTextParagraphs(text, lines, starts);
    check();
    ox::WidgetServices().m_Language = nullptr;
}

void RunCaption(const uint8_t* data, size_t size)
{
    SHarness& harness = Harness();
    (void)harness;
    auto scene = ox::CHierarchy::Create("fuzz");
    std::shared_ptr<ox::CLabel> labels[3];
    for (int i = 0; i < 3; ++i)
    {
        labels[i] = std::static_pointer_cast<ox::CLabel>(
            scene->CreateObject("label" + std::to_string(i), ox::CLabel::GetStaticTypeInfoRaw(), nullptr));
        if (!labels[i])
            std::abort();
        labels[i]->BoolFields() |= ox::CBaseLabel::ClampTextFlag;
        labels[i]->SetHeight(45.0f + 10.0f * static_cast<float>(i));
    }
    labels[0]->SetNextLabel(labels[1]);
    labels[1]->SetNextLabel(labels[2]);

    const uint8_t widthSeed = size > 0 ? data[0] : 0;
    const std::string caption(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                              size > 0 ? size - 1 : 0);
    CheckWrapping(caption, 10.0f + static_cast<float>(widthSeed), (widthSeed & 1) != 0);
    labels[0]->SetTranslatedCaption(caption);
    const std::string shown = ox::ReplaceEscapedLineFeeds(caption);
    const float widths[] = {0.0f, 1.0f, 10.0f + static_cast<float>(widthSeed), 37.5f, 400.0f};
    for (const float width : widths)
    {
        for (const auto& label : labels)
            label->SetWidth(width);
        CheckLines(*labels[0], shown);
        // What the first label cannot hold runs on, tail of the text.
        const std::string& handed = labels[1]->GetOverflowText();
        if (handed.size() > shown.size() ||
            shown.compare(shown.size() - handed.size(), handed.size(), handed) != 0)
            std::abort();
        CheckLines(*labels[1], ox::ReplaceEscapedLineFeeds(handed));
        CheckLines(*labels[2], ox::ReplaceEscapedLineFeeds(labels[2]->GetOverflowText()));
    }
}

// ---- Edit-box script mode -------------------------------------------------------------
// The bytes after the mode byte are a script of characters and keys played
// into an active edit box inside the top dialog. After every step its text
// must be valid UTF-8 within its limits and the caret inside it.

// Reads the next byte; 0 past the end.
struct SScript
{
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;

    bool More() const { return m_At < m_Size; }
    uint8_t Next() { return m_At < m_Size ? m_Data[m_At++] : 0; }
};

void CheckEditBox(ox::CEditBox& box)
{
    const std::string& text = box.GetText();
    if (!ox::Util::IsValidUtf8(text))
        std::abort();
    size_t length = 0;
    for (const char byte : text)
        length += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    if (length > static_cast<size_t>(ox::CEditBox::kMaxCodePoints) || box.GetCaret() < 0 ||
        static_cast<size_t>(box.GetCaret()) > length)
        std::abort();
    const float maxWidth = box.GetMaxWidth();
    if (!box.IsPixelWidth() && static_cast<float>(length) > std::max(std::floor(maxWidth + 0.5f), 0.0f))
        std::abort();
    // The fixed-advance font draws every byte 10 pixels wide.
    if (box.IsPixelWidth() && maxWidth > 0.0f && !text.empty() &&
        ox::test::CFakeFont::kCharWidth * static_cast<float>(text.size()) > maxWidth)
        std::abort();
}

void RunEditBoxScript(const uint8_t* data, size_t size)
{
    SHarness& harness = Harness();
    (void)harness;
    auto scene = ox::CHierarchy::Create("fuzz");
    auto dialog = std::static_pointer_cast<ox::CDialog>(
        scene->CreateObject("dialog", ox::CDialog::GetStaticTypeInfoRaw(), nullptr));
    auto box = std::static_pointer_cast<ox::CEditBox>(
        scene->CreateObject("box", ox::CEditBox::GetStaticTypeInfoRaw(), dialog));
    if (!dialog || !box)
        std::abort();
    dialog->ShowDialog(nullptr, 0.0f);
    box->SetActive(true);
    if (!box->AcceptsInput())
        std::abort();

    SScript script{data, size};
    while (script.More())
    {
        switch (script.Next() % 10)
        {
        case 0: // any 24-bit number as a character: surrogates and beyond Unicode too
        {
            const uint32_t low = script.Next();
            const uint32_t middle = script.Next();
            box->KeyboardChar(
                static_cast<int>(low | (middle << 8) | (static_cast<uint32_t>(script.Next()) << 16)));
            break;
        }
        case 1:
            box->KeyboardChar(script.Next());
            break;
        case 2:
            box->KeyboardKeyDown(script.Next() % 32);
            break;
        case 3:
        {
            const size_t count = std::min<size_t>(script.Next() % 64, size - script.m_At);
            box->SetText(std::string(reinterpret_cast<const char*>(data) + script.m_At, count));
            script.m_At += count;
            break;
        }
        case 4:
            box->KeyboardChar(8);
            break;
        case 5:
            box->SetPixelWidth(!box->IsPixelWidth());
            break;
        case 6:
            box->SetMaxWidth(static_cast<float>(static_cast<int8_t>(script.Next())) * 2.5f);
            break;
        case 7:
            box->SetTextAndMoveCaretToEnd(box->GetText());
            box->SetReplaceOnInput(true);
            break;
        case 8:
            box->SetMaxChars(static_cast<int8_t>(script.Next()));
            break;
        default:
            box->SetValidCharset((script.Next() & 1) != 0 ? std::string()
                                                          : ox::CEditBox::kDefaultValidCharset);
            break;
        }
        CheckEditBox(*box);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        RunCaption(data + 1, size - 1);
    else
        RunEditBoxScript(data + 1, size - 1);
    return 0;
}

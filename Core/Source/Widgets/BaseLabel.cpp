#include "Widgets/BaseLabel.h"

#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "Profiler/Profiler.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "Utilities/Hashing.h"
#include "Utilities/Log.h"
#include "Widgets/LabelEffect.h"
#include "Widgets/LabelTypingEffect.h"
#include "Widgets/TextWrap.h"
#include "Widgets/WidgetLookups.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_set>

namespace ox
{
OX_RTTI_IMPLEMENT(CBaseLabel, "CBaseLabel", 0x4)

namespace
{
constexpr uint32_t kNoOverflow = 0xFFFFFFFFu;

std::weak_ptr<CClassField> s_LineSpacingField;
std::weak_ptr<CClassField> s_FontNameField;
std::weak_ptr<CClassField> s_HorizontalAlignField;
std::weak_ptr<CClassField> s_VerticalAlignField;
std::weak_ptr<CClassField> s_OutlineColorField;

// The integer part of the value plus a half.
int32_t Round(float value)
{
    return static_cast<int32_t>(value + 0.5f);
}

} // namespace

bool CBaseLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBaseLabel;
    s_LineSpacingField = type->AddField(OX_RTTI_FIELD(type, C, m_LineSpacing, "", "Line Spacing"))
                         << FieldFlags{0x2000000};
    s_FontNameField = type->AddField(OX_RTTI_FIELD(type, C, m_FontName, "", "Font Name"))
                      << FieldFlags{CFF_TEXT3};
    AddFlagField(type, "Disable text alignment", DisableTextAlignmentFlag);
    AddFlagField(type, "Clamp text", ClampTextFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_AdjustLastLineWrap, "", "Adjust Last Line Wrap"));
    s_HorizontalAlignField = type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalAlign, "", "Horizontal Align"))
                             << FieldFlags{0x40};
    s_VerticalAlignField = type->AddField(OX_RTTI_FIELD(type, C, m_VerticalAlign, "", "Vertical Align"))
                           << FieldFlags{0x40};
    s_OutlineColorField = type->AddField(OX_RTTI_FIELD(type, C, m_OutlineColor, "", "Outline Color"))
                          << FieldCategory{"Graphics"};

    // The font, spacing, alignment and metric getters are script functions
    // of a non-const label (constness is part of a function's identity, which
    // script subclasses must match): forwarders bind them and call the
    // virtual getter, so an override still runs.
    type->AddFunction(MakeFunctionDef("Clear", &C::Clear, 2));
    type->AddFunction(MakeFunctionDef("SetCaption", &C::SetCaption, 2));
    type->AddFunction(MakeFunctionDef("SetTranslatedCaption", &C::SetTranslatedCaption, 2));
    type->AddFunction(MakeFunctionDef("GetCaption", &C::GetCaption, 2));
    type->AddFunction(MakeFunctionDef("SetFont", &C::SetFont, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetFont", +[](C& label) -> const std::string& { return label.GetFont(); }, 2));
    type->AddFunction(MakeFunctionDef("SetLineSpacing", &C::SetLineSpacing, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetLineSpacing", +[](C& label) { return label.GetLineSpacing(); }, 2));
    type->AddFunction(MakeFunctionDef("SetHorizontalAlign", &C::SetHorizontalAlign, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetHorizontalAlign", +[](C& label) { return label.GetHorizontalAlign(); }, 2));
    type->AddFunction(MakeFunctionDef("SetVerticalAlign", &C::SetVerticalAlign, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetVerticalAlign", +[](C& label) { return label.GetVerticalAlign(); }, 2));
    type->AddFunction(MakeFunctionDef("GetLineCount", &C::GetLineCount, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetAscender", +[](C& label) { return label.GetAscender(); }, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetDescender", +[](C& label) { return label.GetDescender(); }, 2));
    type->AddFunction(MakeForwardingFunctionDef(
        "GetLineHeight", +[](C& label) { return label.GetLineHeight(); }, 2));
    type->AddFunction(MakeFunctionDef("AdjustWidthToText", &C::AdjustWidthToText, 2));
    type->AddFunction(MakeFunctionDef("AdjustHeightToText", &C::AdjustHeightToText, 2));
    return true;
}

CBaseLabel::CBaseLabel()
{
    m_BoolFields |= TranslateTextFlag;
}

CBaseLabel::~CBaseLabel() = default;

// ---- Caption, font, spacing and alignment ------------------------------------------

void CBaseLabel::SetCaption(const std::string& caption)
{
    m_BoolFields |= TranslateTextFlag;
    m_Caption = caption;
    m_TranslationHash = 0;
    InvalidateLayout();
    RefreshText();
}

void CBaseLabel::SetTranslatedCaption(const std::string& caption)
{
    m_BoolFields &= ~TranslateTextFlag;
    m_Caption = caption;
    m_TranslationHash = 0;
    InvalidateLayout();
    RefreshText();
}

void CBaseLabel::Clear()
{
    SetCaption(std::string());
}

void CBaseLabel::SetFont(const std::string& fontName)
{
    m_FontName = fontName;
    NotifyFieldChanged(s_FontNameField.lock());
}

void CBaseLabel::SetLineSpacing(float spacing)
{
    m_LineSpacing = spacing;
    NotifyFieldChanged(s_LineSpacingField.lock());
}

void CBaseLabel::SetHorizontalAlign(EHorizontalAlign::TYPE align)
{
    m_HorizontalAlign = align;
    NotifyFieldChanged(s_HorizontalAlignField.lock());
}

void CBaseLabel::SetVerticalAlign(EVerticalAlign::TYPE align)
{
    m_VerticalAlign = align;
    NotifyFieldChanged(s_VerticalAlignField.lock());
}

void CBaseLabel::SetOverflowText(const std::string& text)
{
    m_OverflowText = text;
    InvalidateLayout();
}

void CBaseLabel::ReactToCaptionChange(const CClassField& field)
{
    CBaseLabel::OnPropertyChange(field);
    if (field.GetName() == "Caption")
        InvalidateLayout();
}

std::shared_ptr<IGfxFont> CBaseLabel::FindFont() const
{
    return WidgetFont(m_FontName);
}

// ---- Lines -----------------------------------------------------------------------

uint32_t CBaseLabel::GetLineCount()
{
    if (m_LayoutNeeded)
        LayOutText();
    return static_cast<uint32_t>(m_Lines.size());
}

float CBaseLabel::GetLineTop(uint32_t line)
{
    if (m_LayoutNeeded)
        LayOutText();
    return GetLineOffsetY(line);
}

float CBaseLabel::GetLineBaseline(uint32_t line)
{
    return GetLineTop(line) + m_Ascender;
}

float CBaseLabel::GetLineBottom(uint32_t line)
{
    return GetLineTop(line) + m_Ascender - m_Descender;
}

std::string CBaseLabel::GetDisplayText()
{
    std::string text;
    ComputeDisplayText(text);
    return text;
}

void CBaseLabel::ComputeDisplayText(std::string& text)
{
    if (!m_OverflowText.empty())
    {
        text = m_OverflowText; // handed on already translated
        return;
    }
    m_TranslationHash = 0;
    if (!IsTranslated())
    {
        text = m_Caption;
        return;
    }
    if (TranslateText(m_Caption, text) && WidgetIsDictionaryText(m_Caption))
        m_TranslationHash = HashText32(text);
}

std::string CBaseLabel::GetLayoutText()
{
    return ReplaceEscapedLineFeeds(GetDisplayText());
}

bool CBaseLabel::TranslateText(const std::string& key, std::string& result)
{
    return WidgetTranslate(key, result);
}

void CBaseLabel::LayOutText(uint32_t* overflow, std::vector<uint32_t>* starts)
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    const std::string text = GetLayoutText();
    std::vector<std::string> lines;
    std::vector<uint32_t> ownStarts;
    std::vector<uint32_t>& lineStarts = starts ? *starts : ownStarts;
    WrapTextToWidth(text, CWidget::GetWidth(), font, m_AdjustLastLineWrap, lines, lineStarts);
    const uint32_t rest = ClampLines(lines, lineStarts);

    PassOverflow(text, rest);
    if (overflow)
        *overflow = rest;
    ShowLines(lines, lineStarts);
}

void CBaseLabel::PassOverflow(const std::string& text, uint32_t rest)
{
    const std::shared_ptr<CBaseLabel> next = GetNextLabel();
    if (!next)
        return;
    // A chain that leads back to this label hands nothing round.
    std::unordered_set<const CBaseLabel*> visited{this};
    for (std::shared_ptr<CBaseLabel> walk = next; walk; walk = walk->GetNextLabel())
        if (!visited.insert(walk.get()).second)
            return;
    next->SetOverflowText(text.substr(std::min<size_t>(rest, text.size())));
}

uint32_t CBaseLabel::ClampLines(std::vector<std::string>& lines, std::vector<uint32_t>& starts) const
{
    if (!IsClampText())
        return kNoOverflow;
    const auto step = static_cast<float>(Round(m_LineHeight + m_LineSpacing));
    if (!(step > 0.0f))
        return kNoOverflow;
    const float fit = std::floor(CWidget::GetHeight() / step);
    const size_t max = fit > 0.0f ? static_cast<size_t>(std::min(fit, 4.0e9f)) : 0;
    if (lines.size() <= max)
        return kNoOverflow;
    const uint32_t rest = starts[max];
    lines.resize(max);
    starts.resize(max);
    return rest;
}

bool CBaseLabel::ShowLines(const std::vector<std::string>& texts, const std::vector<uint32_t>& starts)
{
    if (!PrepareTextLines(static_cast<uint32_t>(texts.size())))
        return false;
    OnLinesPrepared(starts);
    if (!ApplyLineTexts(texts))
        return false;
    m_LayoutNeeded = false;
    m_PositionsNeeded = true;
    return true;
}

bool CBaseLabel::PrepareTextLines(uint32_t count)
{
    while (m_Lines.size() < count)
    {
        std::shared_ptr<IGfxText2D> line = std::dynamic_pointer_cast<IGfxText2D>(AddGfx(GFX_TEXT));
        if (!line)
            return false;
        line->SetFontName(m_FontName);
        line->SetColor(GetColorAbsolute());
        line->SetOutlineColor(m_OutlineColor);
        line->SetVisible(IsVisible());
        line->SetPixelSnap(!IsTextAlignmentDisabled());
        line->SetHorizontalAlign(GetDrawableHorizontalAlign());
        line->SetVerticalAlign(GetDrawableVerticalAlign());
        m_Lines.push_back(std::move(line));
    }
    while (m_Lines.size() > count)
    {
        RemoveGfx(m_Lines.back());
        m_Lines.pop_back();
    }
    return true;
}

bool CBaseLabel::SetLineText(uint32_t line, const std::string& text)
{
    if (line >= m_Lines.size())
        return false;
    m_Lines[line]->SetText(text);
    return true;
}

std::string CBaseLabel::GetLineText(uint32_t line) const
{
    return line < m_Lines.size() ? m_Lines[line]->GetText() : std::string();
}

bool CBaseLabel::ApplyLineTexts(const std::vector<std::string>& texts)
{
    if (texts.size() != m_Lines.size())
        return false;
    for (uint32_t i = 0; i < texts.size(); ++i)
        SetLineText(i, texts[i]);
    return true;
}

void CBaseLabel::SetDisableTextAlignment(bool disable)
{
    if (disable)
        m_BoolFields |= DisableTextAlignmentFlag;
    else
        m_BoolFields &= ~DisableTextAlignmentFlag;
    for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
        line->SetPixelSnap(!disable);
}

STextBounds CBaseLabel::GetTextBounds()
{
    RefreshLayout();
    STextBounds bounds;
    if (m_Lines.empty())
        return bounds;
    const auto n = static_cast<float>(m_Lines.size());
    bounds.top = GetLineOffsetY(0);
    bounds.bottom = bounds.top + (n - 1.0f) * (m_LineSpacing + m_LineHeight) + m_LineHeight;
    bounds.left = GetLineOffsetX(0);
    bounds.right = bounds.left + m_Lines[0]->GetTextWidth();
    for (uint32_t i = 1; i < m_Lines.size(); ++i)
    {
        const float x = GetLineOffsetX(i);
        bounds.left = std::min(bounds.left, x);
        bounds.right = std::max(bounds.right, x + m_Lines[i]->GetTextWidth());
    }
    return bounds;
}

void CBaseLabel::PositionLines()
{
    for (uint32_t i = 0; i < m_Lines.size(); ++i)
    {
        matrix4 transform;
        transform.m[12] = GetLineOffsetX(i);
        transform.m[13] = GetLineOffsetY(i);
        m_Lines[i]->SetTransform(transform);
    }
    m_PositionsNeeded = false;
    OnLinesPositioned();
}

float CBaseLabel::GetLineOffsetY(uint32_t line)
{
    if (line >= GetLineCount())
        return 0.0f;
    if (!(m_LineHeight > 0.0f))
        UpdateFontMetrics();
    const int32_t lh = Round(m_LineHeight);
    const int32_t height = Round(CWidget::GetHeight());
    const int32_t step = lh + Round(m_LineSpacing);
    const auto n = static_cast<int32_t>(m_Lines.size());
    const auto i = static_cast<int32_t>(line);
    const int32_t free = height - (n > 0 ? lh : 0);
    const int32_t gaps = n >= 2 ? n - 1 : 0;
    switch (GetVerticalAlign())
    {
    case EVerticalAlign::TOP:
        return static_cast<float>(i * step);
    case EVerticalAlign::CENTER:
        return static_cast<float>(i * step + (free - gaps * step) / 2);
    case EVerticalAlign::BOTTOM:
        return static_cast<float>(free + i * step - gaps * step);
    case EVerticalAlign::SPREAD:
        // Signed: a label lower than one line spreads its lines upwards.
        return i == 0 ? 0.0f : static_cast<float>((height - lh) * i / (n - 1));
    default:
        return 0.0f;
    }
}

float CBaseLabel::GetLineOffsetX(uint32_t line)
{
    if (line >= GetLineCount())
        return 0.0f;
    const int32_t w = Round(m_Lines[line]->GetTextWidth());
    const int32_t width = Round(CWidget::GetWidth());
    switch (GetHorizontalAlign())
    {
    case EHorizontalAlign::LEFT:
        return 0.0f;
    case EHorizontalAlign::RIGHT:
        return static_cast<float>(width - w);
    default:
        return static_cast<float>((width - w) / 2);
    }
}

int32_t CBaseLabel::GetDrawableHorizontalAlign() const
{
    switch (GetHorizontalAlign())
    {
    case EHorizontalAlign::RIGHT:
        return 2;
    case EHorizontalAlign::CENTER:
        return 1;
    default:
        return 0;
    }
}

int32_t CBaseLabel::GetDrawableVerticalAlign() const
{
    switch (GetVerticalAlign())
    {
    case EVerticalAlign::CENTER:
    case EVerticalAlign::SPREAD:
        return 1;
    case EVerticalAlign::BOTTOM:
        return 2;
    default:
        return 0;
    }
}

// ---- Measuring ---------------------------------------------------------------------

void CBaseLabel::UpdateFontMetrics()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    m_Ascender = font ? static_cast<float>(font->GetAscender()) : 0.0f;
    m_Descender = font ? static_cast<float>(font->GetDescender()) : 0.0f;
    m_LineHeight = font ? static_cast<float>(font->GetLineHeight()) : 0.0f;
    for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
        line->SetFontName(m_FontName);
}

void CBaseLabel::AdjustWidthToText()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    std::vector<std::string> paragraphs;
    std::vector<uint32_t> starts;
    SplitTextParagraphs(GetLayoutText(), paragraphs, starts);
    float widest = 0.0f;
    for (const std::string& paragraph : paragraphs)
        widest = std::max(widest, font->MeasureText(paragraph, nullptr, nullptr));
    SetWidth(static_cast<float>(static_cast<int32_t>(std::ceil(widest))));
}

void CBaseLabel::AdjustHeightToText()
{
    LayOutText();
    PositionLines();
    // No line needs no height (n - 1 gaps would be negative).
    const auto n = static_cast<float>(m_Lines.size());
    SetHeight(m_Lines.empty() ? 0.0f : (n - 1.0f) * m_LineSpacing + n * m_LineHeight);
}

// ---- Text effect -------------------------------------------------------------------

void CBaseLabel::SetEffect(std::unique_ptr<CLabelEffect> effect)
{
    if (m_Effect)
        m_Effect->Stop(*this);
    m_Effect = std::move(effect);
    if (m_Effect)
        m_Effect->Start(*this);
}

void CBaseLabel::StartTypingEffect(const std::string& text, float duration, float displayTime)
{
    SetEffect(nullptr);
    SetCaption(text);
    LayOutText();
    PositionLines();
    SetEffect(std::make_unique<CLabelTypingEffect>(text, duration, displayTime));
}

// ---- Inherited ---------------------------------------------------------------------

bool CBaseLabel::CanFastForward(float& time)
{
    return m_Effect != nullptr || CWidget::CanFastForward(time);
}

void CBaseLabel::FastForward()
{
    CWidget::FastForward();
    if (m_Effect)
    {
        const std::unique_ptr<CLabelEffect> effect = std::move(m_Effect);
        effect->Stop(*this);
    }
}

void CBaseLabel::OnLoadResources()
{
    ProfileScope sample("Label::OnLoadResources");
    LayOutText();
}

void CBaseLabel::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (m_OverflowText.empty() && m_TranslationHash != 0 && IsTranslated())
    {
        // The caption was a dictionary text when it was laid out: only its
        // translation can have changed (the layout computes the hash again).
        // Into a kept string, so an idle label does not allocate per frame.
        TranslateText(m_Caption, m_TranslationScratch);
        if (HashText32(m_TranslationScratch) != m_TranslationHash)
            InvalidateLayout();
    }
    if (m_Effect)
    {
        m_Effect->Update(*this, deltaTime);
        if (m_Effect && m_Effect->IsFinished(*this))
        {
            const std::unique_ptr<CLabelEffect> effect = std::move(m_Effect);
            effect->Stop(*this);
        }
    }
    RefreshLayout();
}

void CBaseLabel::PreRender()
{
    CWidget::PreRender();
    RefreshLayout();
}

void CBaseLabel::RefreshLayout()
{
    if (m_LayoutNeeded)
        LayOutText();
    if (m_PositionsNeeded)
        PositionLines();
}

float CBaseLabel::GetHeight() const
{
    // A derived class may change its size while laying out.
    const_cast<CBaseLabel&>(*this).RefreshLayout();
    return CWidget::GetHeight();
}

float CBaseLabel::GetWidth() const
{
    const_cast<CBaseLabel&>(*this).RefreshLayout();
    return CWidget::GetWidth();
}

void CBaseLabel::TransformColor()
{
    CWidget::TransformColor();
    const color& absolute = GetColorAbsolute();
    for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
        line->SetColor(absolute);
}

void CBaseLabel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    // Stops at any label seen before, so a loop of next labels ends.
    std::unordered_set<const CBaseLabel*> visited{this};
    for (std::shared_ptr<CBaseLabel> next = GetNextLabel(); next && visited.insert(next.get()).second;
         next = next->GetNextLabel())
        pairs.emplace_back(next->GetFont(), m_Caption);
    CWidget::GatherFontTexts(pairs);
}

bool CBaseLabel::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    const std::string name = GetNameAbsolute();
    std::string text = name + " reason:";
    const bool nonInteger = AppendNonIntegerPlacement(text);
    if (nonInteger && reporter)
        reporter->Report("Non-integer values", text, 0, GetGUID());
    if (m_LineSpacing != 0.0f && reporter)
        reporter->Report("Deprecated \"Line Spacing\" param used in label", name, 0, GetGUID());

    const auto height = static_cast<int32_t>(GetHeight());
    const auto width = static_cast<int32_t>(GetWidth());
    float linesHeight = 0.0f;
    float widest = 0.0f;
    for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
    {
        linesHeight += line->GetTextHeight();
        widest = std::max(widest, line->GetTextWidth());
    }
    const bool tooHigh = height < static_cast<int32_t>(linesHeight);
    const bool tooWide = width < static_cast<int32_t>(widest);
    if ((tooHigh || tooWide) && reporter)
    {
        const char* what = tooHigh && tooWide ? " - text is too high and wide"
                           : tooHigh          ? " - text is too high"
                                              : " - text is too wide";
        reporter->Report("Text does not fit into label", name + what, 0, VELL_GUID{});
    }
    const bool base = CWidget::CheckTriggerConnections(reporter);
    return base && !nonInteger && !tooHigh && !tooWide;
}

int CBaseLabel::LoadMissingField(std::string_view name, std::string_view group, const std::string& value)
{
    static const char* const kFunction = "ox::CBaseLabel::LoadMissingField";
    if (name == "Background")
        OX_LOG_WARNING(kFunction, 1,
                       "Background in Label is deprecated! Use LabelWithBackground instead! Object %s",
                       GetNameAbsolute().c_str());
    else if (name == "Adjust Width")
        OX_LOG_WARNING(kFunction, 1, "Adjust Width in Label is deprecated! Object %s",
                       GetNameAbsolute().c_str());
    return CWidget::LoadMissingField(name, group, value);
}

void CBaseLabel::Deinitialize(uint32_t reason)
{
    if (m_Effect)
    {
        const std::unique_ptr<CLabelEffect> effect = std::move(m_Effect);
        effect->Stop(*this);
    }
    CWidget::Deinitialize(reason);
}

void CBaseLabel::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (loaded)
        return;
    UpdateFontMetrics();
    RefreshText();
    LayOutText();
}

void CBaseLabel::OnLoad()
{
    CWidget::OnLoad();
    UpdateFontMetrics();
    RefreshText();
    LayOutText();
}

void CBaseLabel::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Width" || name == "Height" || name == "Caption" || name == "Adjust Last Line Wrap")
    {
        InvalidateLayout();
    }
    else if (name == "Font Name")
    {
        InvalidateLayout();
        UpdateFontMetrics();
    }
    else if (name == "Outline Color")
    {
        for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
            line->SetOutlineColor(m_OutlineColor);
    }
    else if (name == "Horizontal Align")
    {
        m_PositionsNeeded = true;
        for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
            line->SetHorizontalAlign(GetDrawableHorizontalAlign());
    }
    else if (name == "Vertical Align")
    {
        m_PositionsNeeded = true;
        for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
            line->SetVerticalAlign(GetDrawableVerticalAlign());
    }
    else if (name == "Line Spacing")
    {
        m_PositionsNeeded = true;
    }
    else if (name == "Disable text alignment")
    {
        for (const std::shared_ptr<IGfxText2D>& line : m_Lines)
            line->SetPixelSnap(!IsTextAlignmentDisabled());
    }
    else if (name == "Clamp text")
    {
        m_LayoutNeeded = true;
    }
}
} // namespace ox

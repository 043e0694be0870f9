#include "Widgets/EditBox.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Input/IInput.h"
#include "Input/ILowLevelInputSource.h"
#include "Input/InputKeyCodes.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "Platform/DispatchQueue.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Threading/Thread.h"
#include "Utilities/Utilities.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CEditBox, "CEditBox", 0)

const char* const CEditBox::kDefaultValidCharset =
    "zxcvbnmasdfghjklqwertyuiopZXCVBNMASDFGHJKLQWERTYUIOP 1234567890~!@#$%^&*()_+{}:\"|<>?,./;'\\[]=-'";

namespace
{
constexpr const char* kCaret = "|";
constexpr float kBlinkHalfPeriod = 0.5f;
// The blink step per frame while the hierarchy is edited (no frame time then).
constexpr float kEditBlinkStep = 0.05f;

// The text is kept valid UTF-8, so code points start at every byte that is
// not a continuation byte.
bool IsLeadByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

int Utf8Length(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), IsLeadByte));
}

// The byte offset of code point `position`; the size at or past the end.
size_t Utf8Offset(std::string_view text, int position)
{
    size_t offset = 0;
    for (; offset < text.size(); ++offset)
    {
        if (IsLeadByte(text[offset]) && position-- == 0)
            break;
    }
    return offset;
}

// At most count code points from position on.
std::string Utf8Substr(std::string_view text, int position, int count)
{
    const size_t begin = Utf8Offset(text, position);
    const size_t end = begin + Utf8Offset(text.substr(begin), count);
    return std::string(text.substr(begin, end - begin));
}

void Utf8Erase(std::string& text, int position)
{
    const size_t begin = Utf8Offset(text, position);
    text.erase(begin, Utf8Offset(std::string_view(text).substr(begin), 1));
}

// Drops every byte that does not start a well-formed sequence (a stray
// continuation byte, a cut or overlong sequence, a surrogate, a code point
// above U+10FFFF).
std::string DropInvalidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        const std::string_view sequence = text.substr(i, length);
        if (sequence.size() == length && Util::IsValidUtf8(sequence))
        {
            out.append(sequence);
            i += length;
        }
        else
        {
            ++i;
        }
    }
    return out;
}

bool ContainsCodePoint(const std::string& set, uint32_t codePoint)
{
    const char* cursor = set.data();
    const char* const end = cursor + set.size();
    while (cursor < end)
    {
        if (Util::Utf8Decode(cursor, end) == codePoint)
            return true;
    }
    return false;
}

std::string Translated(const std::string& text)
{
    std::string out;
    WidgetTranslate(text, out);
    return out;
}

std::shared_ptr<IInput> EngineInput()
{
    return WidgetEngineInput();
}

matrix4 Translation(float x, float y)
{
    matrix4 transform;
    transform.m[12] = x;
    transform.m[13] = y;
    return transform;
}
} // namespace

bool CEditBox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CEditBox;
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxWidth, "", "Max Width"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FontName, "", "Font Name")) << FieldFlags{CFF_TEXT3};
    type->AddField(OX_RTTI_FIELD(type, C, m_ValidCharset, "", "Valid Charset")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_InvalidCharset, "", "Invalid Charset")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_Active, "", "Active"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PixelWidth, "", "Pixel Width"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalAlign, "", "Horizontal Align"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_VerticalAlign, "", "Vertical Align"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_RuntimeFont, "", "Runtime font"));
    widgets::AddActionList(type, "OnAccept");
    widgets::AddActionList(type, "OnCancel");
    type->AddTriggerDef(MakeTriggerDef<void()>("OnAccept"));
    type->AddFunction(MakeFunctionDef("Clear", &C::Clear, 0));
    return true;
}

// ---- Properties and state --------------------------------------------------------------

void CEditBox::ReportChange(const char* name)
{
    if (const std::shared_ptr<CClassField> field = FindPropertyField("", name))
        OnPropertyChange(*field);
}

void CEditBox::SetActive(bool active)
{
    m_Active = active;
    ReportChange("Active");
}

void CEditBox::SetMaxWidth(float width)
{
    m_MaxWidth = width;
    ReportChange("Max Width");
}

void CEditBox::SetPixelWidth(bool pixelWidth)
{
    m_PixelWidth = pixelWidth;
    ReportChange("Pixel Width");
}

void CEditBox::SetFontName(const std::string& name)
{
    m_FontName = name;
    ReportChange("Font Name");
}

void CEditBox::SetValidCharset(const std::string& charset)
{
    m_ValidCharset = charset;
    ReportChange("Valid Charset");
    RefreshText();
}

const std::string& CEditBox::GetValidCharset()
{
    // Translated on every use: a language change changes the allowed characters at once.
    m_TranslatedValidCharset = Translated(m_ValidCharset);
    return m_TranslatedValidCharset;
}

void CEditBox::SetMaxChars(int count)
{
    m_MaxChars = std::max(count, 0);
}

void CEditBox::SetText(const std::string& text)
{
    std::string valid = DropInvalidUtf8(text);
    const int limit = m_MaxChars != 0 ? std::min(m_MaxChars, kMaxCodePoints) : kMaxCodePoints;
    if (Utf8Length(valid) > limit)
        valid = Utf8Substr(valid, 0, limit);
    m_Text = std::move(valid);
    ClampText();
    RefreshText();
}

void CEditBox::SetTextAndMoveCaretToEnd(const std::string& text)
{
    SetText(text);
    m_Caret = Utf8Length(m_Text);
    RefreshText();
}

void CEditBox::Clear()
{
    m_Text.clear();
    m_Caret = 0;
    RefreshText();
}

void CEditBox::SetDisplayFilter(DisplayFilter filter)
{
    m_DisplayFilter = std::move(filter);
    RefreshText();
}

float CEditBox::GetFontSize() const
{
    const std::shared_ptr<IGfxFont> font = WidgetFont(m_FontName);
    return font ? font->GetSize() : 10.0f;
}

void CEditBox::EnsureCharacters(const std::string& text)
{
    const std::shared_ptr<IGfxFont> font = WidgetFont(m_FontName);
    if (!font || font->HasCharacters(text))
        return;
    CharacterSet missing;
    font->CollectMissingCharacters(text, missing);
    font->CreateMissingCharacters(missing);
}

bool CEditBox::IsCharacterSupported(uint32_t codePoint) const
{
    // The font may answer through its fallback font.
    const std::shared_ptr<IGfxFont> font = WidgetFont(m_FontName);
    return font && font->CanRenderCharacter(codePoint);
}

int CEditBox::CharacterLimit() const
{
    const double limit = std::floor(static_cast<double>(m_MaxWidth) + 0.5);
    if (!(limit > 0.0))
        return 0;
    return limit >= kMaxCodePoints ? kMaxCodePoints : static_cast<int>(limit);
}

// ---- Input -------------------------------------------------------------------------

bool CEditBox::AcceptsInput() const
{
    if (!m_Active || !IsVisible())
        return false;
    const CHierarchyObject* dialog = GetParent().get();
    while (dialog && !dynamic_cast<const IDialogRole*>(dialog))
        dialog = dialog->GetParent().get();
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return dialog && hierarchy && hierarchy->GetTopDialog().get() == dialog;
}

bool CEditBox::IsCharacterAllowed(uint32_t codePoint)
{
    const std::string& valid = GetValidCharset();
    if (!valid.empty() && !ContainsCodePoint(valid, codePoint))
        return false;
    const std::string invalid = Translated(m_InvalidCharset);
    if (!invalid.empty() && ContainsCodePoint(invalid, codePoint))
        return false;
    return !m_RuntimeFont || IsCharacterSupported(codePoint);
}

void CEditBox::InsertCharacter(uint32_t codePoint)
{
    std::string encoded;
    Util::AppendUtf8(encoded, codePoint);
    m_Text.insert(Utf8Offset(m_Text, m_Caret), encoded);
    ++m_Caret;
}

bool CEditBox::KeyboardChar(int character)
{
    if (!AcceptsInput())
        return false;
    if (character == 8)
    {
        if (m_ReplaceOnInput)
        {
            m_ReplaceOnInput = false;
            Clear();
        }
        else if (!m_Text.empty() && m_Caret > 0)
        {
            Utf8Erase(m_Text, --m_Caret);
            RefreshText();
        }
        return true;
    }
    if (character < 32 || character == 127 || character == '&' || character == '<' || character == '>')
        return false;
    // A lone surrogate or a number beyond Unicode has no UTF-8 form.
    if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
        return false;
    const auto codePoint = static_cast<uint32_t>(character);
    if (!IsCharacterAllowed(codePoint))
        return false;
    if (m_ReplaceOnInput)
    {
        m_ReplaceOnInput = false;
        Clear();
    }
    const int length = Utf8Length(m_Text);
    if (!m_PixelWidth)
    {
        // A full box swallows the character.
        if (length < CharacterLimit())
        {
            InsertCharacter(codePoint);
            RefreshText();
        }
        return true;
    }
    const int limit = m_MaxChars != 0 ? std::min(m_MaxChars, kMaxCodePoints) : kMaxCodePoints;
    if (length < limit)
        InsertCharacter(codePoint);
    // The refresh cuts what no longer fits the width.
    RefreshText();
    return true;
}

bool CEditBox::KeyboardKeyDown(int key)
{
    if (!AcceptsInput())
        return false;
    const int length = Utf8Length(m_Text);
    switch (key)
    {
    case EInputKeyCode::Right:
    case EInputKeyCode::Left:
    case EInputKeyCode::Home:
    case EInputKeyCode::End:
        m_ReplaceOnInput = false;
        if (key == EInputKeyCode::Right)
            m_Caret = std::min(m_Caret + 1, length);
        else if (key == EInputKeyCode::Left)
            m_Caret = std::max(m_Caret - 1, 0);
        else
            m_Caret = key == EInputKeyCode::Home ? 0 : length;
        RefreshText();
        break;
    case EInputKeyCode::Delete:
        if (m_ReplaceOnInput)
        {
            m_ReplaceOnInput = false;
            Clear();
        }
        else if (m_Caret < length)
        {
            Utf8Erase(m_Text, m_Caret);
            RefreshText();
        }
        break;
    case EInputKeyCode::Return:
    {
        // Alt, Shift, Ctrl or the Windows key held: not an accept.
        const std::shared_ptr<IInput> input = EngineInput();
        if (!input || input->GetModifiers() == 0)
        {
            FireTrigger("OnAccept");
            FireActions("OnAccept");
        }
        break;
    }
    case EInputKeyCode::Escape:
        FireActions("OnCancel");
        break;
    default:
        break;
    }
    return true;
}

void CEditBox::FillKeyboardRect(float rect[4])
{
    const vec2& position = GetPositionAbsolute();
    rect[0] = position.x - GetPivot().x;
    rect[1] = position.y - GetPivot().y;
    rect[2] = rect[0] + GetWidth();
    rect[3] = rect[1] + GetHeight();
}

void CEditBox::Click(int32_t type, const vec2& position)
{
    CWidget::Click(type, position);
    if (type != EClickType::TOUCH || !IsMainThread())
        return;
    const std::shared_ptr<IInput> input = EngineInput();
    if (!input || !input->IsOnScreenKeyboardAvailable())
        return;
    float rect[4];
    FillKeyboardRect(rect);
    SOnScreenKeyboardRequest request;
    request.value = 1;
    request.screenRect = rect;
    input->ShowOnScreenKeyboard(&request);
}

// ---- Drawing ---------------------------------------------------------------------------

void CEditBox::CreateDrawables()
{
    for (std::shared_ptr<IGfxText2D>* gfx : {&m_TextGfx, &m_CaretGfx})
    {
        if (*gfx)
            RemoveGfx(*gfx);
        *gfx = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
        if (!*gfx)
            continue;
        (*gfx)->SetFontName(m_FontName);
        (*gfx)->SetAlphaMode(EGfxAlphaMode::DEFAULT);
        (*gfx)->SetColor(GetColorAbsolute());
    }
    if (m_CaretGfx)
        m_CaretGfx->SetText(kCaret);
    RefreshText();
    RefreshVisibility();
}

void CEditBox::ClampText()
{
    if (!m_PixelWidth)
    {
        const int limit = CharacterLimit();
        if (Utf8Length(m_Text) > limit)
            m_Text = Utf8Substr(m_Text, 0, limit);
    }
    m_Caret = std::min(m_Caret, Utf8Length(m_Text));
}

void CEditBox::RefreshText()
{
    if (!m_TextGfx)
        return;
    if (m_RuntimeFont)
        EnsureCharacters(m_Text);
    const auto shown = [this](const std::string& text)
    { return m_DisplayFilter ? m_DisplayFilter(text) : text; };
    m_TextGfx->SetText(shown(m_Text));
    if (m_PixelWidth && m_MaxWidth > 0.0f)
    {
        std::string text = m_Text;
        while (!text.empty() && m_TextGfx->GetTextWidth() > m_MaxWidth)
        {
            Utf8Erase(text, Utf8Length(text) - 1);
            m_TextGfx->SetText(shown(text));
        }
        m_Caret = std::min(m_Caret, Utf8Length(text));
        m_Text = std::move(text);
    }

    const float width = m_TextGfx->GetTextWidth();
    const float height = m_TextGfx->GetTextHeight();
    const float x = m_HorizontalAlign == 2   ? (GetWidth() - width) * 0.5f
                    : m_HorizontalAlign == 1 ? GetWidth() - width
                                             : 0.0f;
    const float y = m_VerticalAlign == 2   ? (GetHeight() - height) * 0.5f
                    : m_VerticalAlign == 3 ? GetHeight() - height
                                           : 0.0f;
    m_TextGfx->SetTransform(Translation(x, y));
    if (m_CaretGfx)
        m_CaretGfx->SetTransform(Translation(x + GetCaretOffset(), y));
}

float CEditBox::GetCaretOffset()
{
    if (!m_CaretGfx)
        return 0.0f;
    // The caret glyph is centred on its position.
    float offset = -0.5f * m_CaretGfx->GetTextWidth();
    if (m_Caret == 0)
        return offset;
    if (m_Caret == Utf8Length(m_Text))
        return offset + (m_TextGfx ? m_TextGfx->GetTextWidth() : 0.0f);
    const std::string shown = m_DisplayFilter ? m_DisplayFilter(m_Text) : m_Text;
    m_CaretGfx->SetText(Utf8Substr(shown, 0, m_Caret));
    offset += m_CaretGfx->GetTextWidth();
    m_CaretGfx->SetText(kCaret);
    return offset;
}

void CEditBox::RefreshVisibility()
{
    const bool visible = IsVisible();
    if (m_TextGfx)
        m_TextGfx->SetVisible(visible);
    if (m_CaretGfx)
        m_CaretGfx->SetVisible(visible && m_CaretShown);
}

// ---- Inherited ---------------------------------------------------------------------

void CEditBox::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (!m_Active)
        return;
    m_BlinkTimer += IsHierarchyFlagSet() ? kEditBlinkStep : deltaTime;
    if (m_BlinkTimer > kBlinkHalfPeriod)
    {
        m_CaretShown = !m_CaretShown;
        m_BlinkTimer -= kBlinkHalfPeriod;
        RefreshVisibility();
    }
}

void CEditBox::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
        CreateDrawables();
}

void CEditBox::OnLoad()
{
    CWidget::OnLoad();
    CreateDrawables();
}

void CEditBox::Deinitialize(uint32_t reason)
{
    CWidget::Deinitialize(reason);
    m_TextGfx.reset();
    m_CaretGfx.reset();
}

void CEditBox::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Active")
    {
        if (m_Active)
        {
            m_BlinkTimer = 0.0f;
            m_Caret = Utf8Length(m_Text);
            m_CaretShown = true;
            RefreshText();
        }
        else
        {
            m_CaretShown = false;
        }
        RefreshVisibility();
    }
    else if (name == "Font Name")
    {
        CreateDrawables();
        ClampText();
        RefreshText();
    }
    else if (name == "Max Width" || name == "Pixel Width" || name == "Horizontal Align")
    {
        ClampText();
        RefreshText();
    }
    else if (name == "Vertical Align" || name == "Width" || name == "Height")
    {
        RefreshText();
    }
}

void CEditBox::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    RefreshVisibility();
    // Asked on the next dispatch for the state of now; a box gone by then asks nothing.
    const bool visible = IsVisible();
    std::array<float, 4> rect{};
    FillKeyboardRect(rect.data());
    DispatchQueue::Post(
        [weak = GetWeakSelf(), visible, rect]
        {
            const std::shared_ptr<IInput> input = EngineInput();
            if (weak.expired() || !input)
                return;
            if (!visible)
            {
                input->HideOnScreenKeyboard();
                return;
            }
            SOnScreenKeyboardRequest request;
            request.value = 1;
            request.screenRect = rect.data();
            input->ShowOnScreenKeyboard(&request);
        },
        0);
}

void CEditBox::TransformColor()
{
    CWidget::TransformColor();
    const color& absolute = GetColorAbsolute();
    for (const std::shared_ptr<IGfxText2D>& gfx : {m_TextGfx, m_CaretGfx})
        if (gfx)
            gfx->SetColor(absolute);
}

void CEditBox::AssignRenderPriorities(bool changed)
{
    CWidget::AssignRenderPriorities(changed);
    // One number more, so the caret is drawn above the text.
    if (!m_CaretGfx)
        return;
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    m_CaretGfx->SetRenderPriority(renderer ? static_cast<uint32_t>(renderer->NextId()) : GetDepthOrder());
}

void CEditBox::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CWidget::GatherFontTexts(pairs);
    pairs.emplace_back(m_FontName, m_ValidCharset + kCaret);
}

bool CEditBox::GetTextFontName(std::string_view property, int contentKind, std::vector<std::string>& fonts,
                               std::string& text)
{
    if (property != "Valid Charset")
        return CWidget::GetTextFontName(property, contentKind, fonts, text);
    fonts.push_back(m_FontName);
    text += kCaret;
    return true;
}
} // namespace ox

#pragma once

// A one-line text input: it draws its UTF-8 text and a blinking caret "|"
// with two text drawables, takes characters and editing keys while it is
// active, visible and in the top dialog, limits the text by characters or by
// drawn width, and filters typed characters through an allowed and a
// forbidden set (both translated, so they can be localised).

#include "Widgets/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
class IGfxText2D;

class CEditBox : public CWidget
{
    OX_RTTI_CLASS(CEditBox, CWidget)
public:
    // The characters that may be typed by default.
    static const char* const kDefaultValidCharset;
    // No text grows beyond this many code points, whatever the limits say:
    // zero-width characters would otherwise grow a pixel-limited box without end.
    static constexpr int kMaxCodePoints = 256;

    // What the text drawable shows instead of the text (a password mask, say).
    using DisplayFilter = std::function<std::string(const std::string&)>;

    // ---- Properties and state ------------------------------------------------------
    // The setters of declared properties write them as an editor would, so
    // OnPropertyChange reacts.
    virtual bool IsActive() const { return m_Active; }
    virtual void SetActive(bool active);
    virtual const std::string& GetText() const { return m_Text; }
    // Invalid UTF-8 sequences are dropped; the text is then cut to the
    // character limits (in pixel mode the refresh cuts it to the width).
    virtual void SetText(const std::string& text);
    void SetTextAndMoveCaretToEnd(const std::string& text);
    // The first typed character, Backspace or Delete replaces the whole text.
    void SetReplaceOnInput(bool replace) { m_ReplaceOnInput = replace; }
    bool IsReplaceOnInput() const { return m_ReplaceOnInput; }
    virtual float GetMaxWidth() const { return m_MaxWidth; }
    virtual void SetMaxWidth(float width);
    // A limit for typing in pixel mode and for SetText in both modes; 0 none.
    virtual int GetMaxChars() const { return m_MaxChars; }
    virtual void SetMaxChars(int count);
    virtual bool IsPixelWidth() const { return m_PixelWidth; }
    virtual void SetPixelWidth(bool pixelWidth);
    // The size of the font "Font Name"; 10 without that font.
    virtual float GetFontSize() const;
    virtual const std::string& GetFontName() const { return m_FontName; }
    virtual void SetFontName(const std::string& name);
    virtual void SetValidCharset(const std::string& charset);
    // "Valid Charset" translated for the current language.
    virtual const std::string& GetValidCharset();
    // Empties the text and puts the caret at 0.
    virtual void Clear();
    // Has a font that makes characters at run time make those of the text.
    virtual void EnsureCharacters(const std::string& text);
    // Whether the font of "Font Name" can draw the character; false without that font.
    virtual bool IsCharacterSupported(uint32_t codePoint) const;
    int GetCaret() const { return m_Caret; }
    void SetDisplayFilter(DisplayFilter filter);

    // The caret drawable's x relative to the text drawable.
    float GetCaretOffset();
    // Active, visible, and inside the dialog on top of the open-dialog stack.
    bool AcceptsInput() const;

    // ---- Inherited ----------------------------------------------------------------------
    bool KeyboardKeyDown(int key) override;
    bool KeyboardChar(int character) override;
    void Click(int32_t type, const vec2& position) override;
    void Update(float deltaTime) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void Deinitialize(uint32_t reason) override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    void TransformColor() override;
    void AssignRenderPriorities(bool changed) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;
    bool GetTextFontName(std::string_view property, int contentKind, std::vector<std::string>& fonts,
                         std::string& text) override;

private:
    void CreateDrawables();
    // Shows the text, cuts it to the width in pixel mode, aligns it and
    // places the caret.
    void RefreshText();
    void ClampText();
    void RefreshVisibility();
    // int("Max Width" + 0.5), within 0..kMaxCodePoints.
    int CharacterLimit() const;
    bool IsCharacterAllowed(uint32_t codePoint);
    void InsertCharacter(uint32_t codePoint);
    // The screen rectangle (left, top, right, bottom) for an on-screen keyboard.
    void FillKeyboardRect(float rect[4]);
    // Reports a change of the declared property of that name as an editor
    // would, so OnPropertyChange reacts.
    void ReportChange(const char* name);

    float m_MaxWidth = 16.0f;
    std::string m_FontName = "Default";
    std::string m_ValidCharset = kDefaultValidCharset;
    std::string m_InvalidCharset;
    bool m_Active = false;
    bool m_PixelWidth = false;
    int m_HorizontalAlign = 0;
    int m_VerticalAlign = 1;
    bool m_RuntimeFont = false;

    std::string m_Text;
    int m_Caret = 0;
    bool m_ReplaceOnInput = false;
    int m_MaxChars = 0;
    std::string m_TranslatedValidCharset;
    DisplayFilter m_DisplayFilter;
    std::shared_ptr<IGfxText2D> m_TextGfx;
    std::shared_ptr<IGfxText2D> m_CaretGfx;
    bool m_CaretShown = false;
    float m_BlinkTimer = 0.0f;
};
} // namespace ox

#pragma once

// The base of every widget that shows text. A label shows its caption (or
// its translation, or the rest of the previous label of a chain) as one text
// drawable per laid-out line. Changes only mark the layout and the line
// positions as needed; the work is done at the next use.

#include "Widgets/TextAlign.h"
#include "Widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ox
{
class IGfxFont;
class IGfxText2D;
class CLabelEffect;

// Bounds of a label's laid-out lines inside the label.
struct STextBounds
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class CBaseLabel : public CWidget
{
    OX_RTTI_CLASS(CBaseLabel, CWidget)
public:
    // Bits of the flags word.
    enum : uint32_t
    {
        ClampTextFlag = 0x200,
        TranslateTextFlag = 0x8000,
        DisableTextAlignmentFlag = 0x40000000,
    };

    CBaseLabel();
    ~CBaseLabel() override;

    // ---- Caption, font, spacing and alignment ----------------------------------------
    // Sets "Translate text": the caption is a dictionary key.
    virtual void SetCaption(const std::string& caption);
    // Clears "Translate text": the text is shown as given.
    virtual void SetTranslatedCaption(const std::string& caption);
    virtual const std::string& GetCaption() const { return m_Caption; }
    // Empties the caption.
    void Clear();
    virtual void SetFont(const std::string& fontName);
    virtual const std::string& GetFont() const { return m_FontName; }
    // These set the reflected property, so the property reaction runs.
    virtual void SetLineSpacing(float spacing);
    virtual float GetLineSpacing() const { return m_LineSpacing; }
    virtual void SetHorizontalAlign(EHorizontalAlign::TYPE align);
    virtual EHorizontalAlign::TYPE GetHorizontalAlign() const
    {
        return static_cast<EHorizontalAlign::TYPE>(m_HorizontalAlign);
    }
    virtual void SetVerticalAlign(EVerticalAlign::TYPE align);
    virtual EVerticalAlign::TYPE GetVerticalAlign() const
    {
        return static_cast<EVerticalAlign::TYPE>(m_VerticalAlign);
    }
    bool IsTranslated() const { return (m_BoolFields & TranslateTextFlag) != 0; }
    bool IsClampText() const { return (m_BoolFields & ClampTextFlag) != 0; }
    bool IsTextAlignmentDisabled() const { return (m_BoolFields & DisableTextAlignmentFlag) != 0; }
    // Sets or clears "Disable text alignment" without a change report and
    // switches the lines' pixel alignment accordingly.
    void SetDisableTextAlignment(bool disable);
    const color& GetOutlineColor() const { return m_OutlineColor; }
    const std::string& GetOverflowText() const { return m_OverflowText; }

    // ---- Lines -----------------------------------------------------------------------
    // Lays the text out first when needed.
    virtual uint32_t GetLineCount();
    virtual float GetAscender() const { return m_Ascender; }
    virtual float GetDescender() const { return m_Descender; }
    virtual float GetLineHeight() const { return m_LineHeight; }
    virtual float GetLineTop(uint32_t line);
    virtual float GetLineBaseline(uint32_t line);
    virtual float GetLineBottom(uint32_t line);
    const std::vector<std::shared_ptr<IGfxText2D>>& GetLines() const { return m_Lines; }
    bool IsLayoutNeeded() const { return m_LayoutNeeded; }
    bool ArePositionsNeeded() const { return m_PositionsNeeded; }

    // The label the rest of the text overflows into.
    virtual std::shared_ptr<CBaseLabel> GetNextLabel() const { return nullptr; }
    // overflow: the byte offset of the first text left over (0xFFFFFFFF when
    // everything fits); starts: the byte offset of every line.
    virtual void LayOutText(uint32_t* overflow = nullptr, std::vector<uint32_t>* starts = nullptr);
    virtual std::string GetDisplayText();
    virtual void PositionLines();
    virtual float GetLineOffsetY(uint32_t line);
    virtual float GetLineOffsetX(uint32_t line);
    virtual bool SetLineText(uint32_t line, const std::string& text);
    // The text line drawable line shows; "" when there is no such line.
    std::string GetLineText(uint32_t line) const;
    // SetLineText for every line; false when the count differs from the lines'.
    bool ApplyLineTexts(const std::vector<std::string>& texts);
    // After a pending layout and positioning; all 0 without lines.
    STextBounds GetTextBounds();
    virtual bool TranslateText(const std::string& key, std::string& result);
    virtual int32_t GetDrawableHorizontalAlign() const;
    virtual int32_t GetDrawableVerticalAlign() const;

    // ---- Measuring -------------------------------------------------------------------
    // Copies the font's metrics (0 without a font) and gives every line the font.
    void UpdateFontMetrics();
    void AdjustWidthToText();
    void AdjustHeightToText();
    // Creates or removes line drawables until there are count of them.
    bool PrepareTextLines(uint32_t count);

    // ---- Text effect -----------------------------------------------------------------
    // Takes the effect and starts it.
    void SetEffect(std::unique_ptr<CLabelEffect> effect);
    CLabelEffect* GetEffect() const { return m_Effect.get(); }
    // Stops a running effect, shows text (a caption, maybe a dictionary key)
    // laid out in full, then types it in over duration seconds; the label
    // hides displayTime seconds after the start (never when <= 0).
    void StartTypingEffect(const std::string& text, float duration, float displayTime);

    // ---- Inherited -------------------------------------------------------------------
    bool CanFastForward(float& time) override;
    void FastForward() override;
    void OnLoadResources() override;
    void Update(float deltaTime) override;
    void PreRender() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;
    int LoadMissingField(std::string_view name, std::string_view group, const std::string& value) override;
    void Deinitialize(uint32_t reason) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    float GetHeight() const override;
    float GetWidth() const override;
    void TransformColor() override;

protected:
    // Calls RefreshState.
    virtual void RefreshText() { RefreshState(); }
    virtual void OnLinesPrepared(const std::vector<uint32_t>&) {}
    virtual void OnLinesPositioned() {}
    // Marks the layout and the positions as needed.
    void InvalidateLayout()
    {
        m_LayoutNeeded = true;
        m_PositionsNeeded = true;
    }
    void SetOverflowText(const std::string& text);
    // Clamps the laid-out lines to the label's height: the start of the
    // first line dropped, 0xFFFFFFFF when all fit.
    uint32_t ClampLines(std::vector<std::string>& lines, std::vector<uint32_t>& starts) const;
    // Hands the text from rest on to the next label (all of it emptied when
    // rest is past the end).
    void PassOverflow(const std::string& text, uint32_t rest);
    // Makes the lines show texts; clears the layout flag when that worked.
    bool ShowLines(const std::vector<std::string>& texts, const std::vector<uint32_t>& starts);
    // The classes that declare "Caption" lay out again when it is edited.
    void ReactToCaptionChange(const CClassField& field);
    // Lays out and positions the lines where needed.
    void RefreshLayout();
    // The font of "Font Name", if any.
    std::shared_ptr<IGfxFont> FindFont() const;
    // The display text without escaped line feeds.
    std::string GetLayoutText();
    void SetLayoutNeeded(bool needed) { m_LayoutNeeded = needed; }
    void SetPositionsNeeded() { m_PositionsNeeded = true; }
    bool IsAdjustLastLineWrap() const { return m_AdjustLastLineWrap; }
    // Caption of the derived classes' "Caption" fields.
    std::string m_Caption;

private:
    // The display text into text; refreshes the translation hash.
    void ComputeDisplayText(std::string& text);

    float m_LineSpacing = 0.0f;
    std::string m_FontName = "Default";
    std::string m_OverflowText;
    // The saved numbers of EHorizontalAlign and EVerticalAlign.
    int32_t m_HorizontalAlign = EHorizontalAlign::LEFT;
    int32_t m_VerticalAlign = EVerticalAlign::TOP;
    color m_OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Layout and positions are recomputed lazily, also from const queries.
    mutable bool m_LayoutNeeded = true;
    mutable bool m_PositionsNeeded = true;
    bool m_AdjustLastLineWrap = true;
    // Hash of the last translated display text of a dictionary caption, so
    // that a change of language shows on the next frame; 0 otherwise.
    uint32_t m_TranslationHash = 0;
    // The display text each frame's translation check computes into.
    std::string m_TranslationScratch;
    std::vector<std::shared_ptr<IGfxText2D>> m_Lines;
    float m_Ascender = 0.0f;
    float m_Descender = 0.0f;
    float m_LineHeight = 0.0f;
    std::unique_ptr<CLabelEffect> m_Effect;
};
} // namespace ox

#pragma once

// Labels that add little to the base label: a context caption, a debug
// caption (not marked as text), a dynamic label and a run-time font label
// (nothing of their own), the version label, the margin label and the
// loading label with its growing dots.

#include "Widgets/BaseLabel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class CContextLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CContextLabel, CBaseLabel)
public:
    void OnPropertyChange(const CClassField& field) override { ReactToCaptionChange(field); }
};

class CDebugLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CDebugLabel, CBaseLabel)
public:
    void OnPropertyChange(const CClassField& field) override { ReactToCaptionChange(field); }
};

class CDynamicLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CDynamicLabel, CBaseLabel)
};

class CRuntimeFontLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CRuntimeFontLabel, CBaseLabel)
};

class CVersionLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CVersionLabel, CBaseLabel)
private:
    std::string m_VersionLabelPrefix;
    bool m_AppendBuildDate = true;
};

class CMarginLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CMarginLabel, CBaseLabel)
public:
    float GetMargin() const { return m_Margin; }
    float GetLayoutScale() const { return m_LayoutScale; }

    // Wraps inside the width less "Margin"; while the lines do not fit the
    // height, each further layout gives up a fifth more of the margin, until
    // none is left. Shows its own caption only and hands nothing on.
    void LayOutText(uint32_t* overflow = nullptr, std::vector<uint32_t>* starts = nullptr) override;
    // "Margin" is kept within 0 to 0.5.
    void OnPropertyChange(const CClassField& field) override;

private:
    // The lines' height exceeds the label's.
    bool LinesOverflow(size_t count) const;

    float m_Margin = 0.2f;
    float m_LayoutScale = 1.0f;
};

class CLoadingLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CLoadingLabel, CBaseLabel)
public:
    // Starts with "Prefix text" as the caption.
    CLoadingLabel();

    // Measured on "Prefix text" alone, so the line keeps its place while the progress grows.
    float GetLineOffsetX(uint32_t line) override;

private:
    float m_TimeToChange = 0.5f;
    std::string m_PrefixText = "Loading";
    std::string m_ProgressText = "...";
    std::string m_ShownText;
};
} // namespace ox

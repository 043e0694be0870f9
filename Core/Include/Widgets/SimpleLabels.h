#pragma once

// Labels that add little to the base label: a context caption, a debug
// caption (not marked as text), a dynamic label and a run-time font label
// (nothing of their own), the version label, the margin label and the
// loading label with its growing dots.

#include "Widgets/BaseLabel.h"

#include <cstdint>
#include <string>
#include <string_view>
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
public:
    // In a hierarchy loaded by the tools the caption shows "dynamic"; in play
    // it stays whatever code sets.
    void OnCreate(bool loaded) override;
    void OnLoad() override;

private:
    void ShowPlaceholder();
};

class CRuntimeFontLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CRuntimeFontLabel, CBaseLabel)
public:
    // Adds the characters of text that the label's font lacks to the font.
    virtual void EnsureCharacters(const std::string& text);
    // After the base work, once the hierarchy's resources are loaded, the
    // font receives the caption's characters.
    void SetCaption(const std::string& caption) override;
    void SetTranslatedCaption(const std::string& caption) override;
    // Ensures the display text's characters before laying out.
    void OnLoadResources() override;
    void GetGamepadCommands(std::vector<int32_t>& commands) const override;

private:
    bool AreHierarchyResourcesLoaded() const;
};

class CVersionLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CVersionLabel, CBaseLabel)
public:
    // The caption becomes the version text (written directly: "Translate
    // text" keeps its value).
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    // Rebuilds the version text first, so a changed prefix shows.
    void LayOutText(uint32_t* overflow = nullptr, std::vector<uint32_t>* starts = nullptr) override;
    // Also the letters, digits and signs a version text may hold.
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;
    // The editor's question for "Version label prefix" gets the same font and
    // characters; other fields the base answer.
    bool GetTextFontName(std::string_view property, int contentKind, std::vector<std::string>& fonts,
                         std::string& text) override;

    // The text the label shows now.
    std::string GetVersionText() const;
    // A compile date in the form "Dec 17 2026" as "20261217" (unreadable
    // parts count as 0).
    static std::string FormatBuildDate(const std::string& date);
    // Replaces the compile date and the build identifier (tests); an empty
    // text restores the built-in one.
    static void SetBuildStamp(const std::string& date, const std::string& identifier);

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
    // Shows the prefix (a dictionary key or a text).
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    // Every "Time to change" seconds shows the prefix with one more code
    // point of "Progress text", and the prefix alone after the whole of it.
    void Update(float deltaTime) override;

    const std::string& GetPrefixText() const { return m_PrefixText; }

private:
    float m_TimeToChange = 0.5f;
    std::string m_PrefixText = "Loading";
    std::string m_ProgressText = "...";
    std::string m_ShownText;
    size_t m_Step = 0;
    float m_Elapsed = 0.0f;
};
} // namespace ox

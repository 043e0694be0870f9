#pragma once

// The font part of a resources set: the fonts definitions file (the fonts of
// every language), the factor from font size to generation size, the
// smallest font size and the font atlas format, with the editor button that
// removes the "gensize" attributes that state what the factor gives anyway.
//
// Fonts definitions file: an XML document with the root "fontscript" whose
// "font" children, and the "font" children of its "language" children,
// describe one font each by their attributes.

#include "BuildSettings/TextureSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IXMLNode;

class CBuildSettings_Fonts : public CBuildSettings_Textures
{
    OX_RTTI_CLASS(CBuildSettings_Fonts, CBuildSettings_Textures)
public:
    CBuildSettings_Fonts();

    void OnPropertyChange(const CClassField& field) override;
    void ApplyPlatformDefaults() override;

    const std::string& GetFontsDefinitionsFile() const { return m_FontsDefinitionsFile; }
    float GetDefaultGenSizeFactor() const { return m_DefaultGenSizeFactor; }
    float GetMinimumFontSize() const { return m_MinimumFontSize; }

    // The root of the fonts definitions file, with its font elements in
    // document order; empty when the file cannot be read or is no font script.
    std::shared_ptr<IXMLNode> LoadFontScript(std::vector<std::shared_ptr<IXMLNode>>& fonts) const;
    // Writes the document over the fonts definitions file.
    bool SaveFontScript(const IXMLNode& root) const;
    // Removes every "gensize" that equals the size times the factor, saves the
    // file and shows how many were removed.
    void ClearRedundantGensizes();
    bool IsClearingGensizes() const { return m_ClearingGensizes; }

private:
    std::string m_FontsDefinitionsFile;
    float m_DefaultGenSizeFactor = 1.0f;
    float m_MinimumFontSize = 20.0f;
    bool m_FontAtlasUseOstraTextureFormat = true;
    // Not a field: set while a clean-up runs.
    bool m_ClearingGensizes = false;
};
} // namespace ox

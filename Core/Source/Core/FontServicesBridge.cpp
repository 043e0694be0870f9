#include "Core/FontServicesBridge.h"

#include "Core/FontTable.h"
#include "FileSystem/IFileSystem.h"
#include "Interfaces/GfxFontServices.h"

namespace ox
{
SGfxFontDescription ToGfxFontDescription(const SFontDefinition& d)
{
    SGfxFontDescription out;
    out.m_Source = d.m_Source;
    out.m_Size = d.m_Size;
    out.m_GenSize = d.m_GenSize;
    out.m_OutlineSize = d.m_OutlineSize;
    out.m_LineHeight = d.m_LineHeight;
    out.m_HasLineHeight = d.m_HasLineHeight;
    out.m_Ascender = d.m_Ascender;
    out.m_HasAscender = d.m_HasAscender;
    out.m_Descender = d.m_Descender;
    out.m_HasDescender = d.m_HasDescender;
    out.m_BaselineOffset = d.m_BaselineOffset;
    out.m_CharacterWidthOffset = d.m_CharacterWidthOffset;
    out.m_ShadowOffset = d.m_ShadowOffset;
    out.m_HasShadow = d.m_HasShadow;
    out.m_ShadowColor = d.m_ShadowColor;
    out.m_Dynamic = d.m_Dynamic;
    out.m_Mono = d.m_Mono;
    out.m_Gamma = d.m_Gamma;
    out.m_Characters = d.m_Characters;
    return out;
}

void ConnectFontServices(CFontTable* table, const std::shared_ptr<IFileSystem>& fileSystem)
{
    SGfxFontServices& services = GfxFontServices();
    services = SGfxFontServices();
    if (table)
    {
        services.m_LookupFontDefinition = [table](const std::string& name, SGfxFontDescription& out)
        {
            SFontDefinition definition;
            if (!table->GetFontDefinition(name, definition))
                return false;
            out = ToGfxFontDescription(definition);
            return true;
        };
        services.m_GetFaceCharacters =
            [table](const std::string& source, float genSize, float outline, CharacterSet& characters)
        { return table->GetFaceCharacters(source, genSize, outline, characters); };
    }
    if (fileSystem)
    {
        const std::weak_ptr<IFileSystem> weak = fileSystem;
        services.m_FindFiles = [weak](const std::string& expression)
        {
            std::vector<std::string> paths;
            if (const std::shared_ptr<IFileSystem> files = weak.lock())
            {
                std::vector<SFoundFile> found;
                files->FindFiles(expression, found, true);
                for (const SFoundFile& file : found)
                    paths.push_back(file.m_Path);
            }
            return paths;
        };
    }
}

void DisconnectFontServices()
{
    GfxFontServices() = SGfxFontServices();
}
} // namespace ox

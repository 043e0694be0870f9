#pragma once

// Fills the renderer's font services from the engine core: descriptions and
// face characters from the font table, font keys by the table's rule, the
// game's files from the file system. Cleared again when the core goes.

#include <memory>

namespace ox
{
class CFontTable;
class IFileSystem;
struct SFontDefinition;
struct SGfxFontDescription;

void ConnectFontServices(CFontTable* table, const std::shared_ptr<IFileSystem>& fileSystem);
void DisconnectFontServices();
// The renderer's view of a font definition.
SGfxFontDescription ToGfxFontDescription(const SFontDefinition& definition);
} // namespace ox

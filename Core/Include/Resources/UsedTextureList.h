#pragma once

// The list of textures a project uses, kept between tool runs so that later
// tools need not gather again. It lives in "usedtextures.dump", a small XML
// document ("used_textures" with one "texture" element per key, attribute
// "name"); when that file is absent, the same list is the "used" group of a
// texture resource hierarchy (resources root > "textures" > "used").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IFileSystem;
class IStreamWriter;

inline constexpr std::string_view kUsedTexturesFileName = "usedtextures.dump";

// Where ReadUsedTextureList found the list.
enum class EUsedTextureSource
{
    None,               // neither source gave a list
    ListFile,           // "usedtextures.dump"
    ResourcesHierarchy, // the "used" group of the resources hierarchy file
};

// Appends the lower-cased keys of the used-texture list to out, in the order
// they are stored. The list file wins whenever the file system knows it (the
// hierarchy file is then not read at all); a list file that does not load as
// XML gives nothing. Without the list file, the resources hierarchy file is
// loaded through HierarchyServices().m_FileSystem and the names of the direct
// children of its "used" group (whatever their class) are taken; that needs
// exactly one resources root holding "textures" and "used". The answer says
// which source gave the list (None when neither did: out is then unchanged).
EUsedTextureSource ReadUsedTextureList(IFileSystem& fileSystem, std::string_view resourcesHierarchyFile,
                                       std::vector<std::string>& out);

// Writes the list file's bytes for the keys, in the given order: the
// "used_textures" element, one tab-indented "texture" line per key, each line
// ended by a line feed; a list without keys is the single empty element.
// Values are written as they are. False (logged) for an empty writer.
bool WriteUsedTextureList(const std::shared_ptr<IStreamWriter>& writer, const std::vector<std::string>& keys);
} // namespace ox

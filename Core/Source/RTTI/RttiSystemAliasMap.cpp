// The registry's map of renamed classes, read from the data file
// "aliasmap.txt" so that data naming a class by an old name still finds the
// class when neither the class nor the built-in rename table knows the name.

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "RTTI/AliasMapFile.h"
#include "RTTI/RttiSystem.h"
#include "RttiSystemImpl.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace ox
{
void CRTTISystem::SetDataFileOpener(DataFileOpener opener)
{
    m_Impl->m_DataFileOpener = std::move(opener);
}

void CRTTISystem::LoadAliasMap()
{
    static const char* const kFunction = "ox::CRTTISystem::LoadAliasMap";
    // Without a file system, or without the file, no class was renamed.
    std::shared_ptr<IStreamReader> reader =
        m_Impl->m_DataFileOpener ? m_Impl->m_DataFileOpener(kAliasMapFileName) : nullptr;
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!stream)
    {
        m_Impl->m_AliasMap.clear();
        return;
    }
    // A file that cannot be taken in leaves the aliases read before.
    const uint32_t size = stream->GetSize() - std::min(stream->Tell(), stream->GetSize());
    if (size > kMaxAliasMapFileSize)
    {
        OX_LOG_ERROR(kFunction, 0, "\"%s\" has %u bytes, more than the %u allowed; it is not read",
                     kAliasMapFileName, size, static_cast<unsigned>(kMaxAliasMapFileSize));
        return;
    }
    std::string text(size, '\0');
    if (reader->Read(text.data(), size) != size)
    {
        OX_LOG_ERROR(kFunction, 0, "\"%s\" could not be read", kAliasMapFileName);
        return;
    }
    std::map<std::string, std::string> aliases;
    std::string error;
    if (!ParseAliasMap(std::move(text), aliases, error))
        OX_LOG_ERROR(kFunction, 0, "%s", error.c_str());
    m_Impl->m_AliasMap = std::move(aliases);
}
} // namespace ox

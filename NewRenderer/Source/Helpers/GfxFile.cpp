#include "Helpers/GfxFile.h"

#include "IO/IStream.h"
#include "Threading/Mutex.h"

namespace ox
{
namespace
{
Mutex g_GfxFileOpenerLock;
GfxFileOpener g_GfxFileOpener;
} // namespace

void SetGfxFileOpener(GfxFileOpener opener)
{
    ScopedLock lock(g_GfxFileOpenerLock);
    g_GfxFileOpener = std::move(opener);
}

std::shared_ptr<IStream> GfxOpenFile(const char* name, bool flag)
{
    GfxFileOpener opener;
    {
        ScopedLock lock(g_GfxFileOpenerLock);
        opener = g_GfxFileOpener;
    }
    if (!opener || !name)
        return {};
    return opener(name, flag);
}
} // namespace ox

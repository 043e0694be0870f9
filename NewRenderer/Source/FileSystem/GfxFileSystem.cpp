#include "FileSystem/GfxFileSystem.h"

#include "IO/MemoryStream.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "Utilities/Log.h"

namespace ox
{
std::weak_ptr<CGfxFileSystem> CGfxFileSystem::s_Instance;

namespace
{
IGfxCore* Core()
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetCore() : nullptr;
}
} // namespace

CGfxStream::CGfxStream(const std::string& path, bool inMemory)
{
    IGfxCore* core = Core();
    if (!core)
        return;
    std::shared_ptr<IStream> source = core->ReadStream(path);
    if (!source)
        return;
    if (inMemory && source->GetSize() != 0)
    {
        std::shared_ptr<IStream> memory = Util::CreateMemoryStream();
        if (!source->CopyTo(*memory))
            return;
        memory->Seek(0, 0);
        m_MemoryStream = memory;
        m_Stream = std::move(memory);
        return;
    }
    m_Stream = std::move(source);
}

bool CGfxStream::Seek(int32_t offset)
{
    return m_Stream && m_Stream->Seek(offset, 0);
}

CGfxFileSystem::CGfxFileSystem()
{
    OX_ASSERT(s_Instance.expired());
}

CGfxFileSystem::~CGfxFileSystem()
{
    if (s_Instance.expired())
        s_Instance.reset();
}

std::shared_ptr<CGfxStream> CGfxFileSystem::Open(const std::string& path, bool inMemory)
{
    if (path.empty())
        return nullptr;
    auto stream = std::make_shared<CGfxStream>(path, inMemory);
    if (stream->m_Stream)
        return stream;
    OX_LOG_ERROR("CGfxFileSystem::Open", 0, "Error opening stream %s", path.c_str());
    return nullptr;
}

bool CGfxFileSystem::FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    IGfxCore* core = Core();
    return core ? core->FileExists(path) : true;
}
} // namespace ox

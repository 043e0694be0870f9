#pragma once
// Sound files read through the engine's file system, so sounds come from
// folders or data packages like every other asset.
#include "Audio2/AudioFile.h"

namespace ox
{
class IFileSystem;
class IStream;
class IStreamReader;

class CAudio2File final : public IAudioFile
{
public:
    CAudio2File(const std::string& name, IFileSystem& fileSystem);
    bool IsOpen() override { return m_Stream != nullptr; }
    int GetSize() override;
    int GetPosition() override;
    std::string GetName() override;
    int Read(void* buffer, int bytes) override;
    bool Skip(int bytes) override;
    int Seek(int offset, int origin) override;
    int SetPosition(int position) override;

private:
    std::shared_ptr<IStreamReader> m_Reader;
    std::shared_ptr<IStream> m_Stream;
};

class CAudio2FileSystem final : public IAudioFileSystem
{
public:
    explicit CAudio2FileSystem(std::shared_ptr<IFileSystem> fileSystem) : m_FileSystem(std::move(fileSystem))
    {
    }
    std::shared_ptr<IAudioFile> OpenFile(const std::string& name) override;

private:
    std::shared_ptr<IFileSystem> m_FileSystem;
};
} // namespace ox

#include "IO/FileStream.h"

#include "IO/IStreamWriter.h"

namespace OX_KERNEL_NS
{
namespace
{
class FileStreamImpl final : public FileStream
{
public:
    bool Open(const std::string& path, uint32_t mode, uint32_t defaultLocation, uint32_t kind)
    {
        if (!m_file.Open(path, mode, defaultLocation, kind))
            return false;
        m_name = path;
        return true;
    }

    uint8_t* GetData() override { return nullptr; }
    void Close() override
    {
        if (!m_file.Close())
            m_failed = true;
    }
    void Discard() override { m_file.Discard(); }
    uint32_t Read(void* destination, uint32_t count) override { return m_file.Read(destination, count); }
    uint32_t Write(const void* source, uint32_t count) override
    {
        const uint32_t written = m_file.Write(source, count);
        if (written != count && CanWrite())
            m_failed = true;
        return written;
    }
    int32_t ReadByte() override { return m_file.ReadByte(); }
    // The byte itself, or -1.
    int32_t WriteByte(uint8_t byte) override
    {
        const int32_t written = m_file.WriteByte(byte);
        if (written == -1 && CanWrite())
            m_failed = true;
        return written;
    }
    bool Seek(int32_t offset, int origin) override { return m_file.Seek(offset, origin); }
    uint32_t Tell() override { return m_file.Tell(); }
    bool CanRead() override
    {
        return m_file.GetMode() == FILE_OPEN_READ || m_file.GetMode() == FILE_OPEN_READ_WRITE;
    }
    bool CanWrite() override
    {
        const uint32_t mode = m_file.GetMode();
        return mode == FILE_OPEN_WRITE || mode == FILE_OPEN_READ_WRITE || mode == FILE_OPEN_APPEND;
    }
    bool IsSeekable() override { return true; }
    bool SetSize(uint32_t size) override { return m_file.SetSize(size); }
    uint32_t GetSize() override { return m_file.GetSize(); }
    bool IsDirect() override { return true; }
    const std::string& GetName() override { return m_name; }
    bool Stat(SStreamStat& stat) override { return m_file.IsOpen() && m_file.Stat(stat); }
    bool HasFailed() override { return m_failed; }

private:
    std::string m_name;
    File m_file;
    bool m_failed = false; // a write or the closing failed
};
} // namespace

namespace Util
{
std::shared_ptr<FileStream> CreateFileStream(const std::string& path, uint32_t mode, uint32_t defaultLocation,
                                             uint32_t kind)
{
    auto stream = std::make_shared<FileStreamImpl>();
    if (!stream->Open(path, mode, defaultLocation, kind))
        return nullptr;
    return stream;
}

std::shared_ptr<FileStream> OpenReadStream(const std::string& path, uint32_t defaultLocation, uint32_t kind)
{
    return CreateFileStream(path, FILE_OPEN_READ, defaultLocation, kind);
}

std::shared_ptr<FileStream> OpenWriteStream(const std::string& path, uint32_t defaultLocation, uint32_t kind)
{
    return CreateFileStream(path, FILE_OPEN_WRITE, defaultLocation, kind);
}

bool CanOpenFile(const std::string& path, uint32_t defaultLocation)
{
    File file;
    if (!file.Open(path, FILE_OPEN_READ, defaultLocation, FILE_KIND_AUTO))
        return false;
    file.Close();
    return true;
}

bool FinishWrite(IStream& stream, bool keep)
{
    if (!keep)
    {
        if (auto* file = dynamic_cast<FileStream*>(&stream))
            file->Discard();
        else
            stream.Close();
        return false;
    }
    stream.Close();
    return !stream.HasFailed();
}

bool FinishWrite(IStreamWriter& writer, bool keep)
{
    const std::shared_ptr<IStream> stream = writer.GetStream();
    return stream != nullptr && FinishWrite(*stream, keep);
}
} // namespace Util
} // namespace OX_KERNEL_NS

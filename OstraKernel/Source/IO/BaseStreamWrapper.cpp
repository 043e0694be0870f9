#include "IO/BaseStreamWrapper.h"

namespace OX_KERNEL_NS
{
namespace
{
const std::string kNoName;
}

bool BaseStreamWrapper::Initialize(const std::shared_ptr<IStream>& self,
                                   const std::shared_ptr<IStream>& wrapped, bool readable, bool writable,
                                   bool seekable)
{
    if (!self || !wrapped)
        return false;
    m_wrapped = wrapped;
    m_readable = readable;
    m_writable = writable;
    m_seekable = seekable;
    return true;
}

// Every forward tests m_wrapped: a derived stream whose Initialize failed or
// was never called answers like an empty, closed stream instead of crashing.

uint8_t* BaseStreamWrapper::GetData()
{
    return m_wrapped ? m_wrapped->GetData() : nullptr;
}

void BaseStreamWrapper::Close()
{
    if (m_wrapped)
        m_wrapped->Close();
}

uint32_t BaseStreamWrapper::Read(void* destination, uint32_t count)
{
    return m_readable && m_wrapped ? m_wrapped->Read(destination, count) : 0;
}

uint32_t BaseStreamWrapper::Write(const void* source, uint32_t count)
{
    return m_writable && m_wrapped ? m_wrapped->Write(source, count) : 0;
}

int32_t BaseStreamWrapper::ReadByte()
{
    return m_readable && m_wrapped ? m_wrapped->ReadByte() : -1;
}

int32_t BaseStreamWrapper::WriteByte(uint8_t byte)
{
    return m_writable && m_wrapped ? m_wrapped->WriteByte(byte) : 0;
}

bool BaseStreamWrapper::Seek(int32_t offset, int origin)
{
    return m_seekable && m_wrapped && m_wrapped->Seek(offset, origin);
}

uint32_t BaseStreamWrapper::Tell()
{
    return m_wrapped ? m_wrapped->Tell() : 0;
}

bool BaseStreamWrapper::CanRead()
{
    return m_readable && m_wrapped && m_wrapped->CanRead();
}

bool BaseStreamWrapper::CanWrite()
{
    return m_writable && m_wrapped && m_wrapped->CanWrite();
}

bool BaseStreamWrapper::IsSeekable()
{
    return m_seekable && m_wrapped && m_wrapped->IsSeekable();
}

bool BaseStreamWrapper::SetSize(uint32_t size)
{
    return m_wrapped && m_wrapped->SetSize(size);
}

uint32_t BaseStreamWrapper::GetSize()
{
    return m_wrapped ? m_wrapped->GetSize() : 0;
}

bool BaseStreamWrapper::IsDirect()
{
    return m_wrapped && m_wrapped->IsDirect();
}

bool BaseStreamWrapper::IsEof()
{
    return !m_wrapped || m_wrapped->IsEof();
}

const std::string& BaseStreamWrapper::GetName()
{
    return m_wrapped ? m_wrapped->GetName() : kNoName;
}

bool BaseStreamWrapper::Stat(SStreamStat& stat)
{
    return m_wrapped && m_wrapped->Stat(stat);
}

bool BaseStreamWrapper::HasFailed()
{
    return m_wrapped && m_wrapped->HasFailed();
}
} // namespace OX_KERNEL_NS

#include "Helpers/MemoryBlock.h"

#include <cstdlib>
#include <utility>

namespace ox
{
namespace
{
class StdAllocator final : public Utils::IAllocator
{
public:
    void* Allocate(uint32_t size, int32_t) override { return std::malloc(size); }
    void* Allocate(uint32_t size) override { return std::malloc(size); }
    void Free(void* pointer) override
    {
        if (pointer)
            std::free(pointer);
    }
};
} // namespace

Utils::IAllocator* Utils::GetDefaultAllocator()
{
    static StdAllocator s_Allocator;
    return &s_Allocator;
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_allocator(std::exchange(other.m_allocator, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_allocator = std::exchange(other.m_allocator, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool MemoryBlock::Reset(uint32_t size, Utils::IAllocator* allocator)
{
    Release();
    if (size == 0)
        return true;
    Utils::IAllocator* owner = allocator ? allocator : Utils::GetDefaultAllocator();
    m_data = static_cast<uint8_t*>(owner->Allocate(size));
    if (!m_data)
        return false;
    m_allocator = owner;
    m_size = size;
    return true;
}

bool MemoryBlock::Attach(uint8_t* data, uint32_t size)
{
    Release();
    m_data = data;
    m_size = size;
    return true;
}

void MemoryBlock::Release()
{
    if (m_data && m_allocator)
        m_allocator->Free(m_data);
    m_data = nullptr;
    m_allocator = nullptr;
    m_size = 0;
}
} // namespace ox

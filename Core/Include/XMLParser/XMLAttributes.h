#pragma once

// The ordered (name, value) list of one XML element, shared by the parser's
// events and the nodes. Names and values are zero-terminated texts the list
// does not own (they lie in a document buffer or are owned by a node). The
// first five pairs live inside the list; more move it to heap storage whose
// capacity doubles (10, 20, 40, ...).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ox
{
struct SXMLAttribute
{
    const char* Name = nullptr;
    // Null for an attribute without a value.
    const char* Value = nullptr;
    // Which of the two texts a node owns (SXMLAttribute::OwnsName / OwnsValue);
    // always 0 in parser events.
    uint8_t Owned = 0;

    static constexpr uint8_t OwnsName = 1;
    static constexpr uint8_t OwnsValue = 2;
};

class CXMLAttributes
{
public:
    static constexpr size_t InlineCapacity = 5;

    CXMLAttributes();
    ~CXMLAttributes();
    CXMLAttributes(const CXMLAttributes&) = delete;
    CXMLAttributes& operator=(const CXMLAttributes&) = delete;

    // Appends the pair and answers true; when a pair with an equal name
    // (byte-wise, whole name) exists its value is replaced in place and the
    // answer is false. The name must not be null.
    bool Add(const char* name, const char* value);
    // Appends the pair without looking for an equal name: for a caller that
    // knows the name is new (the parser indexes the names of long lists).
    void Append(const char* name, const char* value);
    // The first pair whose name equals the key over its whole length, or end().
    SXMLAttribute* Find(std::string_view key);
    const SXMLAttribute* Find(std::string_view key) const;
    // Moves the last pair into the erased position (order is not kept). A
    // position outside the list is an assertion failure and erases nothing.
    void Erase(const SXMLAttribute* position);
    // Count 0, back to the inline storage.
    void Clear();
    // Makes room for exactly count pairs when more than the capacity.
    void Reserve(size_t count);
    // Replaces the pairs with the other list's pairs: the pointers, never the
    // ownership.
    void Assign(const CXMLAttributes& other);

    size_t GetCount() const { return m_ElementsCount; }
    size_t GetCapacity() const { return m_Capacity; }
    bool IsEmpty() const { return m_ElementsCount == 0; }
    SXMLAttribute* begin() { return m_pElements; }
    SXMLAttribute* end() { return m_pElements + m_ElementsCount; }
    const SXMLAttribute* begin() const { return m_pElements; }
    const SXMLAttribute* end() const { return m_pElements + m_ElementsCount; }

private:
    SXMLAttribute* m_pElements;
    size_t m_ElementsCount = 0;
    size_t m_Capacity = InlineCapacity;
    SXMLAttribute m_Inline[InlineCapacity];
    std::unique_ptr<SXMLAttribute[]> m_Heap;
};
} // namespace ox

#pragma once

// The list in which tree queries hand back several objects at once. It keeps
// its objects alive while it exists.

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CHierarchyObject;

class IHierarchyObjectCollection
{
public:
    virtual ~IHierarchyObjectCollection() = default;
    virtual uint32_t GetCount() const = 0;
    virtual std::shared_ptr<CHierarchyObject> GetObject(uint32_t index) const = 0;
    virtual void Append(const std::shared_ptr<IHierarchyObjectCollection>& other) = 0;
};

class CHierarchyObjectCollection final : public IHierarchyObjectCollection
{
public:
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Objects.size()); }
    // Empty past the end.
    std::shared_ptr<CHierarchyObject> GetObject(uint32_t index) const override;
    void Append(const std::shared_ptr<IHierarchyObjectCollection>& other) override;
    void Add(std::shared_ptr<CHierarchyObject> object) { m_Objects.push_back(std::move(object)); }
    void Reserve(size_t count) { m_Objects.reserve(count); }
    const std::vector<std::shared_ptr<CHierarchyObject>>& GetObjects() const { return m_Objects; }

    // The entries of an object-list field named `name` of the parent: the
    // children of its child of that name, then its children named name + "_...".
    static std::shared_ptr<CHierarchyObjectCollection> FindObjectsByName(const CHierarchyObject* parent,
                                                                         const char* name);

private:
    std::vector<std::shared_ptr<CHierarchyObject>> m_Objects;
};
} // namespace ox

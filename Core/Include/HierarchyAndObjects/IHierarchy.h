#pragma once

// What other objects see of one loaded tree of reflected objects: the
// operations that bind it into another tree (the hierarchy binder), the
// searches, and the origins of GUIDs replaced while loading in edit mode.
// CHierarchy is its only implementation.

#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CHierarchyObject;
class IXMLNode;
class IStreamWriter;

class IHierarchy
{
public:
    virtual ~IHierarchy() = default;

    virtual const std::string& GetName() const = 0;
    virtual std::shared_ptr<CHierarchyObject> GetRoot() = 0;
    virtual std::shared_ptr<CHierarchyObject> FindObject(std::string_view path) = 0;
    virtual std::shared_ptr<CHierarchyObject> FindObjectByGuid(const VELL_GUID& guid) = 0;
    virtual void EnterLocation() = 0;
    virtual void LeaveLocation() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void PreRender() = 0;
    virtual std::shared_ptr<CHierarchyObject> HitTest(const vec2& point, bool includeHidden) = 0;
    virtual bool KeyboardKeyDown(int key) = 0;
    virtual bool KeyboardKeyUp(int key) = 0;

    // The long operations the IO manager runs on its worker threads.
    // The whole hierarchy from a file (binary twin preferred); clear empties
    // the hierarchy first.
    virtual bool Load(std::string_view path, bool clear) = 0;
    // The file's objects under a parent of this hierarchy.
    virtual bool Load(std::string_view path, const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual bool LoadFromNode(IXMLNode& node, bool clear) = 0;
    virtual bool DoLoadFromNode(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual void LoadResources() = 0;
    virtual bool SaveToStream(IStreamWriter& writer) = 0;

    // The GUID a loaded object got -> the GUID it had in its file (filled in
    // edit mode only).
    std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess> m_GuidOrigins;
};
} // namespace ox

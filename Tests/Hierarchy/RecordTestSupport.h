#pragma once

// What the tests of object records and of hierarchy files share: a node with
// a value, a text, a reference, a trigger and a function to connect it to; a
// leaf class of its own, so that a test can patch its name in a file into one
// that is not registered; helpers over raw bytes.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ReferencePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class MemoryStream;

class CRecordsTestNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CRecordsTestNode, CHierarchyObject)
public:
    void Ping() { ++m_Pings; }
    void OnLoad() override
    {
        ++m_Loads;
        CHierarchyObject::OnLoad();
    }
    void LeaveOutOfSave() { SetStateFlag(OSF_NOT_SAVED, true); }

    int m_Value = 0;
    std::string m_Text;
    reference_ptr<CHierarchyObject> m_Target;
    int m_Pings = 0;
    int m_Loads = 0;
};

class CRecordsTestLeaf : public CRecordsTestNode
{
    OX_RTTI_CLASS(CRecordsTestLeaf, CRecordsTestNode)
};

namespace test
{
using Bytes = std::vector<uint8_t>;

// The stream's bytes; none for no stream.
Bytes BytesOf(const std::shared_ptr<MemoryStream>& stream);
// Every occurrence of the text replaced by one of the same length; a test
// failure when there is none.
void Patch(Bytes& bytes, const std::string& from, const std::string& to);
// A text of that many letters, a to z over and over.
std::string LongText(size_t length);

template <class T = CHierarchyObject> std::shared_ptr<T> As(const std::shared_ptr<CHierarchyObject>& object)
{
    return std::dynamic_pointer_cast<T>(object);
}
} // namespace test
} // namespace ox

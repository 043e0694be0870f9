#include "RecordTestSupport.h"

#include "IO/MemoryStream.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ox
{
OX_RTTI_IMPLEMENT(CRecordsTestNode, "CRecordsTestNode", 0)
OX_RTTI_IMPLEMENT(CRecordsTestLeaf, "CRecordsTestLeaf", 0)

bool CRecordsTestNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRecordsTestNode, m_Value, "", "Value"));
    type->AddField(OX_RTTI_FIELD(type, CRecordsTestNode, m_Text, "", "Text"));
    type->AddField(OX_RTTI_FIELD(type, CRecordsTestNode, m_Target, "", "Target"));
    type->AddFunction(MakeFunctionDef("Ping", &CRecordsTestNode::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

bool CRecordsTestLeaf::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace test
{
Bytes BytesOf(const std::shared_ptr<MemoryStream>& stream)
{
    const uint8_t* data = stream ? stream->GetData() : nullptr;
    return data ? Bytes(data, data + stream->GetSize()) : Bytes();
}

void Patch(Bytes& bytes, const std::string& from, const std::string& to)
{
    ASSERT_EQ(from.size(), to.size());
    size_t found = 0;
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i)
    {
        if (std::memcmp(bytes.data() + i, from.data(), from.size()) == 0)
        {
            std::memcpy(bytes.data() + i, to.data(), to.size());
            ++found;
        }
    }
    ASSERT_GT(found, 0u) << from;
}

std::string LongText(size_t length)
{
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i)
        text[i] = char('a' + i % 26);
    return text;
}
} // namespace test
} // namespace ox

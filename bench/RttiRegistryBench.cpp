// The class test, lookups by name and property access by name.

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/RttiCommon.h"

#include <benchmark/benchmark.h>

namespace ox
{
class CBenchBase : public CRttiClass
{
    OX_RTTI_CLASS(CBenchBase, CRttiClass)
public:
    int m_Count = 0;
    float m_Speed = 1.0f;
};

class CBenchLeaf : public CBenchBase
{
    OX_RTTI_CLASS(CBenchLeaf, CBenchBase)
};

OX_RTTI_IMPLEMENT(CBenchBase, "CBenchBase", 0)
OX_RTTI_IMPLEMENT(CBenchLeaf, "CBenchLeaf", 0)

bool CBenchBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CBenchBase, m_Count, "", "Count"));
    type->AddField(OX_RTTI_FIELD(type, CBenchBase, m_Speed, "Physics", "Speed"));
    return true;
}

bool CBenchLeaf::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::shared_ptr<CRttiClass> MakeLeaf()
{
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    (void)registered;
    return CBenchLeaf::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "leaf");
}

void ClassTest(benchmark::State& state)
{
    std::shared_ptr<CRttiClass> leaf = MakeLeaf();
    CClassTypeInfo* base = CBenchBase::GetStaticTypeInfoRaw();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(leaf->IsType(base));
    }
}
BENCHMARK(ClassTest);

void FindTypeByName(benchmark::State& state)
{
    MakeLeaf();
    CRTTISystem* registry = CRTTISystem::Get();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(registry->FindTypeByName("CBenchLeaf", false));
    }
}
BENCHMARK(FindTypeByName);

void PropertyGetSetByName(benchmark::State& state)
{
    std::shared_ptr<CRttiClass> leaf = MakeLeaf();
    std::string text;
    for (auto _ : state)
    {
        leaf->SetPropertyText("Physics", "Speed", "2.5");
        leaf->GetPropertyText("Physics", "Speed", text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(PropertyGetSetByName);
} // namespace
} // namespace ox

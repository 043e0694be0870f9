// Calls through the reflection: a trigger with one int argument raising a
// member function of another object (the connection finds its target by GUID
// at every call), and a direct call of the function descriptor.

#include "FunctionInfo/Trigger.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TriggerDefImpl.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace ox
{
class CBenchCallSource : public CRttiClass
{
    OX_RTTI_CLASS(CBenchCallSource, CRttiClass)
};

class CBenchCallSink : public CRttiClass
{
    OX_RTTI_CLASS(CBenchCallSink, CRttiClass)
public:
    void Add(int value) { m_Sum += value; }
    int64_t m_Sum = 0;
};

OX_RTTI_IMPLEMENT(CBenchCallSource, "CBenchCallSource", 0)
OX_RTTI_IMPLEMENT(CBenchCallSink, "CBenchCallSink", 0)

bool CBenchCallSource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    return true;
}

bool CBenchCallSink::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Add", &CBenchCallSink::Add));
    return true;
}

namespace
{
struct SBenchObjects
{
    std::shared_ptr<CRttiClass> m_Source;
    std::shared_ptr<CBenchCallSink> m_Sink;
};

SBenchObjects& Objects()
{
    static SBenchObjects objects = []
    {
        CRTTISystem::Get()->_RegisterStaticTypes();
        SBenchObjects made;
        VELL_GUID guid;
        guid.m_guid.Data1 = 0xBE7C;
        made.m_Source = CBenchCallSource::GetStaticTypeInfo()->CreateInstance(guid, "source");
        guid.m_guid.Data1 = 0xBE7D;
        made.m_Sink = std::static_pointer_cast<CBenchCallSink>(
            CBenchCallSink::GetStaticTypeInfo()->CreateInstance(guid, "sink"));
        ObjectTable::Register(*made.m_Source);
        ObjectTable::Register(*made.m_Sink);
        made.m_Source->ConnectTriggerTo("OnValue", made.m_Sink, "Add");
        return made;
    }();
    return objects;
}

void BM_TriggerToMemberFunction(benchmark::State& state)
{
    SBenchObjects& objects = Objects();
    auto trigger =
        std::dynamic_pointer_cast<CTriggerImpl<void(int)>>(objects.m_Source->FindTrigger("OnValue"));
    if (!trigger)
    {
        state.SkipWithError("trigger not connected");
        return;
    }
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(trigger->Fire(++value));
    benchmark::DoNotOptimize(objects.m_Sink->m_Sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerToMemberFunction)->Iterations(1000000);

void BM_DirectDescriptorCall(benchmark::State& state)
{
    SBenchObjects& objects = Objects();
    auto* add = dynamic_cast<CFunctionDefImplBase<void>*>(
        CBenchCallSink::GetStaticTypeInfo()->FindFunction("Add").get());
    if (!add)
    {
        state.SkipWithError("no descriptor");
        return;
    }
    SEventCallInfo info;
    int value = 0;
    void* list[] = {&info, &value};
    for (auto _ : state)
    {
        ++value;
        add->Call(2, list, objects.m_Sink.get());
    }
    benchmark::DoNotOptimize(objects.m_Sink->m_Sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectDescriptorCall)->Iterations(1000000);
} // namespace
} // namespace ox

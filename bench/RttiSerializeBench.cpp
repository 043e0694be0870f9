// Binary and XML save and load of many objects (15 fields and 2 connections
// each), against two floors: a plain copy of the saved bytes, and the same
// objects built directly (created by class, fields, GUIDs and connections
// set without reading a byte). Loading cannot be cheaper than the second;
// every save and load reports its time as a ratio to it ("x_floor": the
// fastest iteration against the fastest of five floor builds, in CPU time).

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/GameTextSaver.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TriggerDefImpl.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace ox
{
class CBenchSaved : public CRttiClass
{
    OX_RTTI_CLASS(CBenchSaved, CRttiClass)
public:
    int m_A = 0, m_B = 0, m_C = 0, m_D = 0;
    float m_E = 0, m_F = 0, m_G = 0;
    std::string m_Name, m_Path;
    vec2 m_Position, m_Scale;
    color m_Color;
    VELL_GUID m_Link;
    std::vector<int> m_List;
    bool m_Flag = false;
    void Ping() {}
};

OX_RTTI_IMPLEMENT(CBenchSaved, "CBenchSaved", 0)

bool CBenchSaved::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_A, "", "A"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_B, "", "B"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_C, "", "C"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_D, "", "D"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_E, "", "E"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_F, "", "F"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_G, "", "G"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Name, "", "Name"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Path, "", "Path"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Position, "Transform", "Position"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Scale, "Transform", "Scale"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Color, "", "Color"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Link, "", "Link"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_List, "", "List"));
    type->AddField(OX_RTTI_FIELD(type, CBenchSaved, m_Flag, "", "Flag"));
    type->AddFunction(MakeFunctionDef("Ping", &CBenchSaved::Ping, FF_CONSOLE));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

namespace
{
void RegisterOnce()
{
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    (void)registered;
}

// The i-th object of a set (family tells sets apart in the object table),
// created by class with every field set.
std::shared_ptr<CBenchSaved> CreateFilled(size_t i, uint16_t family)
{
    VELL_GUID guid;
    guid.m_guid.Data1 = uint32_t(i + 1);
    guid.m_guid.Data2 = family;
    auto object =
        std::static_pointer_cast<CBenchSaved>(CBenchSaved::GetStaticTypeInfo()->CreateInstance(guid, ""));
    object->m_A = int(i);
    object->m_B = 2;
    object->m_C = 3;
    object->m_D = 4;
    object->m_E = 0.5f;
    object->m_F = 1.5f;
    object->m_G = 2.5f;
    object->m_Name = "object_" + std::to_string(i);
    object->m_Path = "scenes\\room\\object.png";
    object->m_Position = {float(i), 2};
    object->m_Scale = {1, 1};
    object->m_Color = {1, 1, 1, 1};
    object->m_Link = guid;
    object->m_List = {1, 2, 3};
    object->m_Flag = true;
    return object;
}

std::vector<std::shared_ptr<CRttiClass>> MakeObjects(size_t count)
{
    RegisterOnce();
    std::vector<std::shared_ptr<CRttiClass>> objects;
    objects.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CBenchSaved> object = CreateFilled(i, 0xBE);
        ObjectTable::Register(*object);
        objects.push_back(object);
    }
    for (size_t i = 0; i < count; ++i)
    {
        objects[i]->ConnectTriggerTo("OnPing", objects[(i + 1) % count], "Ping", false);
        objects[i]->ConnectTriggerTo("OnPing", objects[(i + 2) % count], "Ping", false);
    }
    return objects;
}

// The floor: what a load has to do at least, without reading a byte.
void BuildDirectly(size_t count, std::vector<std::shared_ptr<CRttiClass>>& objects)
{
    RegisterOnce();
    const std::shared_ptr<CClassTypeInfo> type = CBenchSaved::GetStaticTypeInfo();
    static const std::shared_ptr<CTriggerDef> trigger = type->FindTriggerDef("OnPing");
    static const std::shared_ptr<CFunctionDef> function = type->FindFunction("Ping");
    objects.clear();
    objects.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        objects.push_back(CreateFilled(i, 0xF1));
    }
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CTrigger> ping = objects[i]->GetOrCreateTrigger(trigger);
        for (size_t step = 1; step <= 2; ++step)
            function->MakeFunction(ping->AddConnection().get(), objects[(i + step) % count]->GetGUID());
    }
}

// The thread's CPU time: on a shared machine, time spent waiting for a core
// does not count.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The fastest of five builds, measured right after the benchmark it is
// compared with.
double FloorSeconds(size_t count)
{
    std::vector<std::shared_ptr<CRttiClass>> objects;
    double best = 1e30;
    for (int run = 0; run < 5; ++run)
    {
        objects.clear();
        const double start = CpuSeconds();
        BuildDirectly(count, objects);
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

void ReportFloorRatio(benchmark::State& state, size_t count, double fastest)
{
    state.counters["x_floor"] = fastest / FloorSeconds(count);
}

constexpr size_t kObjectsPerChunk = 10000;

std::shared_ptr<MemoryStream> SaveAll(const std::vector<std::shared_ptr<CRttiClass>>& objects)
{
    auto stream = Util::CreateMemoryStream();
    CGameSaver saver;
    saver.InitSaver(Util::CreateStreamWriter(stream, false));
    // A chunk holds at most 16 MiB: one chunk per group of objects.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (i % kObjectsPerChunk == 0)
            saver.BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
        objects[i]->Save(saver);
        if (i % kObjectsPerChunk == kObjectsPerChunk - 1 || i + 1 == objects.size())
            saver.EndChunk();
    }
    if (!saver.CloseSave())
        std::abort();
    return stream;
}

void LoadAll(MemoryStream& saved, const std::vector<std::shared_ptr<CRttiClass>>& targets)
{
    auto stream = Util::CreateMemoryStream(saved.GetData(), saved.GetSize(), false, false, nullptr);
    CGameLoader loader;
    loader.InitLoader(Util::CreateStreamReader(stream, false));
    SLoadContext context;
    uint8_t version = 0;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        if (i % kObjectsPerChunk == 0)
            loader.OpenChunk(SAVEGAME_CHUNK_ID, version);
        if (!targets[i]->Load(loader, context))
            std::abort();
        if (i % kObjectsPerChunk == kObjectsPerChunk - 1 || i + 1 == targets.size())
            loader.EndChunk();
    }
}

// The XML form of the same objects: one OBJECT element with its SCHEMA each,
// written to bytes and read back.
std::shared_ptr<MemoryStream> SaveAllXml(const std::vector<std::shared_ptr<CRttiClass>>& objects)
{
    std::shared_ptr<IXMLNode> root = CreateXMLNode();
    root->SetName("HIERARCHY");
    CGameTextSaver saver;
    saver.InitTextSaver(*root);
    for (const auto& object : objects)
    {
        std::shared_ptr<IXMLNode> node = root->AddChild();
        node->SetName("OBJECT");
        saver.SaveTypeInfo(*node, *object->GetTypeInfoRaw());
        saver.SaveGUID(*node, object->GetGUID());
        std::shared_ptr<IXMLNode> schema = node->AddChild();
        schema->SetName("SCHEMA");
        object->Save(*schema, &saver);
    }
    saver.CloseTextSave();
    auto stream = Util::CreateMemoryStream();
    root->SaveToStream(Util::CreateStreamWriter(stream, false));
    return stream;
}

void LoadAllXml(MemoryStream& saved, const std::vector<std::shared_ptr<CRttiClass>>& targets)
{
    SLoadContext context;
    auto stream = Util::CreateMemoryStream(saved.GetData(), saved.GetSize(), false, false, nullptr);
    std::shared_ptr<IXMLNode> root = LoadXMLNode(Util::CreateStreamReader(stream, false));
    size_t next = 0;
    for (uint32_t i = 0; root && i < root->GetChildCount() && next < targets.size(); ++i)
    {
        IXMLNode* node = root->GetChildAt(i);
        if (!node->IsName("OBJECT"))
            continue;
        if (std::shared_ptr<IXMLNode> schema = node->FindChild("SCHEMA"))
            targets[next]->Load(*schema, context);
        ++next;
    }
}

using SaveFunction = std::shared_ptr<MemoryStream> (*)(const std::vector<std::shared_ptr<CRttiClass>>&);
using LoadFunction = void (*)(MemoryStream&, const std::vector<std::shared_ptr<CRttiClass>>&);

void ReportRate(benchmark::State& state, size_t objects, uint64_t bytes)
{
    state.counters["objects/s"] =
        benchmark::Counter(double(objects) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(bytes));
}

void Save(benchmark::State& state, SaveFunction save)
{
    const auto objects = MakeObjects(size_t(state.range(0)));
    // One round untimed: the first one grows the heap (page faults, fresh
    // memory for the allocator). The large counts run a single timed round,
    // so without it they would pay that once-off cost and the small ones not.
    save(objects);
    uint64_t bytes = 0;
    double fastest = 1e30;
    for (auto _ : state)
    {
        const double start = CpuSeconds();
        bytes += save(objects)->GetSize();
        fastest = std::min(fastest, CpuSeconds() - start);
    }
    ReportRate(state, objects.size(), bytes);
    ReportFloorRatio(state, objects.size(), fastest);
}

void Load(benchmark::State& state, SaveFunction save, LoadFunction load)
{
    const auto objects = MakeObjects(size_t(state.range(0)));
    const auto saved = save(objects);
    std::vector<std::shared_ptr<CRttiClass>> targets;
    for (size_t i = 0; i < objects.size(); ++i)
        targets.push_back(CBenchSaved::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), ""));
    load(*saved, targets); // untimed, as in Save
    double fastest = 1e30;
    for (auto _ : state)
    {
        const double start = CpuSeconds();
        load(*saved, targets);
        fastest = std::min(fastest, CpuSeconds() - start);
    }
    ReportRate(state, objects.size(), uint64_t(saved->GetSize()) * state.iterations());
    ReportFloorRatio(state, objects.size(), fastest);
}

BENCHMARK_CAPTURE(Save, Binary, &SaveAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Binary, &SaveAll, &LoadAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, Xml, &SaveAllXml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Xml, &SaveAllXml, &LoadAllXml)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The floor: copying the same bytes.
void CopyFloor(benchmark::State& state)
{
    const auto saved = SaveAll(MakeObjects(size_t(state.range(0))));
    std::vector<uint8_t> target(saved->GetSize());
    for (auto _ : state)
    {
        std::memcpy(target.data(), saved->GetData(), saved->GetSize());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(saved->GetSize()) * int64_t(state.iterations()));
}
BENCHMARK(CopyFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of loading: the objects built directly. The previous round's
// objects are destroyed outside the timing.
void BuildFloor(benchmark::State& state)
{
    std::vector<std::shared_ptr<CRttiClass>> objects;
    for (auto _ : state)
    {
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
        BuildDirectly(size_t(state.range(0)), objects);
    }
    state.counters["objects/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace ox

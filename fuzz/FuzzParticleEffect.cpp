// Loads arbitrary bytes as a particle effect document (".vell_effect"): the
// XML length and text, then the curve part with its object, group and curve
// records read through the curve manager. What loaded is saved again.

#include "Core/ParticleEffectDocument.h"
#include "Curves/Curve.h"
#include "Effects/ParticleClasses.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiSystem.h"

#include <cstddef>
#include <cstdint>

namespace
{
bool Register()
{
    // Naming the classes links their registrations in.
    if (!ox::CParticleSystem::GetStaticTypeInfoRaw() || !ox::CEmitter2D::GetStaticTypeInfoRaw() ||
        !ox::CParticle2D::GetStaticTypeInfoRaw())
        return false;
    return ox::CRTTISystem::Get()->_RegisterStaticTypes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = Register();
    if (!registered || size > 1 << 20)
        return 0;
    const ox::CCurveManager curves;
    auto stream =
        ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz.vell_effect");
    std::shared_ptr<ox::CHierarchy> hierarchy =
        ox::ParticleEffect::LoadFromStream(ox::Util::CreateStreamReader(stream, false), false, &curves);
    if (hierarchy)
    {
        auto out = ox::Util::CreateMemoryStream("out");
        ox::ParticleEffect::SaveToStream(hierarchy, ox::Util::CreateStreamWriter(out, false));
        hierarchy->Finalize(1);
    }
    ox::ObjectTable::Clear();
    return 0;
}

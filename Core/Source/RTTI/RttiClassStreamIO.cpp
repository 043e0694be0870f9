// The direct stream form of reflected objects (being written).
#include "RTTI/RttiClass.h"

namespace ox
{
bool CRttiClass::Save(IStreamWriter&, uint32_t& bytes)
{
    bytes = 0;
    return false;
}

bool CRttiClass::Load(IStreamReader&, const SLoadContext&, uint32_t& bytes)
{
    bytes = 0;
    return false;
}
} // namespace ox

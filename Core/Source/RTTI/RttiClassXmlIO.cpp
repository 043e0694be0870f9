// The XML form of reflected objects (being written).
#include "RTTI/RttiClass.h"

namespace ox
{
bool CRttiClass::Save(IXMLNode&, CGameTextSaver*)
{
    return false;
}

bool CRttiClass::Load(IXMLNode&, const SLoadContext&)
{
    return false;
}
} // namespace ox

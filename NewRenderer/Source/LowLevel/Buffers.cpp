#include "LowLevel/Buffers.h"

#include "LowLevel/RendererCommon.h"

#include "Utilities/Utilities.h"

namespace ox
{
cVertexDef::cVertexDef(uint32_t vertexType)
    : m_VertexType(vertexType), m_Layout(CalculateVertexLayout(vertexType))
{
}

uint32_t cVertexDef::GetOffset(uint32_t attribute)
{
    switch (attribute)
    {
    case VT_POSITION:
        return m_Layout.m_PosOffset;
    case VT_NORMAL:
        return m_Layout.m_NormalOffset;
    case VT_DIFFUSE:
        return m_Layout.m_DiffuseOffset;
    case VT_SPECULAR:
        return m_Layout.m_SpecularOffset;
    case 0x10:
        return m_Layout.m_CoordsOffset;
    case 0x100:
    case 0x200:
    case 0x300:
    case 0x400:
        return m_Layout.m_Extra0Offset;
    case 0x1000:
    case 0x2000:
    case 0x3000:
    case 0x4000:
        return m_Layout.m_Extra1Offset;
    }
    return 0;
}

void cVertexDef::GetInfo(std::string& out)
{
    out +=
        Util::Format("VertexDef info :\nVertexType=0x%08X\nPosOffset=%d\nNormalOffset=%d\nDiffuseOffset=%d\n"
                     "CoordsOffset=%d\n",
                     m_VertexType, int(m_Layout.m_PosOffset), int(m_Layout.m_NormalOffset),
                     int(m_Layout.m_DiffuseOffset), int(m_Layout.m_CoordsOffset));
}

cVertexBuffer::cVertexBuffer()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_VERTEX_BUFFERS, 1);
}

cVertexBuffer::~cVertexBuffer()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_VERTEX_BUFFERS, -1);
}

uint32_t cVertexBuffer::GetStride()
{
    std::shared_ptr<cVertexDef> definition = GetVertexDef();
    return definition ? definition->GetStride() : 0;
}

uint32_t cVertexBuffer::GetOffset(uint32_t attribute)
{
    std::shared_ptr<cVertexDef> definition = GetVertexDef();
    return definition ? definition->GetOffset(attribute) : 0;
}

void cVertexBuffer::GetInfo(std::string& out)
{
    out += Util::Format("VertexBuffer info :\nVertex Count=%d\n", int(GetVertexCount()));
}

cIndexBuffer::cIndexBuffer()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_INDEX_BUFFERS, 1);
}

cIndexBuffer::~cIndexBuffer()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_INDEX_BUFFERS, -1);
}

void cIndexBuffer::GetInfo(std::string& out)
{
    out += Util::Format("IndexBuffer info :\nIndex Count=%d Width=%d\n", int(GetIndexCount()),
                        int(GetIndexWidth()));
}
} // namespace ox

#include "LowLevel/Buffers.h"

#include "LowLevel/RendererCommon.h"

#include "Utilities/Utilities.h"

namespace ox
{
cVertexDef::cVertexDef(uint32_t vertexType) : m_VertexType(vertexType)
{
    const sVertexLayout layout = CalculateVertexLayout(vertexType);
    m_Stride = layout.m_Stride;
    m_PosOffset = layout.m_PosOffset;
    m_NormalOffset = layout.m_NormalOffset;
    m_DiffuseOffset = layout.m_DiffuseOffset;
    m_SpecularOffset = layout.m_SpecularOffset;
    m_CoordsOffset = layout.m_CoordsOffset;
    m_Extra0Offset = layout.m_Extra0Offset;
    m_Extra1Offset = layout.m_Extra1Offset;
}

uint32_t cVertexDef::GetOffset(uint32_t attribute)
{
    switch (attribute)
    {
    case VT_POSITION:
        return m_PosOffset;
    case VT_NORMAL:
        return m_NormalOffset;
    case VT_DIFFUSE:
        return m_DiffuseOffset;
    case VT_SPECULAR:
        return m_SpecularOffset;
    case 0x10:
        return m_CoordsOffset;
    case 0x100:
    case 0x200:
    case 0x300:
    case 0x400:
        return m_Extra0Offset;
    case 0x1000:
    case 0x2000:
    case 0x3000:
    case 0x4000:
        return m_Extra1Offset;
    }
    return 0;
}

void cVertexDef::GetInfo(std::string& out)
{
    out += Util::Format(
        "VertexDef info :\nVertexType=0x%08X\nPosOffset=%d\nNormalOffset=%d\nDiffuseOffset=%d\n"
        "CoordsOffset=%d\n",
        m_VertexType, int(m_PosOffset), int(m_NormalOffset), int(m_DiffuseOffset), int(m_CoordsOffset));
}

cVertexBuffer::cVertexBuffer()
{
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(cRendererCommon::LIVE_VERTEX_BUFFERS, 1);
}

cVertexBuffer::~cVertexBuffer()
{
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(cRendererCommon::LIVE_VERTEX_BUFFERS, -1);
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
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(cRendererCommon::LIVE_INDEX_BUFFERS, 1);
}

cIndexBuffer::~cIndexBuffer()
{
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(cRendererCommon::LIVE_INDEX_BUFFERS, -1);
}

void cIndexBuffer::GetInfo(std::string& out)
{
    out += Util::Format("IndexBuffer info :\nIndex Count=%d Width=%d\n", int(GetIndexCount()),
                        int(GetIndexWidth()));
}
} // namespace ox

#pragma once

// What the drawables with caller-built geometry share: indices that address
// a range of a shared vertex buffer, the fixed-function and the custom-shader
// draw states they save and restore, and the texture slots handed to a
// custom shader.

#include "Interfaces/2D/IGfxObject2D.h"
#include "Utilities/MathTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IRenderer;
class IShaderVarsSet;
class IndexBufferBinding;
class VertexBufferBinding;
class CGfxImage;
class cTexture;

// Indices in the shared buffers are absolute vertex positions (the range's
// start added), so the width must cover start + count, not the count alone:
// a range starting high would wrap 16-bit indices onto other drawables.
bool NeedsWideIndices(int64_t rangeStart, uint64_t vertexCount);
// True when every index addresses one of the vertexCount vertices.
bool IndicesWithin(const uint32_t* indices, size_t count, uint64_t vertexCount);
bool IndicesWithin(const uint16_t* indices, size_t count, uint64_t vertexCount);
// Keeps the binding when it holds count indices of that width, else creates
// it anew; answers whether it is valid.
bool PrepareIndexBinding(IndexBufferBinding& binding, int32_t count, bool wide);
// Loads count indices plus base from the binding's start, in the binding's
// width; false when the load failed.
bool LoadRebasedIndices(IndexBufferBinding& binding, const uint32_t* indices, uint32_t count, uint32_t base);
bool LoadRebasedIndices(IndexBufferBinding& binding, const uint16_t* indices, uint32_t count, uint32_t base);

// A new variable set from the front end's low-level renderer; none without
// one, or on a fixed-function one when shadersOnly.
std::shared_ptr<IShaderVarsSet> NewShaderVariables(bool shadersOnly);

// The bindings of a caller-built geometry: refuses indices that reach past
// the vertices (logged once until `logged` is cleared), then keeps or makes
// the vertex binding for vertexCount vertices of the type and the index
// binding for the indices, 32-bit when the range ends past 65,536. False
// when the build has to wait.
bool PrepareGeometryBindings(const char* function, const uint32_t* indices, size_t indexCount,
                             size_t vertexCount, uint32_t vertexType, VertexBufferBinding& vertices,
                             IndexBufferBinding& indexBinding, bool& logged);
bool PrepareGeometryBindings(const char* function, const uint16_t* indices, size_t indexCount,
                             size_t vertexCount, uint32_t vertexType, VertexBufferBinding& vertices,
                             IndexBufferBinding& indexBinding, bool& logged);

// The image's texture, or the renderer's stand-in when it has none loaded;
// empty without an image.
std::shared_ptr<cTexture> ImageTexture(const CGfxImage* image);
// The 3x3 matrix (row vectors (u, v, 1)) that maps the image's own
// coordinates into its texture.
matrix3 ImageUVTransform(const CGfxImage& image);

// Saves on construction and restores on destruction what the fixed-function
// custom drawables change: depth test and writes, alpha test, blending,
// stage 0's constant colour and, for stages 0 to 3, the switch, operations,
// arguments and coordinate index. The restore draws solid and unbinds the
// four stages.
class CGfxStagesDrawState
{
public:
    explicit CGfxStagesDrawState(IRenderer& renderer);
    ~CGfxStagesDrawState();
    CGfxStagesDrawState(const CGfxStagesDrawState&) = delete;
    CGfxStagesDrawState& operator=(const CGfxStagesDrawState&) = delete;

private:
    struct SStage
    {
        bool m_Enabled;
        int m_ColorOp, m_AlphaOp, m_ColorArg0, m_ColorArg1, m_AlphaArg0, m_AlphaArg1;
        uint8_t m_TexCoords;
    };
    IRenderer& m_Renderer;
    bool m_ZBuffer, m_ZWrite, m_AlphaTest;
    int m_AlphaFunc;
    float m_AlphaRef;
    int m_SrcBlend, m_DstBlend, m_BlendOp, m_Cull;
    color m_ConstColor;
    SStage m_Stages[4];
};

// The same for the custom-shader drawables: depth, fill, culling, blending,
// the shader name and variables and, for stages 0 to 7, the switch,
// coordinate index and wrap modes. The restore unbinds the eight stages.
class CGfxShaderDrawState
{
public:
    static constexpr uint8_t STAGE_COUNT = 8;
    explicit CGfxShaderDrawState(IRenderer& renderer);
    ~CGfxShaderDrawState();
    CGfxShaderDrawState(const CGfxShaderDrawState&) = delete;
    CGfxShaderDrawState& operator=(const CGfxShaderDrawState&) = delete;

private:
    struct SStage
    {
        bool m_Enabled;
        uint8_t m_TexCoords;
        int m_WrapU, m_WrapV;
    };
    IRenderer& m_Renderer;
    bool m_ZBuffer, m_ZWrite;
    int m_DrawMode, m_Cull, m_SrcBlend, m_DstBlend, m_BlendOp;
    std::string m_ShaderName;
    std::shared_ptr<IShaderVarsSet> m_Variables;
    SStage m_Stages[STAGE_COUNT];
};

// One texture slot as a custom shader sees it.
struct SGfxShaderSlot
{
    const CGfxImage* m_Image = nullptr;
    int m_WrapU = 1;
    int m_WrapV = 1;
};

// Binds the slots' images (and their alpha masks) to consecutive stages and
// tells the shader where each is: "Tex%d" the colour stage, "Tex%dA" the
// alpha stage (the colour stage without a mask), "Tex%dUVTrans" and
// "Tex%dAUVTrans" the coordinate mapping. Stops at the eighth stage.
void BindShaderSlots(IRenderer& renderer, const SGfxShaderSlot* slots, size_t count,
                     IShaderVarsSet* variables);
} // namespace ox

#pragma once

// The vocabulary of the low-level renderer contract: back-end kinds, shader
// models, the window description handed to Init, the front end's callback,
// display modes, integer rectangles and the render statistics.

#include <cstdint>

namespace ox
{
enum class eRendererType : int32_t
{
    RT_NULL = 0,
    RT_DIRECT3D9 = 1,
    RT_OPENGL = 2,
    RT_DEFAULT = 3,
    RT_DIRECT3D10 = 4,
    RT_DIRECT3D11 = 5,
    RT_GNMX = 6,
};

enum class eShaderModel : uint8_t
{
    SM_2_0 = 0,
    SM_3_0 = 1,
    SM_4_0 = 2,
    SM_4_1 = 3,
    SM_5_0 = 4,
    SM_6_0 = 5,
};

// "unknown" for values without a name.
const char* GetRendererTypeName(eRendererType type);
const char* GetShaderModelName(eShaderModel model);

// A platform window description.
class OsData
{
public:
    virtual ~OsData() = default;
};

class OsWinData : public OsData
{
public:
    bool UseDepthBuffer = false;
    bool AllowShaderCompiler = false;
    eShaderModel ShaderModel = eShaderModel::SM_2_0;
    void* Window = nullptr;
};

// The front end hears of device events through it (event 1: device resources
// were recreated after a reset). Never deleted through this interface.
class IRendererCallback
{
public:
    virtual void OnRendererEvent(int event) = 0;

protected:
    ~IRendererCallback() = default;
};

struct sDisplayMode
{
    uint16_t m_Adapter = 0;
    uint16_t m_RefreshRate = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// A pixel rectangle: origin and size.
struct recti
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const recti&) const = default;
};

struct sResourceStats
{
    int32_t m_UsedCount = 0;
    int32_t m_UsedMemory = 0;
    int32_t m_TotalCount = 0;
    int32_t m_TotalMemory = 0; // bytes
};

inline constexpr int kDeviceFigureCount = 11;

struct sRenderStatistics
{
    bool m_DeviceInfoValid = false;
    sResourceStats m_TexturesStats;
    sResourceStats m_VBStats;
    sResourceStats m_IBStats;
    // Thrashing flag, bytes downloaded, evictions, video-memory creations,
    // last priority, objects used, used in video memory, working set,
    // working-set bytes, total managed, total bytes.
    int32_t m_DeviceTextures[kDeviceFigureCount] = {};
    int32_t m_DeviceVB[kDeviceFigureCount] = {};
    int32_t m_DeviceIB[kDeviceFigureCount] = {};
    uint32_t m_TextureBudget = 0;
    uint32_t m_StackMemory = 0;
    uint32_t m_StackCount = 0;
};
static_assert(sizeof(sRenderStatistics) == 196);

inline constexpr unsigned MAX_MULTITEXTURES = 8;

// Stage state values; the stage setters and getters carry them as ints.
enum class eColorOp : int
{
    MODULATE = 0,
    ADD = 1,
    SUBTRACT = 2,
    SELARG1 = 3,
    SELARG2 = 4,
    BLENDTEXTUREALPHA = 5,
    YUV_COMPOSE = 6,
    BLENDCURRENTALPHA = 7, // known to the state shaders only
};

enum class eAlphaOp : int
{
    MODULATE = 0,
    ADD = 1,
    SUBTRACT = 2,
    SELARG1 = 3,
    SELARG2 = 4,
    YUV_FIX = 5,
};

enum class eStageArg : int
{
    CURRENT = 0,
    TEXTURE = 1,
    CONST = 2,
    DIFFUSE = 3,
    TEXTURE_R = 4,
    TEXTURE_G = 5,
    TEXTURE_B = 6,
    TEXTURE_A = 7,
    TEXTURE_X_AS_X111 = 8,
    TEXTURE_X_AS_1X11 = 9,
    TEXTURE_X_AS_11X1 = 10,
    TEXTURE_X_AS_111X = 11,
    // Known to the state shaders only.
    CURRENT_R = 12,
    CURRENT_G = 13,
    CURRENT_B = 14,
    CURRENT_A = 15,
};
} // namespace ox

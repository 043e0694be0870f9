// The precompiled shader record readers: state and custom records of every
// renderer kind, with their descriptions and shader records; and the OpenGL
// back end's shader cache record (read without a device: nothing compiles).

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LowLevel/OpenGL/GLResources.h"
#include "LowLevel/ShaderRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ox;
    using namespace ox::CommonHelpers;
    if (size > (1u << 20))
        return 0;
    for (eRendererType type : {eRendererType::RT_DIRECT3D9, eRendererType::RT_DIRECT3D11})
    {
        sStateShaderRecord state;
        ReadStateShaderRecord(data, uint32_t(size), type, state);
        sCustomShaderRecord custom;
        ReadCustomShaderRecord(data, uint32_t(size), type, custom);
    }
    std::shared_ptr<IStream> stream = Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz");
    if (std::shared_ptr<IStreamReader> reader = stream ? Util::CreateStreamReader(stream, false) : nullptr)
    {
        cGLVertexShader vertex;
        vertex.GetStage().LoadFromCache(*reader);
    }
    return 0;
}

#pragma once

// One compiled GLSL stage (vertex or fragment) with the text it was compiled
// from, so that it can be written to a shader cache and read back.
//
// The cache record keeps the layout of the engine's shader records: an
// 8-character tag ("GL33_VS1" or "GL33_PS1"), a u32 size and that many bytes
// (here the GLSL text, not byte code), then a reflection record ("D3D9SRD1",
// version 2) that is always empty: GL reflects its uniforms when the program
// is linked, so no constants, names, defaults or registers are stored.

#include <cstdint>
#include <string>

namespace ox
{
class IStreamReader;
class IStreamWriter;

class cGLShaderStage
{
public:
    static constexpr const char* kVertexTag = "GL33_VS1";
    static constexpr const char* kPixelTag = "GL33_PS1";
    // The longest GLSL text a record may hold.
    static constexpr uint32_t kMaxSourceSize = 1u << 20;

    // A vertex stage, or else a fragment (pixel) stage.
    explicit cGLShaderStage(bool vertex) : m_Vertex(vertex) {}

    // Compiles the text; false (logged) when it does not compile. Render
    // thread only.
    bool CreateFromMem(const char* text);
    // Compiles a source file opened through the renderer's file opener; GLSL
    // enters at "main" (any other entry point fails) and its text names its
    // own version, so no profile applies. An empty or missing file fails.
    bool CreateFromFile(const char* path, const char* entryPoint);
    bool SaveToCache(IStreamWriter& writer) const;
    // Reads a record with the stage's tag and compiles its text; a record of
    // another tag, size or layout is refused with a log line.
    bool LoadFromCache(IStreamReader& reader);
    void Free();

    uint32_t GetGLName() const { return m_Name; }
    const std::string& GetSource() const { return m_Source; }

private:
    const char* Tag() const { return m_Vertex ? kVertexTag : kPixelTag; }

    bool m_Vertex;
    uint32_t m_Name = 0;
    std::string m_Source;
};
} // namespace ox

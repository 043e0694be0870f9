#include "LowLevel/OpenGL/GLShaderStage.h"

#include "LowLevel/OpenGL/GLCalls.h"
#include "LowLevel/OpenGL/GLRenderer.h"

#include "Helpers/GfxFile.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Utilities/Log.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace ox
{
namespace
{
const char kReflectionMagic[8] = {'D', '3', 'D', '9', 'S', 'R', 'D', '1'};
constexpr uint32_t kReflectionVersion = 2;

bool Refuse(const char* reason)
{
    OX_LOG_ERROR("cGLShaderStage::Load", 0, "Can't read cached shader: %s", reason);
    return false;
}
} // namespace

bool cGLShaderStage::CreateFromMem(const char* text)
{
    Free();
    if (!text || !GLBackEnd::GetActiveRenderer())
        return false;
    const GLuint shader = OX_GL(glCreateShader, GLenum(m_Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
    OX_GL(glShaderSource, shader, 1, &text, nullptr);
    OX_GL(glCompileShader, shader);
    GLint compiled = 0;
    OX_GL(glGetShaderiv, shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char log[4096] = {};
        OX_GL(glGetShaderInfoLog, shader, GLsizei(sizeof(log)), nullptr, log);
        OX_LOG_ERROR("cGLRenderer::CompileShader", 0, "Can't compile shader file");
        OX_LOG_ERROR("cGLRenderer::CompileShader", 0, "    %s", log);
        OX_GL(glDeleteShader, shader);
        return false;
    }
    m_Name = shader;
    m_Source = text;
    return true;
}

bool cGLShaderStage::CreateFromFile(const char* path, const char* entryPoint)
{
    if (!path || !entryPoint || std::strcmp(entryPoint, "main") != 0 || !GLBackEnd::GetActiveRenderer())
        return false;
    std::shared_ptr<IStream> stream = GfxOpenFile(path, false);
    if (!stream)
        return false;
    const uint32_t size = stream->GetSize();
    if (size == 0 || size > kMaxSourceSize)
        return false;
    std::string text(size, '\0');
    if (stream->Read(text.data(), size) != size)
        return false;
    // The text ends at the end of the file.
    text.resize(std::strlen(text.c_str()));
    return CreateFromMem(text.c_str());
}

void cGLShaderStage::Free()
{
    if (m_Name && GLBackEnd::GetActiveRenderer())
        OX_GL(glDeleteShader, m_Name);
    m_Name = 0;
    m_Source.clear();
}

bool cGLShaderStage::SaveToCache(IStreamWriter& writer) const
{
    if (!m_Name || m_Source.size() > kMaxSourceSize)
        return false;
    const uint16_t noRegisters[6] = {};
    bool written = writer.Write(Tag(), 8) == 8;
    written = written && writer.Write(uint32_t(m_Source.size())) == 4;
    written = written && writer.Write(m_Source.data(), uint32_t(m_Source.size())) == m_Source.size();
    written = written && writer.Write(kReflectionMagic, 8) == 8;
    written = written && writer.Write(kReflectionVersion) == 4;
    for (int i = 0; i < 3; ++i) // constants, names size, defaults size
        written = written && writer.Write(uint32_t(0)) == 4;
    written = written && writer.Write(noRegisters, sizeof(noRegisters)) == sizeof(noRegisters);
    return written;
}

bool cGLShaderStage::LoadFromCache(IStreamReader& reader)
{
    char found[8] = {};
    if (reader.Read(found, 8) != 8 || std::memcmp(found, Tag(), 8) != 0)
        return Refuse("wrong shader tag");
    uint32_t size = 0;
    if (reader.Read(size) != 4 || size == 0 || size > kMaxSourceSize)
        return Refuse("wrong source size");
    std::string text(size, '\0');
    if (reader.Read(text.data(), size) != size)
        return Refuse("source beyond the record");
    if (text.find('\0') != std::string::npos)
        return Refuse("source holds a zero byte");
    char magic[8] = {};
    uint32_t version = 0;
    uint32_t counts[3] = {1, 1, 1};
    uint16_t registers[6] = {1, 1, 1, 1, 1, 1};
    if (reader.Read(magic, 8) != 8 || std::memcmp(magic, kReflectionMagic, 8) != 0)
        return Refuse("wrong reflection magic");
    if (reader.Read(version) != 4 || version != kReflectionVersion)
        return Refuse("wrong reflection version");
    for (uint32_t& count : counts)
        if (reader.Read(count) != 4)
            return Refuse("short reflection");
    if (reader.Read(registers, sizeof(registers)) != sizeof(registers))
        return Refuse("short reflection");
    for (uint32_t count : counts)
        if (count != 0)
            return Refuse("a GL record reflects no constants");
    for (uint16_t value : registers)
        if (value != 0)
            return Refuse("a GL record reflects no registers");
    return CreateFromMem(text.c_str());
}
} // namespace ox

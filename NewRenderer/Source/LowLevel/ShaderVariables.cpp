#include "LowLevel/ShaderVariables.h"

#include "LowLevel/Renderer.h"
#include "LowLevel/Shader.h"

#include <cstring>

namespace ox
{
uint32_t cShaderVar::ElementSize(int kind)
{
    switch (kind)
    {
    case KIND_MATRIX3:
        return 36;
    case KIND_MATRIX4:
        return 64;
    }
    return 4;
}

bool cShaderVar::Assign(int kind, const void* values, uint32_t count)
{
    if (kind != m_Kind)
        return false;
    const size_t bytes = values ? size_t(count) * ElementSize(kind) : 0;
    m_Values.resize(bytes);
    if (bytes)
        std::memcpy(m_Values.data(), values, bytes);
    return true;
}

void cShaderVar::SetMatrix4Array(const matrix4* values, uint32_t count)
{
    Assign(KIND_MATRIX4, values, count);
}

void cShaderVar::SetMatrix3Array(const float* values, uint32_t count)
{
    Assign(KIND_MATRIX3, values, count);
}

void cShaderVar::SetFloatArray(const float* values, uint32_t count)
{
    Assign(KIND_FLOAT, values, count);
}

void cShaderVar::SetIntArray(const int* values, uint32_t count)
{
    Assign(KIND_INT, values, count);
}

bool cShaderVar::Apply(IRenderer* renderer, const std::shared_ptr<cShader>& shader)
{
    if (!renderer || !shader || m_Values.empty())
        return false;
    const uint32_t handle = shader->GetVariableHandle(m_Name.c_str());
    if (handle == 0)
        return false;
    const uint32_t n = uint32_t(m_Values.size() / ElementSize(m_Kind));
    const void* data = m_Values.data();
    switch (m_Kind)
    {
    case KIND_INT:
        return n == 1 ? shader->SetInt(handle, *static_cast<const int*>(data))
                      : shader->SetIntArray(handle, static_cast<const int*>(data), n);
    case KIND_FLOAT:
        return n == 1 ? shader->SetFloat(handle, *static_cast<const float*>(data))
                      : shader->SetFloatArray(handle, static_cast<const float*>(data), n);
    case KIND_MATRIX3:
        return n == 1 ? shader->SetMatrix3(handle, static_cast<const float*>(data))
                      : shader->SetMatrix3Array(handle, static_cast<const float*>(data), n);
    case KIND_MATRIX4:
    {
        matrix4 first;
        std::memcpy(first.m, data, 64);
        if (n == 1 && m_FlipY && renderer->IsMatrixFlipRequired())
            for (int row = 0; row < 4; ++row)
                first.m[row * 4 + 1] = -first.m[row * 4 + 1]; // times scale (1, -1, 1)
        if (n == 1)
            return shader->SetMatrix4(handle, first);
        std::vector<matrix4> matrices(n);
        std::memcpy(static_cast<void*>(matrices.data()), data, size_t(n) * 64);
        return shader->SetMatrix4Array(handle, matrices.data(), n);
    }
    }
    return false;
}

std::shared_ptr<IShaderVar> cShaderVarsSet::Set(int kind, const std::string& name, const void* values,
                                                uint32_t count)
{
    for (const std::shared_ptr<cShaderVar>& variable : m_Variables)
        if (variable->GetName() == name)
            return variable->Assign(kind, values, count) ? variable : nullptr;
    auto variable = std::make_shared<cShaderVar>(kind, name);
    variable->Assign(kind, values, count);
    m_Variables.push_back(variable);
    return variable;
}

std::shared_ptr<IShaderVar> cShaderVarsSet::SetMatrix4Array(const std::string& name, const matrix4* values,
                                                            uint32_t count)
{
    return Set(cShaderVar::KIND_MATRIX4, name, values, count);
}

std::shared_ptr<IShaderVar> cShaderVarsSet::SetMatrix3Array(const std::string& name, const float* values,
                                                            uint32_t count)
{
    return Set(cShaderVar::KIND_MATRIX3, name, values, count);
}

std::shared_ptr<IShaderVar> cShaderVarsSet::SetFloatArray(const std::string& name, const float* values,
                                                          uint32_t count)
{
    return Set(cShaderVar::KIND_FLOAT, name, values, count);
}

std::shared_ptr<IShaderVar> cShaderVarsSet::SetIntArray(const std::string& name, const int* values,
                                                        uint32_t count)
{
    return Set(cShaderVar::KIND_INT, name, values, count);
}

void cShaderVarsSet::SetMatrixFlipY(const std::string& name)
{
    for (const std::shared_ptr<cShaderVar>& variable : m_Variables)
        if (variable->GetName() == name)
        {
            variable->SetFlipY();
            return;
        }
}

void cShaderVarsSet::ApplyToShader(IRenderer* renderer, const std::shared_ptr<cShader>& shader)
{
    for (const std::shared_ptr<cShaderVar>& variable : m_Variables)
        variable->Apply(renderer, shader);
}
} // namespace ox

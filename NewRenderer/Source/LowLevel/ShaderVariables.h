#pragma once

// Named shader variables that a drawable sets for a custom shader, and the set
// that carries them to the renderer (which only keeps a weak reference).

#include "KernelNamespace.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IRenderer;
class cShader;

class IShaderVar
{
public:
    virtual ~IShaderVar() = default;
    virtual void SetMatrix4Array(const matrix4* values, uint32_t count) = 0;
    virtual void SetMatrix3Array(const float* values, uint32_t count) = 0; // 9 floats each
    virtual void SetFloatArray(const float* values, uint32_t count) = 0;
    virtual void SetIntArray(const int* values, uint32_t count) = 0;
    virtual void SetFlipY() = 0;
    virtual const std::string& GetName() = 0;
};

class cShaderVar final : public IShaderVar
{
public:
    enum eKind : int
    {
        KIND_INT = 0,
        KIND_FLOAT = 1,
        KIND_MATRIX3 = 2,
        KIND_MATRIX4 = 3,
    };
    cShaderVar(int kind, std::string name) : m_Kind(kind), m_Name(std::move(name)) {}

    void SetMatrix4Array(const matrix4* values, uint32_t count) override;
    void SetMatrix3Array(const float* values, uint32_t count) override;
    void SetFloatArray(const float* values, uint32_t count) override;
    void SetIntArray(const int* values, uint32_t count) override;
    void SetFlipY() override { m_FlipY = true; }
    const std::string& GetName() override { return m_Name; }

    int GetKind() const { return m_Kind; }
    // Replaces the values when the kind matches.
    bool Assign(int kind, const void* values, uint32_t count);
    // Sends the values to the shader; false when nothing was sent.
    bool Apply(IRenderer* renderer, const std::shared_ptr<cShader>& shader);

private:
    static uint32_t ElementSize(int kind);

    int m_Kind;
    std::vector<uint8_t> m_Values;
    std::string m_Name;
    bool m_FlipY = false;
};

class IShaderVarsSet
{
public:
    virtual ~IShaderVarsSet() = default;
    // Each answers the variable, or empty when the name holds another kind.
    virtual std::shared_ptr<IShaderVar> SetMatrix4Array(const std::string& name, const matrix4* values,
                                                        uint32_t count) = 0;
    virtual std::shared_ptr<IShaderVar> SetMatrix3Array(const std::string& name, const float* values,
                                                        uint32_t count) = 0;
    virtual std::shared_ptr<IShaderVar> SetFloatArray(const std::string& name, const float* values,
                                                      uint32_t count) = 0;
    virtual std::shared_ptr<IShaderVar> SetIntArray(const std::string& name, const int* values,
                                                    uint32_t count) = 0;
    std::shared_ptr<IShaderVar> SetMatrix4(const std::string& name, const matrix4& value)
    {
        return SetMatrix4Array(name, &value, 1);
    }
    std::shared_ptr<IShaderVar> SetMatrix3(const std::string& name, const float* value)
    {
        return SetMatrix3Array(name, value, 1);
    }
    std::shared_ptr<IShaderVar> SetFloat(const std::string& name, const float& value)
    {
        return SetFloatArray(name, &value, 1);
    }
    std::shared_ptr<IShaderVar> SetInt(const std::string& name, const int& value)
    {
        return SetIntArray(name, &value, 1);
    }
    virtual void SetMatrixFlipY(const std::string& name) = 0;
    virtual void ApplyToShader(IRenderer* renderer, const std::shared_ptr<cShader>& shader) = 0;
};

class cShaderVarsSet final : public IShaderVarsSet
{
public:
    std::shared_ptr<IShaderVar> SetMatrix4Array(const std::string& name, const matrix4* values,
                                                uint32_t count) override;
    std::shared_ptr<IShaderVar> SetMatrix3Array(const std::string& name, const float* values,
                                                uint32_t count) override;
    std::shared_ptr<IShaderVar> SetFloatArray(const std::string& name, const float* values,
                                              uint32_t count) override;
    std::shared_ptr<IShaderVar> SetIntArray(const std::string& name, const int* values,
                                            uint32_t count) override;
    void SetMatrixFlipY(const std::string& name) override;
    void ApplyToShader(IRenderer* renderer, const std::shared_ptr<cShader>& shader) override;

private:
    std::shared_ptr<IShaderVar> Set(int kind, const std::string& name, const void* values, uint32_t count);

    std::vector<std::shared_ptr<cShaderVar>> m_Variables;
};
} // namespace ox

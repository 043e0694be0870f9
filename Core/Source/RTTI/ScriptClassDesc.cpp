#include "RTTI/ScriptClassDesc.h"

#include "Utilities/Hashing.h"

#include <cstring>

namespace ox
{
namespace
{
// One piece of a declaration fed to SHA-1. Texts go in with their length so
// that moving characters from one text to the next changes the digest.
class CStampPiece
{
public:
    CStampPiece& Word(uint32_t value)
    {
        const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                  uint8_t(value >> 24)};
        m_Sha.Update(bytes, sizeof(bytes));
        return *this;
    }
    CStampPiece& Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return Word(bits);
    }
    CStampPiece& Text(const std::string& text)
    {
        Word(static_cast<uint32_t>(text.size()));
        m_Sha.Update(text.data(), text.size());
        return *this;
    }
    CStampPiece& Guid(const GUID& guid)
    {
        Word(guid.Data1).Word(guid.Data2).Word(guid.Data3);
        m_Sha.Update(guid.Data4, sizeof(guid.Data4));
        return *this;
    }

    // The digest as five little-endian words w0..w4 folded to 64 bits:
    // low = w0 ^ w2 ^ w4, high = w1 ^ w3.
    uint64_t Fold()
    {
        m_Sha.Final();
        const uint8_t* digest = m_Sha.GetDigest();
        uint32_t w[5];
        for (int i = 0; i < 5; ++i)
        {
            w[i] = uint32_t(digest[4 * i]) | uint32_t(digest[4 * i + 1]) << 8 |
                   uint32_t(digest[4 * i + 2]) << 16 | uint32_t(digest[4 * i + 3]) << 24;
        }
        const uint32_t low = w[0] ^ w[2] ^ w[4];
        const uint32_t high = w[1] ^ w[3];
        return (uint64_t(high) << 32) | low;
    }

private:
    Util::Sha1 m_Sha;
};
} // namespace

uint64_t ComputeChangeStamp(const SScriptClassDesc& declaration)
{
    uint64_t stamp = CStampPiece()
                         .Guid(declaration.m_GUID)
                         .Text(declaration.m_Name)
                         .Text(declaration.m_SuperName)
                         .Word(declaration.m_ClassFlags)
                         .Fold();
    for (const SScriptFieldDecl& field : declaration.m_Fields)
    {
        stamp ^= CStampPiece()
                     .Guid(field.m_GUID)
                     .Text(field.m_Name)
                     .Text(field.m_Group)
                     .Text(field.m_Description)
                     .Text(field.m_TypeName)
                     .Text(field.m_DefaultValue)
                     .Word(field.m_Precision)
                     .Float(field.m_Step)
                     .Word(field.m_FieldFlags)
                     .Word(field.m_DeclFlags)
                     .Fold();
    }
    for (const SScriptFunctionDecl& function : declaration.m_Functions)
    {
        CStampPiece piece;
        piece.Guid(function.m_GUID)
            .Text(function.m_Name)
            .Text(function.m_DisplayName)
            .Text(function.m_Description)
            .Word(function.m_FunctionFlags)
            .Text(function.m_ReturnType)
            .Word(function.m_ReturnQualifier)
            .Word((function.m_Static ? 1u : 0u) | (function.m_Const ? 2u : 0u))
            .Word(static_cast<uint32_t>(function.m_Args.size()));
        for (const SScriptArgDecl& argument : function.m_Args)
            piece.Text(argument.m_Name).Text(argument.m_TypeName).Word(argument.m_Qualifier);
        stamp ^= piece.Fold();
    }
    for (const SScriptEventImplDecl& implementation : declaration.m_EventImpls)
    {
        stamp ^= CStampPiece()
                     .Text(implementation.m_EventName)
                     .Text(implementation.m_ComponentName)
                     .Guid(implementation.m_GUID)
                     .Fold();
    }
    for (const SScriptEventDecl& event : declaration.m_Events)
    {
        stamp ^= CStampPiece().Guid(event.m_GUID).Text(event.m_Name).Fold();
    }
    return stamp;
}
} // namespace ox

#pragma once

// Function references: one per trigger connection. A reference owns the
// bound caller (RTTI/FunctionCaller.h) that a function descriptor made for it
// and answers from it; without a caller, or with one that has no descriptor,
// the reference is empty.

#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CallerBase;
class CFunctionDef;
class CFunctionType;
class IStreamReader;
class IStreamWriter;
struct SLoadContext;

class FunctionBase
{
public:
    FunctionBase();
    // A reference that only adopts callers whose function can be called with
    // the arguments of that signature (a trigger's connections).
    explicit FunctionBase(std::shared_ptr<CFunctionType> expectedType);
    virtual ~FunctionBase();
    FunctionBase(const FunctionBase&) = delete;
    FunctionBase& operator=(const FunctionBase&) = delete;

    // Adopts the caller, replacing the current one. Refused (and the caller
    // destroyed) when it is null, has no descriptor, or its function does not
    // suit the expected signature.
    bool ConnectCaller(std::unique_ptr<CallerBase> caller);
    // Binds a function that saved data names to the target (the loaders' way
    // of binding). Refused, and the reference left empty, when the target is
    // live and not of the function's class: data must not connect a member
    // of one class to an object of another. A target that is not loaded yet
    // is checked at every call.
    bool BindLoaded(const std::shared_ptr<CFunctionDef>& function, const VELL_GUID& target);
    void Reset();

    bool IsEmpty() const;
    std::shared_ptr<CFunctionDef> GetFunctionDef() const;
    // The bound function's name; empty when unbound.
    std::string GetFunctionName() const;
    // The target's GUID (all 20 bytes); all zero when unbound.
    VELL_GUID GetTarget() const;
    // Bound, and the target lives and is of the function's class.
    bool IsValid() const;
    const std::shared_ptr<CFunctionType>& GetExpectedType() const { return m_pExpectedType; }
    CallerBase* GetCaller() const { return m_pCaller.get(); }

    // Calls with an argument list (entry 0 the SEventCallInfo) and drops the
    // result; false when nothing was called (empty or not valid).
    bool CallNoReturn(int64_t count, void** list);

    // The direct stream form: one function reference record (id 5). Saving
    // writes version 2: the empty flag, then for a bound reference the
    // function's decorated name, its declaring class's name and the target's
    // 20-byte GUID; false when the stream cannot take it.
    bool SaveToStream(IStreamWriter& writer) const;
    // Empties the reference and reads a record of version 2 or 1. The target
    // GUID is resolved through the context (its counter word replaced); the
    // function is looked up in the live target's class, else (no live
    // target) in the class the record names; a function that is not found or
    // does not suit the expected signature leaves the reference empty. False
    // for a record of another kind, a damaged record or an unreadable
    // signature text; the reader is left at the record's end whenever its size
    // could be trusted.
    bool LoadFromStream(IStreamReader& reader, const SLoadContext& context);
    // The body of a version-1 record (the bodySize bytes after its header):
    // the empty flag, the function's text signature (RTTI/SignatureText.h)
    // and the target's GUID.
    bool LoadFromStreamLegacy(IStreamReader& reader, uint32_t bodySize, const SLoadContext& context);

private:
    std::unique_ptr<CallerBase> m_pCaller;
    std::shared_ptr<CFunctionType> m_pExpectedType;
};
} // namespace ox

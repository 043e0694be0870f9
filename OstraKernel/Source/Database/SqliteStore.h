#pragma once

// The key-value store: small named settings (flags, counters,
// numbers, texts) kept from one run to the next in one SQLite database file.
//
// Every value is addressed by a domain and a name. The row key is
// "default.<name>" for an empty domain and "custom.<domain>.<name>" otherwise;
// the table "store" holds one row per key with its type code (0 bool, 1 int,
// 2 float, 3 text) and its text form. A read matches the key and the type: a
// value written under one type reads as the default under another.
//
// Stores are shared: opening the same path while a store of it is held gives
// that store (one connection per path). A store closes when its last holder
// lets go. Any thread may use a store; its operations are serialised by its
// own mutex. Failures are logged ("SqliteStore: ...") and answered with the
// caller's default or an empty pointer.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace OX_KERNEL_NS
{
class SqliteStore
{
public:
    class SqliteStoreImpl;

    // Type codes of the "type" column.
    enum EValueType : int32_t
    {
        TYPE_BOOL = 0,
        TYPE_INT = 1,
        TYPE_FLOAT = 2,
        TYPE_STRING = 3,
    };

    // The store of the file ".ostra_db" in the kernel's data folder (created
    // when missing), or empty when it cannot be opened.
    static std::shared_ptr<SqliteStore> GetDefaultStore();
    // The store of the database file at path (an engine path, UTF-8), or empty
    // when it cannot be opened.
    static std::shared_ptr<SqliteStore> Open(const char* path, size_t pathLength);
    static std::shared_ptr<SqliteStore> Open(std::string_view path) { return Open(path.data(), path.size()); }

    // Domains and names are byte strings given as pointer and length; an empty
    // domain is the default domain, an empty name is refused (logged).
    bool GetBool(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                 bool defaultValue);
    int32_t GetInt(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                   int32_t defaultValue);
#if !OX_KERNEL_PRIVATE // the private instance has no float values
    float GetFloat(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                   float defaultValue);
#endif
    // The stored text (possibly empty); the default only when nothing is stored.
    std::string GetString(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                          const std::string& defaultValue);

    void SetBool(const char* domain, size_t domainLength, const char* name, size_t nameLength, bool value);
    void SetInt(const char* domain, size_t domainLength, const char* name, size_t nameLength, int32_t value);
#if !OX_KERNEL_PRIVATE
    void SetFloat(const char* domain, size_t domainLength, const char* name, size_t nameLength, float value);
#endif
    void SetString(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                   const char* value, size_t valueLength);

    // The same operations with string views.
    bool GetBool(std::string_view domain, std::string_view name, bool defaultValue)
    {
        return GetBool(domain.data(), domain.size(), name.data(), name.size(), defaultValue);
    }
    int32_t GetInt(std::string_view domain, std::string_view name, int32_t defaultValue)
    {
        return GetInt(domain.data(), domain.size(), name.data(), name.size(), defaultValue);
    }
#if !OX_KERNEL_PRIVATE
    float GetFloat(std::string_view domain, std::string_view name, float defaultValue)
    {
        return GetFloat(domain.data(), domain.size(), name.data(), name.size(), defaultValue);
    }
#endif
    std::string GetString(std::string_view domain, std::string_view name, std::string_view defaultValue)
    {
        return GetString(domain.data(), domain.size(), name.data(), name.size(), std::string(defaultValue));
    }
    void SetBool(std::string_view domain, std::string_view name, bool value)
    {
        SetBool(domain.data(), domain.size(), name.data(), name.size(), value);
    }
    void SetInt(std::string_view domain, std::string_view name, int32_t value)
    {
        SetInt(domain.data(), domain.size(), name.data(), name.size(), value);
    }
#if !OX_KERNEL_PRIVATE
    void SetFloat(std::string_view domain, std::string_view name, float value)
    {
        SetFloat(domain.data(), domain.size(), name.data(), name.size(), value);
    }
#endif
    void SetString(std::string_view domain, std::string_view name, std::string_view value)
    {
        SetString(domain.data(), domain.size(), name.data(), name.size(), value.data(), value.size());
    }

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

private:
    explicit SqliteStore(std::shared_ptr<SqliteStoreImpl> impl);
    // At process exit: closes every connection still open, then shuts SQLite down.
    static void CloseAllAtExit();

    std::shared_ptr<SqliteStoreImpl> m_impl;
};
} // namespace OX_KERNEL_NS

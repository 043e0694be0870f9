#pragma once

// Value lists of enumerated properties: the ordered entries (a caption for
// display and a value) that a property editor offers in a combo box for a
// property taking one of a fixed set of values. A list holds values of one
// basic type, fixed when it is created: int16, uint16, int32 and uint32 as
// integers, float and double as doubles, strings as text only, GUIDs and
// object references as 20-byte records. Every entry also keeps its value in
// text form.

#include "Utilities/VellGuid.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CClassField;
class CRttiClass;

class IDropDownList
{
public:
    virtual ~IDropDownList();

    virtual size_t GetCount() const = 0;
    // Reads past the last entry give the empty text, 0 or the zero GUID.
    virtual std::string GetCaption(size_t index) const = 0;
    // The first entry whose value equals the object's current value of the
    // field; -1 (logged) when none does or the value cannot be read.
    virtual int GetItemIndex(const CRttiClass& object, const std::shared_ptr<CClassField>& field) const = 0;
    virtual int GetIntValue(size_t index) const = 0;
    virtual std::string GetStringValue(size_t index) const = 0;
    virtual double GetFloatValue(size_t index) const = 0;
    virtual VELL_GUID GetGuidValue(size_t index) const = 0;
    // Appending: false (logged) when the value does not fit the list's type,
    // which keeps every entry's caption, value and text together.
    virtual bool AddGuid(const VELL_GUID& value, const std::string& caption) = 0;
    virtual bool AddFloat(double value, const std::string& caption) = 0;
    virtual bool AddString(const std::string& value, const std::string& caption) = 0;
    virtual bool AddInt(int value, const std::string& caption) = 0;
    // Removes every entry; the type stays.
    virtual void Clear() = 0;
    // The basic type number the list was created for.
    virtual uint32_t GetType() const = 0;
};

class CDropDownList final : public IDropDownList
{
public:
    // A new empty list for a basic type from int16 (5) to object reference
    // (13); empty (logged) for any other type.
    static std::unique_ptr<CDropDownList> Create(uint32_t typeCode);
    static std::shared_ptr<CDropDownList> MakeShared(uint32_t typeCode);

    ~CDropDownList() override;
    CDropDownList(const CDropDownList&) = delete;
    CDropDownList& operator=(const CDropDownList&) = delete;

    size_t GetCount() const override;
    std::string GetCaption(size_t index) const override;
    int GetItemIndex(const CRttiClass& object, const std::shared_ptr<CClassField>& field) const override;
    int GetIntValue(size_t index) const override;
    std::string GetStringValue(size_t index) const override;
    double GetFloatValue(size_t index) const override;
    VELL_GUID GetGuidValue(size_t index) const override;
    bool AddGuid(const VELL_GUID& value, const std::string& caption) override;
    bool AddFloat(double value, const std::string& caption) override;
    bool AddString(const std::string& value, const std::string& caption) override;
    bool AddInt(int value, const std::string& caption) override;
    void Clear() override;
    uint32_t GetType() const override { return m_Type; }

private:
    explicit CDropDownList(uint32_t typeCode);

    bool CheckAdd(uint32_t first, uint32_t last, const char* kind, const char* function) const;

    std::vector<std::string> m_Captions;
    std::vector<std::string> m_Texts;
    std::vector<int> m_Ints;
    std::vector<double> m_Doubles;
    std::vector<VELL_GUID> m_Guids;
    uint32_t m_Type = 0;
};

// Fills a string list with "..." (no class) followed by the named class and
// every class derived from it, depth first. Classes hidden from lists are
// left out (their subclasses are not); deprecated ones are marked in their
// caption. False (logged) when the list or the class is missing or the list
// is not a string list.
bool FillDropDownListWithClasses(IDropDownList* list, const std::string& className);
} // namespace ox

#pragma once

// The record framing of the direct stream form of reflected objects, shared by
// the object record, its field records, trigger records and function
// references. Every record starts with a 6-byte header: u8 id, u8 version and
// the u32 size of the whole record, header included, so that a reader can
// skip what it does not know. Numbers are little-endian and of fixed width;
// strings are a u32 length followed by the bytes.
//
// Loading treats the bytes as untrusted. A record is taken whole into memory
// (read in place when the reader's stream is a memory stream) and parsed with
// a cursor that never reads past the record: every count, length and nested
// record size is checked against the bytes left in the enclosing record, and
// after a nested record the reading goes on at that record's end, whatever its
// contents consumed. Nesting is fixed by the format (object, field or trigger,
// function reference), never driven by the data.

#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ox
{
class IStream;
class IStreamReader;
class IStreamWriter;
class CTrigger;
class FunctionBase;
struct SLoadContext;

namespace rtti
{
inline constexpr uint32_t kStreamRecordHeaderSize = 6;

struct SStreamRecordHeader
{
    uint8_t m_Id = 0;
    uint8_t m_Version = 0;
    uint32_t m_Size = 0;
};

// Reading bytes in memory. A read takes all the bytes it needs or fails and
// leaves the position where it was.
class CByteCursor
{
public:
    CByteCursor() = default;
    CByteCursor(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(size) {}

    uint32_t GetRemaining() const { return m_Size - m_Position; }
    const uint8_t* GetCurrent() const { return m_Data + m_Position; }

    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    // All 20 bytes: the 16 identity bytes and the counter word.
    bool ReadGuid(VELL_GUID& guid);
    // A u32 length and that many bytes; the text points into the data.
    bool ReadString(std::string_view& text);
    bool Skip(uint32_t count);
    // The nested record at the position: its header and its body (what
    // follows the header), the position moved past the record. False, the
    // position unchanged, when the header is cut off, the size is smaller
    // than the header or the record runs past the end.
    bool TakeRecord(SStreamRecordHeader& header, CByteCursor& body);

private:
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
};

// One record read from a stream.
class CStreamRecordIn
{
public:
    // Reads the header and the body; consumed receives the bytes taken from
    // the reader. False, with an error naming the kind of record ("class",
    // "trigger", "function"), when the header is cut off, the size is smaller
    // than the header or the stream ends before the record does.
    bool Read(IStreamReader& reader, const char* kind, uint32_t& consumed);
    // The body alone, for a header read elsewhere; consumed as above.
    bool ReadBody(IStreamReader& reader, const SStreamRecordHeader& header, const char* kind,
                  uint32_t& consumed);
    const SStreamRecordHeader& GetHeader() const { return m_Header; }
    CByteCursor GetBody() const { return CByteCursor(m_pBody, m_Header.m_Size - kStreamRecordHeaderSize); }

private:
    SStreamRecordHeader m_Header;
    const uint8_t* m_pBody = nullptr;
    std::vector<uint8_t> m_Copy;
};

// A reader over bytes in memory, without a copy: what field descriptors and
// custom-data readers get, so that they cannot read past their bytes.
std::shared_ptr<IStreamReader> CreateSpanReader(const uint8_t* data, uint32_t size);
// Reads until count bytes arrived or the stream ends (streams may deliver
// fewer bytes than asked before their end); the number read.
uint32_t ReadFully(IStreamReader& reader, uint8_t* destination, uint32_t count);

// Writing records. The writer's stream must be seekable: sizes and counts are
// written as placeholders and patched. Any write that fails makes the writer
// fail for good.
class CStreamRecordOut
{
public:
    explicit CStreamRecordOut(IStreamWriter& writer);
    ~CStreamRecordOut();
    CStreamRecordOut(const CStreamRecordOut&) = delete;
    CStreamRecordOut& operator=(const CStreamRecordOut&) = delete;

    bool IsOk() const { return !m_Failed; }
    void Fail() { m_Failed = true; }
    IStreamWriter& GetWriter() const { return m_Writer; }
    // The writing position.
    uint32_t Tell() const;

    // Writes id, version and a size placeholder; the record's start.
    uint32_t BeginRecord(uint8_t id, uint8_t version);
    // Patches the size of the record begun at start; the size.
    uint32_t EndRecord(uint32_t start);
    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void String(std::string_view text);
    void Guid(const VELL_GUID& guid);
    void Bytes(const void* data, uint32_t count);
    void PatchU16(uint32_t position, uint16_t value);
    void PatchU32(uint32_t position, uint32_t value);

private:
    void Expect(uint32_t written, uint32_t wanted);

    IStreamWriter& m_Writer;
    std::shared_ptr<IStream> m_Stream;
    bool m_Failed = false;
};

// The trigger record and the function reference record parsed in place: the
// object record hands its nested records over without another copy. Both
// behave as CTrigger::Load and FunctionBase::LoadFromStream.
bool LoadTriggerRecord(CTrigger& trigger, const SStreamRecordHeader& header, CByteCursor body,
                       const SLoadContext& context);
bool LoadFunctionRecord(FunctionBase& function, const SStreamRecordHeader& header, CByteCursor body,
                        const SLoadContext& context);
} // namespace rtti
} // namespace ox

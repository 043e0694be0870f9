#pragma once

// The binary chunked object format of hierarchies, projects and game saves:
// a 12-byte header, one tree of nested chunks, and a member dictionary at the
// end. Inside the chunks, classes, fields, trigger definitions and functions
// are named by their process-wide unique ids; the dictionary maps every id
// used to a name, and the loader maps the names back to the members of the
// running process, so old files load across added, removed and retyped
// members (what no longer matches is skipped).
//
// Layout (little-endian): header u32 0x12345678, u32 dictionary position,
// u32 total size. Chunk header: one byte (id bits 0-3, version bits 4-6,
// small flag bit 7), then the chunk's size (header included) as u16 (small)
// or u24. Counts, ids and lengths inside chunks use the compact unsigned
// number (Utilities/VarUInt.h). The dictionary holds four tables (classes,
// trigger definitions, fields, functions), each: u32 record count, u32 index
// capacity, then the records in ascending id order.
//
// The loader treats the file as untrusted: every position, count, capacity
// and length is checked against the bytes that remain in the enclosing chunk
// or table, and the first violation fails the load (HasFailed stays set).

#include "IO/ByteWriter.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IStreamReader;
class IStreamWriter;
class IStream;
class CClassTypeInfo;
class CClassField;
class CFunctionDef;
class CRttiClass;
class CTriggerDef;

enum eBinaryChunkTypes : uint8_t
{
    FIELD_CHUNK_ID = 1,
    OBEJCT_CHUNK_ID = 2, // the format's own spelling
    TYPEINFO_CHUNK_ID = 4,
    FUNCTION_CHUNK_ID = 5,
    TRIGGER_CHUNK_ID = 6,
    HIERARCHY_CHUNK_ID = 7,
    SAVEGAME_CHUNK_ID = 8,
};

inline constexpr uint32_t kGameFileMagic = 0x12345678;
inline constexpr uint32_t kMaxChunkDepth = 100;

class CGameSaver
{
public:
    CGameSaver();
    ~CGameSaver();
    CGameSaver(const CGameSaver&) = delete;
    CGameSaver& operator=(const CGameSaver&) = delete;

    // Takes the writer (its stream must allow writing at a position) and
    // writes the header. False without a writer or when one is already set.
    bool InitSaver(const std::shared_ptr<IStreamWriter>& writer);
    bool IsInitialized() const;
    // A chunk written small must stay within 0xFFFF bytes and a large one
    // within 0xFFFFFF; a chunk that outgrows its size field fails the save
    // (CloseSave answers false) instead of being truncated.
    bool BeginChunk(uint8_t id, uint8_t version, bool small);
    // A chunk that keeps the small header when its size turns out to fit and
    // takes the large one when it does not: its content then moves up by one
    // byte on EndChunk, in the saver's buffer or, once handed to the stream,
    // in the stream's memory; when the content already went to a stream
    // without exposed memory (a file), an outgrown chunk fails the save.
    bool BeginChunkSmallIfFits(uint8_t id, uint8_t version);
    bool EndChunk();
    bool SaveUint8(uint8_t value);
    bool SaveUint32(uint32_t value);
    // The compact number in at least minimumBytes bytes; the bytes written.
    uint32_t SaveMultibyteUint32(uint32_t value, uint32_t minimumBytes = 0);
    bool SaveString(const std::string& text);
    bool SaveBytes(const void* data, uint32_t count);
    // The 16 identity bytes; the counter word is not stored.
    bool SaveGUID(const VELL_GUID& guid);
    // Overwrite a value inside the current chunk's payload.
    bool SaveUint32At(uint32_t value, uint32_t position);
    uint32_t SaveMultibyteUint32At(uint32_t value, uint32_t position, uint32_t minimumBytes);
    // One field record: the field's id, the value's size in the fixed width
    // of the field's largest size, and the value of the object's field.
    bool SaveFieldRecord(const CClassField& field, const void* object);
    // Members: enter them in the dictionary and write their id.
    bool SaveTypeInfo(const CClassTypeInfo& type);
    bool SaveTriggerDef(const CTriggerDef& trigger);
    bool SaveFieldDef(const CClassField& field);
    bool SaveFunctionDef(const CFunctionDef& function);
    // The stream's size: the writing position.
    uint32_t GetSize() const;
    // Writes the dictionary and patches the header; false when a chunk is
    // still open or anything failed since InitSaver (the caller keeps its
    // previous file then).
    bool CloseSave();
    bool HasFailed() const { return m_Failed; }
    void Fail(const char* reason);
    // The writer, with every byte saved so far handed to it. What is written
    // through it directly is not counted in any chunk.
    IStreamWriter* GetWriter();
    // A vector for one object's field list, reused from object to object;
    // give it back when done (a nested save finds it taken and uses its own).
    std::vector<CClassField*> TakeFieldList();
    void GiveBackFieldList(std::vector<CClassField*>&& fields);

private:
    struct SChunk;
    struct STables;
    void Count(uint32_t bytes);
    // Bytes go to m_Pending first and reach the stream in large writes.
    void Append(const void* data, uint32_t count);
    template <size_t N> void AppendSmall(const uint8_t (&bytes)[N], uint32_t count);
    bool Flush();
    bool WidenChunk(SChunk& chunk);
    bool Patch(const void* bytes, uint32_t count, uint32_t position);
    bool EnterFieldDef(const CClassField& field);
    bool WriteTables();

    std::shared_ptr<IStreamWriter> m_Writer;
    std::shared_ptr<IStream> m_Stream;
    uint32_t m_HeaderPos = 0;
    uint32_t m_Size = 0;
    uint32_t m_TopLevelBytes = 0;
    std::vector<SChunk> m_Chunks;
    std::unique_ptr<STables> m_Tables;
    // Saved bytes not yet written to the stream; they start at m_PendingStart.
    ByteWriter m_Pending;
    uint32_t m_PendingStart = 0;
    std::vector<CClassField*> m_FieldList;
    bool m_Failed = false;
};

class CGameLoader
{
public:
    CGameLoader();
    ~CGameLoader();
    CGameLoader(const CGameLoader&) = delete;
    CGameLoader& operator=(const CGameLoader&) = delete;

    // Reads the header and the dictionary and resolves it against the
    // running registry; leaves the reader at the first chunk.
    bool InitLoader(const std::shared_ptr<IStreamReader>& reader);
    // Reads a chunk header. A chunk of another id is skipped whole (false).
    bool OpenChunk(uint8_t expectedId, uint8_t& version);
    // Skips what was not read of the current chunk and closes it.
    bool EndChunk();
    bool LoadUint8(uint8_t& value);
    bool LoadUint32(uint32_t& value);
    bool LoadMultibyteUint32(uint32_t& value);
    bool LoadString(std::string& text);
    bool LoadBytes(void* data, uint32_t count);
    // The 16 identity bytes; the counter word is 0.
    bool LoadGUID(VELL_GUID& guid);
    // Members by the id that follows; empty when the id resolves to nothing.
    std::shared_ptr<CClassTypeInfo> LoadTypeInfo();
    std::shared_ptr<CTriggerDef> LoadTriggerDef(std::string* savedName = nullptr);
    std::shared_ptr<CClassField> LoadFieldDef();
    std::shared_ptr<CFunctionDef> LoadFunctionDef();
    // One field record into the object; a record whose field no longer
    // matches, or whose field is not one of the object's class (its own or
    // inherited), is skipped by its stored size. The reader always ends after
    // the record, whatever the field consumed.
    bool LoadFieldRecord(CRttiClass& object);
    // Moves the read position within the current chunk.
    bool SkipBytes(int64_t count);
    // Bytes between the read position and the end of the current chunk (or
    // of the data when no chunk is open).
    uint32_t GetRemaining() const;
    uint32_t GetPosition() const;
    bool SeekTo(uint32_t position);
    bool HasFailed() const { return m_Failed; }
    void Fail(const char* reason);
    // The reader at the loader's position; the loader takes the position
    // back from it at its next read.
    IStreamReader* GetReader();

private:
    struct SChunk;
    struct STables;
    bool ReadDictionary(uint32_t dictionaryPosition, uint32_t end);
    bool Need(uint32_t bytes);
    bool LoadNumberInPlace(uint32_t& value);
    bool ReadNeeded(void* data, uint32_t count);
    bool SyncStream();
    void UpdateInPlaceEnd();
    void TakeBackPosition();
    IStreamReader& LendReader();

    std::shared_ptr<IStreamReader> m_Reader;
    std::shared_ptr<IStream> m_Stream;
    uint32_t m_DataStart = 0;
    uint32_t m_DataEnd = 0;
    // An in-memory stream is read in place: m_Cursor is the position and the
    // stream's own is brought up to date only at chunk ends and when the
    // reader is lent out (m_Lent). Null for other streams.
    const uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    uint32_t m_Cursor = 0;
    uint32_t m_InPlaceEnd = 0;
    bool m_Lent = false;
    std::vector<SChunk> m_Chunks;
    std::unique_ptr<STables> m_Tables;
    bool m_Failed = false;
};
} // namespace ox

#include "FileSystem/SafeFile.h"
#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageFormat.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "LogCapture.h"
#include "ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace ox;

namespace safe_file_test
{
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SafeStreamText(IStream& in)
{
    std::string bytes(in.GetSize(), '\0');
    in.Seek(0, STREAM_SEEK_BEGIN);
    in.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// A checked two-entry package whose entries carry the given texts.
std::string MakeTwoEntryPackage(const std::string& first, const std::string& second)
{
    auto output = Util::CreateMemoryStream("package");
    auto creator = CPackageCreator::Create(output, false, true, PACKAGE_LAYOUT_INDEXED);
    for (const auto& [name, text] : {std::pair{"a.txt", first}, std::pair{"b\\c.txt", second}})
    {
        auto entry =
            Util::CreateMemoryStream(text.data(), static_cast<uint32_t>(text.size()), false, true, name);
        EXPECT_TRUE(creator->AddFile(entry));
    }
    EXPECT_TRUE(creator->SavePackage());
    return SafeStreamText(*output);
}

std::string MakeProfilesXml(const std::string& value)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<profiles version=\"3\">\n  <profile name=\"" +
           value + "\" time=\"12\"/>\n  <note>text " + value + "</note>\n</profiles>";
}

// The byte positions worth breaking a file at: the header fields, 64 spread
// over the file and the last byte.
std::set<size_t> BreakPositions(size_t size)
{
    std::set<size_t> positions = {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 100, 267, 268, 271, 272, 531, 532};
    for (size_t i = 0; i < 64; ++i)
        positions.insert(i * size / 64);
    positions.insert(size - 1);
    std::erase_if(positions, [size](size_t p) { return p >= size; });
    return positions;
}

struct SafeFormat
{
    const char* name;
    std::string (*make)(const std::string&);
};

// Packages start their check at a random key position; the tests seal each
// one again from the last position, which a loader also reads for every larger
// stored start, so a damaged high byte of the start must still be found.
std::string PackageOf(const std::string& tag)
{
    static std::map<std::string, std::string> made;
    auto [it, added] = made.try_emplace(tag);
    if (added)
    {
        std::string bytes = MakeTwoEntryPackage("first " + tag, "second entry " + tag);
        auto* raw = reinterpret_cast<uint8_t*>(bytes.data());
        const size_t body = bytes.size() - Vlq::kTrailerSize;
        Vlq::CPackageCheck check(Vlq::kMaxCheckStart);
        check.Update(raw, body);
        Vlq::WriteU32(raw + body, check.GetValue());
        Vlq::WriteU32(raw + body + 4, Vlq::kMaxCheckStart);
        it->second = bytes;
    }
    return it->second;
}

const SafeFormat kFormats[] = {{"save.vlq", PackageOf}, {"profiles.xml", MakeProfilesXml}};

class SafeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-safe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    static SafeFile::WriteFunction Writing(const std::string& bytes)
    {
        return [bytes](IStream& out)
        { return out.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size(); };
    }

    // Commits old and then current, so the file holds current and the backup old.
    void Prepare(const fs::path& file, const fs::path& backup, const std::string& old,
                 const std::string& current)
    {
        ASSERT_TRUE(SafeFile::Commit(file, backup, Writing(old)));
        ASSERT_TRUE(SafeFile::Commit(file, backup, Writing(current)));
        ASSERT_EQ(ReadBytes(file), current);
        ASSERT_EQ(ReadBytes(backup), old);
    }

    size_t CountFiles() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_Root), fs::directory_iterator()));
    }

    fs::path m_Root;
};
} // namespace safe_file_test

using namespace safe_file_test;

TEST_F(SafeFileTest, CommitKeepsThePreviousGoodFileAsBackup)
{
    for (const SafeFormat& format : kFormats)
    {
        const fs::path file = m_Root / format.name;
        const fs::path backup = m_Root / (std::string(format.name) + ".bak");
        // No file yet: nothing to keep.
        ASSERT_TRUE(SafeFile::Commit(file, backup, Writing(format.make("one"))));
        EXPECT_FALSE(fs::exists(backup));
        ASSERT_TRUE(SafeFile::Commit(file, backup, Writing(format.make("two"))));
        EXPECT_EQ(ReadBytes(file), format.make("two"));
        EXPECT_EQ(ReadBytes(backup), format.make("one"));
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

        // Without a backup path the old file simply goes.
        const fs::path plain = m_Root / (std::string("plain-") + format.name);
        ASSERT_TRUE(SafeFile::Commit(plain, "", Writing(format.make("a"))));
        ASSERT_TRUE(SafeFile::Commit(plain, "", Writing(format.make("b"))));
        EXPECT_EQ(ReadBytes(plain), format.make("b"));

        auto in = SafeFile::OpenIntact(file, backup);
        ASSERT_TRUE(in);
        EXPECT_EQ(SafeStreamText(*in), format.make("two"));
    }
    EXPECT_EQ(CountFiles(), 6u);
}

TEST_F(SafeFileTest, AFailedWriteLeavesFileAndBackupUntouched)
{
    for (const SafeFormat& format : kFormats)
    {
        const fs::path file = m_Root / format.name;
        const fs::path backup = m_Root / (std::string(format.name) + ".bak");
        const std::string old = format.make("old"), current = format.make("current");
        Prepare(file, backup, old, current);
        const std::string next = format.make("next, a longer text than before");
        for (size_t position : BreakPositions(next.size()))
        {
            test::ScopedLogCapture log;
            bool committed = true;
            {
                test::ScopedFileSizeLimit limit(position);
                committed = SafeFile::Commit(file, backup, Writing(next));
            }
            EXPECT_FALSE(committed) << format.name << " at " << position;
            EXPECT_EQ(ReadBytes(file), current) << format.name << " at " << position;
            EXPECT_EQ(ReadBytes(backup), old) << format.name << " at " << position;
            EXPECT_EQ(
                log.Count("Failed to save \"" + file.string() + "\": the new content could not be written."),
                1u);
        }
        // Content the writer gives up on, or that does not check out, is refused too.
        EXPECT_FALSE(SafeFile::Commit(file, backup, [](IStream&) { return false; }));
        EXPECT_FALSE(SafeFile::Commit(file, backup, Writing(next.substr(0, next.size() / 2))));
        EXPECT_EQ(ReadBytes(file), current);
        EXPECT_EQ(ReadBytes(backup), old);
    }
    EXPECT_EQ(CountFiles(), 4u); // no temporary file left behind
}

TEST_F(SafeFileTest, ADamagedFileIsMovedAsideAndTheBackupRead)
{
    for (const SafeFormat& format : kFormats)
    {
        const fs::path file = m_Root / format.name;
        const fs::path backup = m_Root / (std::string(format.name) + ".bak");
        const std::string old = format.make("old"), current = format.make("current");
        Prepare(file, backup, old, current);
        for (size_t position : BreakPositions(current.size()))
        {
            std::string flipped = current;
            flipped[position] = static_cast<char>(flipped[position] ^ 0xFF);
            for (const std::string& damaged : {current.substr(0, position), flipped})
            {
                fs::remove_all(m_Root);
                fs::create_directory(m_Root);
                WriteBytes(file, damaged);
                WriteBytes(backup, old);
                test::ScopedLogCapture log;
                auto in = SafeFile::OpenIntact(file, backup);
                ASSERT_TRUE(in) << format.name << " at " << position;
                EXPECT_EQ(SafeStreamText(*in), old) << format.name << " at " << position;
                EXPECT_FALSE(fs::exists(file));
                EXPECT_EQ(ReadBytes(file.string() + ".damaged-1"), damaged);
                EXPECT_EQ(log.Count("The file \"" + file.string() + "\" is damaged."), 1u);
            }
        }
    }
}

TEST_F(SafeFileTest, DamagedCopiesNeverReplaceOlderOnes)
{
    const fs::path file = m_Root / "profiles.xml";
    const fs::path backup = m_Root / "profiles.xml.bak";
    WriteBytes(file.string() + ".damaged-1", "first");
    WriteBytes(file, "<broken");
    EXPECT_FALSE(SafeFile::OpenIntact(file, backup)); // no backup either
    EXPECT_EQ(ReadBytes(file.string() + ".damaged-1"), "first");
    EXPECT_EQ(ReadBytes(file.string() + ".damaged-2"), "<broken");

    // A damaged current file is not kept as the backup of the next commit.
    WriteBytes(backup, MakeProfilesXml("good"));
    WriteBytes(file, "<broken");
    ASSERT_TRUE(SafeFile::Commit(file, backup,
                                 [](IStream& out)
                                 {
                                     const std::string text = MakeProfilesXml("new");
                                     return out.Write(text.data(), static_cast<uint32_t>(text.size())) ==
                                            text.size();
                                 }));
    EXPECT_EQ(ReadBytes(backup), MakeProfilesXml("good"));
    EXPECT_EQ(ReadBytes(file), MakeProfilesXml("new"));
}

#pragma once

// A platform cursor that records what it is asked, a game folder with a file
// system over it, and a 24-bit BMP writer for cursor images.

#include "Config/Config.h"
#include "Cursor/CursorImpl.h"
#include "Cursor/CursorServices.h"
#include "FileSystem/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ox::test
{
namespace fs = std::filesystem;

class CRecordingCursorImpl final : public ICursorImpl
{
public:
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
    bool IsVisible() override { return m_Visible; }
    int32_t GetMaxCursorWidth() override { return m_MaxSide; }
    int32_t GetMaxCursorHeight() override { return m_MaxSide; }
    void SetSystemCursor() override { m_Calls.push_back("arrow"); }
    void SetCursorHandle(CursorHandle handle) override
    {
        m_Calls.push_back("handle " + std::to_string(reinterpret_cast<intptr_t>(handle)));
    }
    CursorHandle CreateCursor(const SCursorImage& image) override
    {
        m_Images.push_back(image);
        return reinterpret_cast<CursorHandle>(static_cast<intptr_t>(m_Images.size()));
    }

    bool m_Visible = true;
    int32_t m_MaxSide = 32;
    std::vector<std::string> m_Calls;
    std::vector<SCursorImage> m_Images;
};

// A game folder with a file system over it, installed in the cursor services.
class CursorFolder
{
public:
    CursorFolder()
    {
        char pattern[] = "/tmp/ox-cursor-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_Root = made ? made : "/tmp";
        m_Config = std::make_shared<CConfig>("ox-cursor-test-without-config-file");
        m_Config->SetString("FileSystem.RootPaths", m_Root.string());
    }
    ~CursorFolder()
    {
        CursorServices() = {};
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // Starts the file system over what was written and installs it.
    void Mount()
    {
        SFileSystemServices services;
        services.m_Config = m_Config;
        services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        m_FileSystem = std::make_shared<CFileSystem>(std::move(services));
        EXPECT_TRUE(m_FileSystem->Initialize(false, false));
        CursorServices().m_FileSystem = [this]
        {
            ++m_FileSystemCalls;
            return std::static_pointer_cast<IFileSystem>(m_FileSystem);
        };
    }

    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream(m_Root / name, std::ios::binary) << content;
    }

    // A 24-bit BMP of one colour.
    void WriteBmp(const std::string& name, int width, int height, uint8_t red, uint8_t green, uint8_t blue)
    {
        const int rowBytes = (width * 3 + 3) & ~3;
        const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
        std::string file;
        const auto u16 = [&](uint32_t v)
        { file += static_cast<char>(v & 0xFF), file += static_cast<char>(v >> 8 & 0xFF); };
        const auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
        file += "BM";
        u32(54 + dataSize);
        u32(0);
        u32(54);
        u32(40);
        u32(static_cast<uint32_t>(width));
        u32(static_cast<uint32_t>(height));
        u16(1);
        u16(24);
        u32(0);
        u32(dataSize);
        u32(2835);
        u32(2835);
        u32(0);
        u32(0);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                file += static_cast<char>(blue);
                file += static_cast<char>(green);
                file += static_cast<char>(red);
            }
            file.append(static_cast<size_t>(rowBytes - width * 3), '\0');
        }
        Write(name, file);
    }

    fs::path m_Root;
    std::shared_ptr<CConfig> m_Config;
    std::shared_ptr<CFileSystem> m_FileSystem;
    int m_FileSystemCalls = 0;
};
} // namespace ox::test

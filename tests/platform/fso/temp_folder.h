// A fresh folder per test, removed afterwards; paths handed to the file-system object in the
// system's "\" form, so the mapping is exercised everywhere.
#pragma once

#include "platform/fso/native_path.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

// Base fixture for tests that need real files. Native gives the path for direct access, Path the
// same file as the file-system object is to see it.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so this has to be a writable string; afterwards
        // it holds the real name.
        std::string templ = (std::filesystem::temp_directory_path() / "zm-fso-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_root = templ;
        // Cleared before and after, so neither the caller's environment nor an earlier test
        // decides the code page.
        unsetenv("PERLINDE_FILE_CODEPAGE");
    }
    void TearDown() override
    {
        // A test may have taken rights away from the folder, and removing its entries needs them
        // back first.
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_root);
        unsetenv("PERLINDE_FILE_CODEPAGE");
    }

    // The system's form of a path in the folder.
    std::u16string Path(const std::string& name) const { return zm::fso::SystemPath(Native(name)); }
    std::string Native(const std::string& name) const { return (m_root / name).string(); }
    std::u16string Folder() const { return zm::fso::SystemPath(m_root.string()); }

    std::string Bytes(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, just like an empty file.
        std::ifstream in(Native(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Put(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the test goes on.
        std::ofstream(Native(name), std::ios::binary) << bytes;
    }
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_root))
            names.insert(e.path().filename().string());
        return names;
    }

    std::filesystem::path m_root;
};

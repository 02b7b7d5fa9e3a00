// A temporary registry root for one test: PERLINDE_REGISTRY_ROOT points at it
// while the test runs, and it is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TemporaryRegistryRoot {
public:
    TemporaryRegistryRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zmreg-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, which is why it is given the string's own
        // writable buffer.
        m_path = mkdtemp(pattern.data());
        setenv("PERLINDE_REGISTRY_ROOT", m_path.c_str(), 1);
    }
    ~TemporaryRegistryRoot()
    {
        unsetenv("PERLINDE_REGISTRY_ROOT");
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string Hive(const char* name) const { return m_path + "/" + name + ".reg"; }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before the call returns.
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::string m_path;
};

// The perlinde program run on copies of the sample documents, in a user data folder and a
// host state folder of the test's own.
#pragma once

#include "tests/stampbook/user_data_folder.h"
#include "tests/support/run_program.h"

#include <filesystem>
#include <string>
#include <vector>

class PerlindeProgram : public UserDataFolder {
protected:
    void SetUp() override
    {
        UserDataFolder::SetUp();
        SetVariable("PERLINDE_HOST_STATE_DIR", m_root / "host");
    }
    zmtest::ProgramResult Perlinde(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZM_PERLINDE_PATH);
        return zmtest::RunProgram(args);
    }
    // A copy of a sample document in the test's folder.
    std::filesystem::path Copy(const char* file)
    {
        const std::filesystem::path doc = m_root / file;
        std::filesystem::copy_file(std::filesystem::path(ZM_OFFICE_DATA) / file, doc);
        return doc;
    }
};

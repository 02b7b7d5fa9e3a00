// A world where the seal control's and the add-in's modules are registered by
// the registration program and reached only through class activation.
#pragma once

#include "tests/stampbook/user_data_folder.h"
#include "tests/support/run_program.h"

#include "platform/activation/class_activation.h"

class RegisteredModules : public UserDataFolder {
protected:
    void TearDown() override
    {
        ClassActivation::FreeUnusedLibraries();
        UserDataFolder::TearDown();
    }
    static int Regsvr(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZM_REGSVR_PATH);
        return zmtest::RunProgram(args).exitCode;
    }
    static void RegisterBoth()
    {
        ASSERT_EQ(Regsvr({"-s", ZM_IMPRESK_PATH}), 0);
        ASSERT_EQ(Regsvr({"-s", ZM_ARDELIX_PATH}), 0);
    }
    static bool IsClass(const std::u16string& progId)
    {
        CLSID clsid;
        return ClassActivation::CLSIDFromProgID(progId, clsid).Succeeded();
    }
};

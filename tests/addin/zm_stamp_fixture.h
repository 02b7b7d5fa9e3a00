// A world for add-in object tests: the stamp book fixture's temporary data
// folder, registry and ports, and an add-in object whose seal controls are
// stand-ins, so that nothing needs the seal control's module.
#pragma once

#include "addin/CZmStamp.h"

#include "tests/stampbook/recording_impresk_ctl.h"
#include "tests/stampbook/user_data_folder.h"

class ZmStampTest : public UserDataFolder {
protected:
    void SetUp() override
    {
        UserDataFolder::SetUp();
        m_control = RecordingImpreskCtl::Create();
        m_stamp = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, Factories()));
    }
    void TearDown() override
    {
        // The dialogs and bars hold the add-in object until it disconnects, as the host's
        // designer always has it do: a test that left it connected lets it go the same way.
        if (m_stamp && m_stamp->HostApp())
            m_stamp->Disconnection(0);
        m_stamp = nullptr;
        UserDataFolder::TearDown();
    }

    CZmStamp::Factories Factories()
    {
        CZmStamp::Factories f;
        f.makeEngine = [] { return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>()); };
        f.makeSharedComponents = [this] {
            return std::make_unique<frmSharedComponents>(ComPtr<IImpreskCtl>(m_control.Get()), [] {
                return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>());
            });
        };
        return f;
    }

    ComPtr<RecordingImpreskCtl> m_control;
    ComPtr<CZmStamp> m_stamp;
};

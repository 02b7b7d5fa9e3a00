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
            return std::make_unique<frmSharedComponents>(ComPtr<IImpreskCtl>(m_control.Get()), [this] {
                return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>(m_previewControl.Get()));
            });
        };
        return f;
    }

    // The shared form's engine draws the stamp window's preview: a picture of one pixel.
    static ComPtr<RecordingImpreskCtl> PreviewControl()
    {
        auto control = RecordingImpreskCtl::Create();
        std::string& b = control->pictureBytes;
        auto put = [&b](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        b = "BM";
        put(58, 4), put(0, 4), put(54, 4);                         // file header
        put(40, 4), put(1, 4), put(1, 4), put(1, 2), put(24, 2);   // one pixel of 24 bits
        put(0, 4), put(4, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
        put(0x00FFFFFF, 4);                                        // white, padded to 4 bytes
        return control;
    }

    ComPtr<RecordingImpreskCtl> m_control;
    ComPtr<RecordingImpreskCtl> m_previewControl = PreviewControl();
    ComPtr<CZmStamp> m_stamp;
};

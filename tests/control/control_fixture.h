// A fresh seal control for a test, and a property-notification sink that records what it hears.
#pragma once

#include "control/ImpreskCtl.h"

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

#include <gtest/gtest.h>

#include <vector>

// Gives a test a newly built seal control and a sink that logs each DISPID it is told about. A
// test calls Advise to connect a sink, works on the control, then reads the two lists. Setting
// refuse makes later edit requests return S_FALSE, the answer by which a sink forbids a change.
class RecordingSink : public ComObject<IPropertyNotifySink> {
public:
    HRESULT OnChanged(DISPID dispid) override
    {
        changed.push_back(dispid);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID dispid) override
    {
        requested.push_back(dispid);
        return refuse ? S_FALSE : S_OK;
    }
    bool refuse = false;
    std::vector<DISPID> requested;
    std::vector<DISPID> changed;
};

struct ControlTest : ::testing::Test {
    ComPtr<ImpreskCtl> ctl = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());

    ComPtr<RecordingSink> Advise(DWORD* cookie = nullptr)
    {
        auto sink = ComPtr<RecordingSink>::Attach(new RecordingSink());
        ComPtr<IConnectionPoint> cp;
        EXPECT_EQ(ctl->FindConnectionPoint(IID_IPropertyNotifySink, cp.Put()), S_OK);
        DWORD c = 0;
        EXPECT_EQ(cp->Advise(static_cast<IPropertyNotifySink*>(sink.Get()), &c), S_OK);
        if (cookie) *cookie = c;
        return sink;
    }

    ComPtr<IFontDisp> NewFont(double points)
    {
        FontDesc desc;
        // CY counts ten-thousandths, so 10.5 points becomes 105000; the cast drops any finer
        // fraction.
        desc.size = CY{std::int64_t(points * 10000)};
        return CreateStdFont(desc).As<IFontDisp>();
    }
    static ComPtr<IFont> FontOf(const ComPtr<IFontDisp>& f) { return f.As<IFont>(); }
};

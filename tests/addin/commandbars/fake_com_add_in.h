// The host's entry of the add-in, as the add-in receives it at connection.
#pragma once

#include "host/object_model/com_add_in.h"
#include "host/object_model/host_object_impl.h"

// Answers fixed values for the add-in's entry. The ProgId is the part that matters to the control
// tests: a button's OnAction is built from it and compared as "!<Ardelix.dsrWord>".
class FakeComAddIn final : public zm::host::HostObject<zm::host::ICOMAddIn> {
public:
    static ComPtr<zm::host::ICOMAddIn> Create() { return zm::host::MakeHostObject<FakeComAddIn>(); }
    std::u16string TypeName() override { return u"COMAddIn"; }
    std::u16string ProgId() override { return u"Ardelix.dsrWord"; }
    std::u16string Description() override { return u"Word アドイン電子スタンプ"; }
    bool Connect() override { return true; }
    ComPtr<IDispatch> Object() override { return m_object; }
    // Object answers null until this has been called; the entry then holds its own reference.
    void SetObject(ComPtr<IDispatch> object) override { m_object = std::move(object); }

private:
    ComPtr<IDispatch> m_object;
};

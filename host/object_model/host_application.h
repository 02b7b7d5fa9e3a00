// What the three host applications share; the typed application interfaces of
// object_model/word, excel and powerpoint derive from it. The add-in receives it as
// the Application argument of its connection and asks it for the typed interface.
#pragma once

#include "host/object_model/com_add_ins.h"
#include "host/object_model/host_kind.h"

namespace zm::host {

class ICommandBars;

class IHostApplication : public IHostObject {
public:
    // {6F757297-B43A-4393-8F35-61A543A07076}
    static constexpr IID iid = MakeGuid(0x6F757297, 0xB43A, 0x4393,
                                        {0x8F, 0x35, 0x61, 0xA5, 0x43, 0xA0, 0x70, 0x76});
    using base_type = IHostObject;

    // "Microsoft Word", "Microsoft Excel", "Microsoft PowerPoint".
    virtual std::u16string Name() = 0;
    // The host's version as text, a number with one decimal ("11.0").
    virtual std::u16string Version() = 0;
    // True when the host shows a window. A run without windows may still count as
    // visible (perlinde option), so that the add-in builds its bars.
    virtual bool Visible() = 0;
    // The host's command bars (bars, menus, the add-in's toolbar), kept between runs.
    virtual ComPtr<ICommandBars> CommandBars() = 0;
    // Every COM add-in registered for the host.
    virtual ComPtr<ICOMAddIns> COMAddIns() = 0;

    // Not an automation member: which host this is.
    virtual HostKind Kind() = 0;

protected:
    ~IHostApplication() = default;
};

} // namespace zm::host

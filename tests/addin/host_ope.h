// The host operation object an add-in test connects for a host kind, as the host's designer makes it.
#pragma once

#include "addin/hosts/CZmStampOpeExcel.h"
#include "addin/hosts/CZmStampOpePowerPoint.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "host/object_model/host_kind.h"

#include <memory>

namespace zmtest {

inline std::unique_ptr<IZmStampOpe> MakeHostOpe(zm::host::HostKind kind)
{
    switch (kind) {
    case zm::host::HostKind::Word: return std::make_unique<CZmStampOpeWord>();
    case zm::host::HostKind::Excel: return std::make_unique<CZmStampOpeExcel>();
    case zm::host::HostKind::PowerPoint: break;
    }
    return std::make_unique<CZmStampOpePowerPoint>();
}

} // namespace zmtest

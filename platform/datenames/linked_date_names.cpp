// For a program linked with the platform's parts: the date names are linked in, not loaded.
#include "platform/ole/date_names.h"

namespace zm::ole {

DateNames& DateNames::Get()
{
    static DateNames* names = ZmDateNames();
    return *names;
}

} // namespace zm::ole

// The thread's smart-tag manager. Kept apart from the registration, which
// every add-in object runs, so that only the smart tags' users link the
// manager and its dialog.
#include "addin/smarttags/modZmStampSmartTag.h"

#include "addin/smarttags/CZmStampSmartTag.h"

namespace {

// The thread's manager: the host calls the add-in and its smart tags on its
// user-interface thread, so they all meet here.
thread_local ComPtr<CZmStampSmartTag> t_objSharedSmartTag;

} // namespace

ComPtr<CZmStampSmartTag> SharedSmartTag()
{
    if (!t_objSharedSmartTag)
        t_objSharedSmartTag = ComPtr<CZmStampSmartTag>::Attach(new CZmStampSmartTag());
    return t_objSharedSmartTag;
}

/*
 * Gives programs a stamp log, either one of the face's own or one borrowed from an owner it keeps
 * alive. Its one member by name turns the object passed in back into a CZmStamp and appends that
 * to the log.
 */
#include "addin/stamp_log_face.h"

#include "addin/CZmStamp.h"

// m_own is declared first in the class, so it is filled before m_log is bound to it.
StampLogFace::StampLogFace(ComModule* module, IUnknown*)
    : DispatchedObject(module), m_own(std::make_unique<CZmStampLog>()), m_log(*m_own)
{
}

StampLogFace::StampLogFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampLog& log)
    : DispatchedObject(module), m_owner(std::move(owner)), m_log(log)
{
}

StampLogFace::~StampLogFace() = default;

namespace {

const DispatchRow<StampLogFace> kRows[] = {
    {1, u"Append", DispatchAccess::Method,
     [](StampLogFace& f, DispatchCall& c) { f.Log().Append(CZmStamp::FromDispatch(c.Arg<ComPtr<IDispatch>>(0).Get())); },
     {u"objZmStamp"}},
};

} // namespace

const DispatchTable<StampLogFace>& StampLogFace::DispatchMembers()
{
    static const DispatchTable<StampLogFace> table{{IID__CZmStampLog, u"_CZmStampLog", u"The stamp log"}, kRows};
    return table;
}

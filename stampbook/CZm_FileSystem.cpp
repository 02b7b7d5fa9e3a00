#include "stampbook/CZm_FileSystem.h"

#include "platform/com/com_error.h"

bool CZm_FileSystem::IsThereFile(const std::u16string& strPath) const
{
    if (strPath.empty())
        return false;
    try {
        return m_objFS.FileExists(strPath);
    } catch (const ComError&) {
        return false;   // a path the file system cannot even look at holds no file
    }
}

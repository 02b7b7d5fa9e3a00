// The holder of the scripting file-system object through which the stamp
// model reaches every file, and the existence test the model uses.
#pragma once

#include "platform/fso/file_system_object.h"

#include <string>

class CZm_FileSystem {
public:
    // The held object itself.
    zm::fso::FileSystemObject& FS() { return m_objFS; }
    // True for a regular file only; every failure (missing file or folder,
    // bad path, no access) gives False.
    bool IsThereFile(const std::u16string& strPath) const;

private:
    zm::fso::FileSystemObject m_objFS;
};

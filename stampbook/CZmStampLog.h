// Appends one line per placed stamp to the stamp log: when, who, which stamp
// with its texts as drawn, and into which document.
#pragma once

#include "stampbook/CZm_FileSystem.h"
#include "stampbook/IZmStampContext.h"

#include <memory>

class CZmStampLog {
public:
    CZmStampLog();
    ~CZmStampLog();

    // Every failure shows the log-folder message; the placed stamp stays and
    // no setting changes, so the next stamp tries the same file again.
    void Append(IZmStampContext& objZmStamp);

private:
    std::unique_ptr<CZm_FileSystem> m_objFileSystem;   // created on first use
};

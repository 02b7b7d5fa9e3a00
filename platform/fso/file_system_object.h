// The scripting file-system object, with the members the system calls. Paths are in the
// system's form ("\" between folders, platform/fso/native_path.h). Failures raise ComError with
// the object's automation numbers and a description naming the file (file_error.h).
#pragma once

#include "platform/fso/text_stream.h"

#include <memory>
#include <string>

namespace zm::fso {

class FileSystemObject {
public:
    // A new text file replacing any old one at Close; with overwrite False an existing file
    // raises "File already exists" (58).
    std::unique_ptr<TextStream> CreateTextFile(const std::u16string& path, bool overwrite = true);
    // ForReading: the file must exist (53). ForAppending / ForWriting: a missing file is
    // created only with create True.
    std::unique_ptr<TextStream> OpenTextFile(const std::u16string& path, IOMode mode = IOMode::ForReading,
                                             bool create = false);

    bool FolderExists(const std::u16string& path) const;
    // A regular file (or a link to one); folders and devices are not files.
    bool FileExists(const std::u16string& path) const;
    // One level; an existing folder raises 58, a missing parent 76.
    void CreateFolder(const std::u16string& path);
    // Whether this process may create files in the folder, asked without writing there
    // (a probe file would change a folder that is only to be read).
    bool CanCreateFilesIn(const std::u16string& folder) const;

    // A name of the form "radXXXXX.tmp" (five hexadecimal digits), never the same twice in
    // this process; after all 2^20 names, raises 58. It names no file; use the folder form
    // where the name must be new there.
    std::u16string GetTempName();
    // The same form, claimed in folder: the file folder\radXXXXX.tmp is created with O_EXCL
    // (so no other caller or process gets it) and no entry of the folder already holds
    // "radXXXXX" in its name (so names made from it are new as well). The empty claim file
    // stays; the caller deletes it when it is no longer needed.
    std::u16string GetTempName(const std::u16string& folder);

    // filespec: a file, or a folder and a name pattern whose "*" stands for any run of
    // characters and "?" for one (no other character is special, so names holding "[" or "{"
    // are matched as written). Deletes the matching files of that folder, never folders and
    // never anything in a subfolder. Nothing matching raises "File not found" (53); a file
    // that cannot be deleted raises after the others are deleted.
    void DeleteFile(const std::u16string& filespec);
};

} // namespace zm::fso

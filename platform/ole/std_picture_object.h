// The standard picture class behind LoadPicture, for the stream loader that creates pictures
// by class identifier.
#pragma once

#include "platform/ole/persist_stream.h"
#include "platform/ole/std_picture.h"

// A fresh, empty picture object as its IPersistStream, for loading its data from a stream.
ComPtr<IPersistStream> CreateStdPictureForLoad();

// The standard font class behind CreateStdFont, for the stream loader that creates fonts by
// class identifier.
#pragma once

#include "platform/ole/persist_stream.h"
#include "platform/ole/std_font.h"

// A fresh font object as its IPersistStream, for loading its data from a stream.
ComPtr<IPersistStream> CreateStdFontForLoad();

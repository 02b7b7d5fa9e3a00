// The stream loader's fuzz entry point, shared by the libFuzzer target and the corpus test.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the bytes as a saved control stream into a control with values of its own. A failed
// load must leave the control as it was, a successful one must save again; anything else stops
// the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

#pragma once
// The layer check: reads the declared layers and every source file's project includes (quoted,
// relative or in angle brackets), and reports each include that reaches a higher layer, each one
// into another library of the same layer other than its api/ folder or into the test support
// (tests/), and each cycle between folders. Test cases, benchmarks and tests/ are not checked.
#include <filesystem>
#include <string>
#include <vector>

namespace tsst::layers {

// The problems found under root with the layers file; empty when the tree keeps its layers.
std::vector<std::string> check(const std::filesystem::path& root,
                               const std::filesystem::path& layersFile);

}  // namespace tsst::layers

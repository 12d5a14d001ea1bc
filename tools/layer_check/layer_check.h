#pragma once
// The layer check: reads the declared layers and every source file's project includes, and
// reports each include that reaches a higher layer and each cycle between folders.
#include <filesystem>
#include <string>
#include <vector>

namespace tsst::layers {

// The problems found under root with the layers file; empty when the tree keeps its layers.
std::vector<std::string> check(const std::filesystem::path& root,
                               const std::filesystem::path& layersFile);

}  // namespace tsst::layers

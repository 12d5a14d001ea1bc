// layer_check SOURCE_ROOT LAYERS_FILE: prints every include that reaches a higher layer or
// another library of its layer outside that library's api/, and every cycle between libraries;
// exits 1 when there is any.
#include <iostream>

#include "tools/layer_check/layer_check.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layer_check SOURCE_ROOT LAYERS_FILE\n";
    return 2;
  }
  const auto problems = tsst::layers::check(argv[1], argv[2]);
  for (const auto& p : problems) std::cout << p << "\n";
  if (!problems.empty()) {
    std::cout << problems.size() << " layer problem(s)\n";
    return 1;
  }
  std::cout << "layers kept\n";
  return 0;
}

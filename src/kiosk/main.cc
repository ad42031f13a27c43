#include "engine/webkit/webkit_backend.h"
#include "shared/main.h"
#include "shared/shell_platform.h"

int main(int argc, char* argv[]) {
  engine::webkit::UseWebKitEngine();
  shared::UseLinuxShellPlatform();
  return shared::main(argc, argv);
}

#include "shared/main.h"

#include "engine/webkit/webkit_backend.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "shared/shell_platform.h"

int main(int argc, char* argv[]) {
  engine::webkit::UseWebKitEngine();
  shared::UseLinuxShellPlatform();
  kiosk::UseLinuxKioskPlatform();
  return shared::main(argc, argv);
}

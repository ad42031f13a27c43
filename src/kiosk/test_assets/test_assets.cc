#include "kiosk/test_assets/test_assets.h"

namespace kiosk {

// Nothing ever fills the test-asset archive, so no name is found in it and
// every request to the test-asset host goes to the network.
engine::RefPtr<engine::ResourceHandler> GetTestAssetHandler(
    const std::string& name) {
  return nullptr;
}

}  // namespace kiosk

#ifndef KIOSK_TEST_ASSETS_TEST_ASSETS_H_
#define KIOSK_TEST_ASSETS_TEST_ASSETS_H_

#include <string>

#include "engine/resource_handler.h"

namespace kiosk {

// The handler for a file of the test-asset archive, by its name in the
// archive; null sends the request to the network. IO thread.
engine::RefPtr<engine::ResourceHandler> GetTestAssetHandler(
    const std::string& name);

}  // namespace kiosk

#endif  // KIOSK_TEST_ASSETS_TEST_ASSETS_H_

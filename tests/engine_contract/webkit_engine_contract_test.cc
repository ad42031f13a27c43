/*
 * Runs the shared typed contract suite against the WebKit engine's harness.
 */
#include "engine_contract_tests.h"
#include "webkit_engine_harness.h"

namespace engine_contract {

INSTANTIATE_TYPED_TEST_SUITE_P(WebKit, EngineContractTest, WebKitEngineHarness);

}  // namespace engine_contract

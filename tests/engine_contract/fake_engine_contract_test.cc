#include "engine_contract_tests.h"
#include "fake_engine_harness.h"

namespace engine_contract {

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, EngineContractTest, FakeEngineHarness);

}  // namespace engine_contract

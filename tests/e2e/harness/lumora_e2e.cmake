# lumora_e2e_test(NAME FILE): registers an end-to-end test file that runs
# the staged bundle under Xvfb and a private session bus.
function(lumora_e2e_test name file)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/harness/run-e2e
            ${CMAKE_CURRENT_SOURCE_DIR}/${file} -v)
  set_tests_properties(${name} PROPERTIES
    LABELS e2e
    TIMEOUT 900
    ENVIRONMENT "LUMORA_BUILD_DIR=${CMAKE_BINARY_DIR};LUMORA_APPLICATION_ID=${LUMORA_APPLICATION_ID}")
endfunction()

# The end-to-end tests that the AddressSanitizer build of `make test`
# leaves out (label "not_asan"); all others run there too.
set(LUMORA_E2E_NOT_UNDER_ASAN
  # Loads a test build of the web extension, instrumented in that build,
  # into WebKit's web process, which cannot take it.
  e2e_faults_forged_messages
)

# lumora_e2e_test(NAME FILE [XORG_DUMMY | GNOME_SHELL] [WRAPPER COMMAND...]):
# registers an end-to-end test file that runs the staged bundle under Xvfb
# and a private session bus. XORG_DUMMY runs it under Xorg's dummy driver
# instead, for several monitors; GNOME_SHELL under a headless GNOME Shell on
# Wayland. WRAPPER runs the whole of it inside COMMAND, which gets the
# runner's command line as its arguments (e.g. a script that starts an audio
# server first).
function(lumora_e2e_test name file)
  cmake_parse_arguments(PARSE_ARGV 2 E2E "XORG_DUMMY;GNOME_SHELL" "" "WRAPPER")
  set(server_option)
  if(E2E_XORG_DUMMY)
    set(server_option --xorg-dummy)
  elseif(E2E_GNOME_SHELL)
    set(server_option --gnome-shell)
  endif()
  add_test(NAME ${name}
    COMMAND ${E2E_WRAPPER} ${CMAKE_SOURCE_DIR}/tests/e2e/harness/run-e2e
            ${server_option} ${CMAKE_CURRENT_SOURCE_DIR}/${file} -v)
  set(labels e2e)
  if(name IN_LIST LUMORA_E2E_NOT_UNDER_ASAN)
    list(APPEND labels not_asan)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${labels}"
    TIMEOUT 900
    ENVIRONMENT "LUMORA_BUILD_DIR=${CMAKE_BINARY_DIR};LUMORA_APPLICATION_ID=${LUMORA_APPLICATION_ID};LUMORA_SANITIZE=${LUMORA_SANITIZE}")
endfunction()

# LUMORA_FUZZ: the build that `make fuzz` makes (clang only, with
# LUMORA_SANITIZE=address,undefined). Every library gets libFuzzer's
# coverage hooks; the fuzz targets in tests/fuzz link libFuzzer's main.
option(LUMORA_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(LUMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMORA_FUZZ needs clang: configure with "
      "CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# lumora_layer(NAME SOURCES...): a static library of one layer. A layer with
# no sources yet is an interface library, so the layers above link the same.
function(lumora_layer name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    set(${name}_KIND PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    set(${name}_KIND INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# Adds every subdirectory of the current one that has a CMakeLists.txt, so
# that an area's tests or benchmarks join by existing.
function(lumora_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

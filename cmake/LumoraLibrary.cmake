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

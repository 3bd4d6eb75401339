# ostrel_add_objects(<name>): an object library of the library's own compiled
# code, built once for both ostrel_internal and the shared libostrel.so:
# position independent, and every symbol hidden unless the code exports it,
# so that the shared library's surface is what the version script lists.
# The folder it is made in holds its private headers.
function(ostrel_add_objects name)
  add_library(${name} OBJECT)
  target_link_libraries(${name} PUBLIC ostrel_headers PRIVATE ostrel_warnings)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

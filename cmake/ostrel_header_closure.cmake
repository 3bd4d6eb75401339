# ostrel_header_closure(<out-var> <header>...): the headers given (paths under
# include/ostrel/) and every ostrel header they include, directly or not,
# sorted. Includes are read from the "#include" lines themselves, so a header
# that comes to include another brings it along; each header read is a
# configure dependency, so that the set follows such an edit.
function(ostrel_header_closure out)
  set(include_root "${PROJECT_SOURCE_DIR}/include")
  set(found)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found)
      continue()
    endif()
    set(path "${include_root}/ostrel/${header}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "installed header ostrel/${header} does not exist")
    endif()
    list(APPEND found "${header}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]ostrel/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]ostrel/([^\">]+)[\">].*$" "\\1" included "${line}")
      list(APPEND pending "${included}")
    endforeach()
  endwhile()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Installs the build into an empty prefix, so that a header left there by an
# earlier install cannot stand in for one the install no longer ships.
# Run as: cmake -DBUILD=<build dir> -DPREFIX=<prefix> -P install_fresh.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install into ${PREFIX} failed")
endif()

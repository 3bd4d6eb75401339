# Installs the public headers, libostrel.so, a CMake package
# (find_package(ostrel), target ostrel::ostrel), a pkg-config file, the
# documentation and, with the tool, its man page and bash completion.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The headers a program using libostrel.so includes: the two readers, the
# ready-made graph and its writers, and every header they include. The
# pattern engine and the property tree are internal: the shared library
# exports only the two entry points, so their headers would compile in a
# user's program and then fail to link. tests/install builds and links a
# program against each installed header alone.
include(ostrel_header_closure)
ostrel_header_closure(ostrel_installed_headers
  graph/graphml.hpp
  graph/graphviz.hpp
  graph/attributed_graph.hpp
  graph/write_dot.hpp
  graph/write_graphml.hpp)
foreach(header IN LISTS ostrel_installed_headers)
  get_filename_component(folder "${header}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/include/ostrel/${header}"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/ostrel/${folder}")
endforeach()
install(TARGETS ostrel ostrel_headers EXPORT ostrel-targets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
set(ostrel_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/ostrel")
install(EXPORT ostrel-targets NAMESPACE ostrel:: DESTINATION "${ostrel_cmake_dir}")
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/ostrel-config.cmake.in"
  "${PROJECT_BINARY_DIR}/ostrel-config.cmake" INSTALL_DESTINATION "${ostrel_cmake_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ostrel-config-version.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/ostrel-config.cmake" "${PROJECT_BINARY_DIR}/ostrel-config-version.cmake"
  DESTINATION "${ostrel_cmake_dir}")
file(RELATIVE_PATH OSTREL_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file("${PROJECT_SOURCE_DIR}/cmake/ostrel.pc.in" "${PROJECT_BINARY_DIR}/ostrel.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/ostrel.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION "${CMAKE_INSTALL_DOCDIR}" FILES_MATCHING PATTERN "*.md")
if(OSTREL_BUILD_TOOLS)
  install(FILES "${PROJECT_SOURCE_DIR}/share/man/ostrel-graph.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${PROJECT_SOURCE_DIR}/share/bash-completion/ostrel-graph"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions")
endif()

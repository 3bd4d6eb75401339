# Installs the headers, libostrel.so, a CMake package (find_package(ostrel),
# target ostrel::ostrel) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/ostrel" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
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

# OSTREL_BUILD_TESTS: ON, OFF, or AUTO (the default at the top level), which
# builds the tests when GoogleTest and GoogleMock are found and otherwise
# configures without them, saying so in one line, so that a machine without
# them still builds the library and the tool. An explicit ON makes their
# absence an error. Below this point OSTREL_BUILD_TESTS reads ON or OFF.
if(PROJECT_IS_TOP_LEVEL)
  set(ostrel_tests_default AUTO)
else()
  set(ostrel_tests_default OFF)
endif()
set(OSTREL_BUILD_TESTS ${ostrel_tests_default} CACHE STRING
  "Build the tests: ON, OFF, or AUTO (when GoogleTest is found)")
set_property(CACHE OSTREL_BUILD_TESTS PROPERTY STRINGS AUTO ON OFF)

string(TOUPPER "${OSTREL_BUILD_TESTS}" ostrel_tests_choice)
if(ostrel_tests_choice STREQUAL "AUTO")
  find_package(GTest QUIET)
  if(GTest_FOUND AND TARGET GTest::gmock)
    set(OSTREL_BUILD_TESTS ON)
  else()
    message(STATUS "GoogleTest/GoogleMock not found: configuring without the tests "
                   "(install libgtest-dev and libgmock-dev, or pass -DOSTREL_BUILD_TESTS=ON to require them)")
    set(OSTREL_BUILD_TESTS OFF)
  endif()
elseif(OSTREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  if(NOT TARGET GTest::gmock)
    message(FATAL_ERROR "OSTREL_BUILD_TESTS=ON needs GoogleMock too (libgmock-dev)")
  endif()
  set(OSTREL_BUILD_TESTS ON)
else()
  set(OSTREL_BUILD_TESTS OFF)
endif()

# Fails unless the shared library's strong exported text symbols are exactly
# the two entry points. Run as: cmake -DNM=<nm> -DLIBRARY=<libostrel.so> -P check_exports.cmake
execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ T (.*)$")
    # Drop the symbol version ("@@OSTREL_0") that the version script adds.
    string(REGEX REPLACE "@@?[A-Za-z0-9_.]+$" "" name "${CMAKE_MATCH_1}")
    list(APPEND exported "${name}")
  endif()
endforeach()
list(SORT exported)
set(expected
  "ostrel::detail::graph::read_graphviz_new(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, ostrel::detail::graph::mutate_graph*)"
  "ostrel::read_graphml(std::istream&, ostrel::mutate_graph&, unsigned long long)")
if(NOT exported STREQUAL expected)
  string(REPLACE ";" "\n  " got "${exported}")
  message(FATAL_ERROR "exported text symbols differ from the two entry points:\n  ${got}")
endif()
message(STATUS "exported text symbols: the two entry points")

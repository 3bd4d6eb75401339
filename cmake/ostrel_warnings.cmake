# Warnings and sanitizers for the project's own targets. They live on
# INTERFACE targets linked PRIVATE, never in CMAKE_CXX_FLAGS, so a project that
# embeds ostrel inherits none of them.
add_library(ostrel_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(ostrel_warnings INTERFACE
    -Wall -Wextra -pedantic -Wshadow -Wcast-qual -Wundef -Wnon-virtual-dtor)
  if(OSTREL_WERROR)
    target_compile_options(ostrel_warnings INTERFACE -Werror)
  endif()
endif()

# Sanitizers apply to everything built here, tests included, so that a report
# from inside the library reaches a test binary built the same way.
if(OSTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(OSTREL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

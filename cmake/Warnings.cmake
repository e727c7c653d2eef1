option(VORLIX_WERROR "Treat compiler warnings as errors (development builds and CI)" OFF)

# Every target of ours builds with these warnings; they stop the build only
# with VORLIX_WERROR, so a packager's compiler with new warnings still builds.
function(vorlix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
    -Wnull-dereference -Wformat=2 -Wconversion -Wsign-conversion)
  # GCC 12's -Wrestrict reports overlapping copies inside std::string at -O3
  # that cannot happen (GCC bug 105329, fixed in 13); it says nothing true
  # about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VORLIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

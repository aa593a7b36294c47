# Project-wide compiler flags: warnings for our own code, sanitizers on request.
# Third-party headers come in through imported targets, which CMake treats as
# SYSTEM includes, so their warnings stay out of our builds.
add_library(dl_warnings INTERFACE)
target_compile_options(dl_warnings INTERFACE -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor)
if(DL_WERROR)
  target_compile_options(dl_warnings INTERFACE -Werror)
  # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s char_traits for plain
  # string concatenation (a known false positive); keep it a warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(dl_warnings INTERFACE -Wno-error=restrict)
  endif()
endif()

if(DL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# dl_glob_sources(OUT DIR...) — every .cpp under the given folders; new files
# are picked up at the next build without touching a CMakeLists.txt.
function(dl_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

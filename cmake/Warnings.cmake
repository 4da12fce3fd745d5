# Warnings as errors on our own code only (system headers are included with -isystem).
function(pindrelle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
    -Wimplicit-fallthrough -Werror)
  # In a unity batch every file's anonymous namespace lands in one translation unit with the
  # main file's; GCC then takes a class of one file holding a type of another file's
  # anonymous namespace (or a coroutine frame) as a linkage fault, though each type is only
  # ever used inside its own file. Real faults of this kind still show in a build with
  # -DCMAKE_UNITY_BUILD=OFF.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

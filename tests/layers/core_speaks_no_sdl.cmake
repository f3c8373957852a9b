# The engine's core and its headless backend name no SDL: its headers no SDL type nor header, its
# sources no SDL header. The platform's libraries are reached through engine/sdl only, and the
# codec libraries' headers are included by their one source file each, never by a header.
# Run with -DROOT=<source folder>.
file(GLOB headers ${ROOT}/engine/*.h ${ROOT}/engine/headless/*.h)
file(GLOB sources ${ROOT}/engine/*.cpp ${ROOT}/engine/headless/*.cpp)
set(faults "")
foreach(file IN LISTS headers)
  file(STRINGS ${file} lines REGEX "SDL_|Mix_|TTF_|IMG_|#include <(SDL|png|jpeglib|lib(av|sw))")
  foreach(line IN LISTS lines)
    string(APPEND faults "\n${file}: ${line}")
  endforeach()
endforeach()
foreach(file IN LISTS sources)
  file(STRINGS ${file} lines REGEX "#include <SDL")
  foreach(line IN LISTS lines)
    string(APPEND faults "\n${file}: ${line}")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "SDL named outside engine/sdl:${faults}")
endif()

# Installs the build into a prefix, moves the prefix elsewhere and runs the installed program
# there: it must find its own pictures and sounds beside itself, not in the build folder. The
# menu entry names the program by its full path as installed (quoted: the prefix has a space).
#   cmake -DBUILD=dir -DSCRATCH=dir -P install_test.cmake
foreach(var BUILD SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(first "${SCRATCH}/first prefix")
set(moved "${SCRATCH}/moved")

# The install writes its list of files over the one of the user's own install, which tells them
# what to remove: it is put back.
set(manifest "${BUILD}/install_manifest.txt")
set(saved "${SCRATCH}/install_manifest.txt")
if(EXISTS "${manifest}")
  file(COPY_FILE "${manifest}" "${saved}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${first}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(STRINGS "${manifest}" written)
if(EXISTS "${saved}")
  file(COPY_FILE "${saved}" "${manifest}")
else()
  file(REMOVE "${manifest}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()
set(entry "share/applications/tunevale.desktop")
list(FIND written "${first}/${entry}" listed)
if(listed EQUAL -1)
  message(FATAL_ERROR "the install's manifest lacks ${entry}:\n${written}")
endif()
file(STRINGS "${first}/${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${first}/bin/tunevale\"")
  message(FATAL_ERROR "the menu entry does not name the installed program: ${exec}")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${first}/${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate of the installed entry (${rc}):\n${out}")
  endif()
endif()
file(RENAME "${first}" "${moved}")

foreach(f bin/tunevale ${entry} share/icons/hicolor/scalable/apps/tunevale.svg
          share/tunevale/assemble.command share/tunevale/assemble.bat share/tunevale/assets/images/p1/fondo_agua.png
          share/tunevale/assets/audios/musicalogo.mp3)
  if(NOT EXISTS "${moved}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# One file taken away: the program must name it, which it can only do when it reads the moved
# folder (the build folder has the file).
set(gone "assets/images/p1/fondo_agua.png")
file(REMOVE "${moved}/share/tunevale/${gone}")
execute_process(COMMAND "${moved}/bin/tunevale" --offscreen --silent --quit-at 2000
                        --documents "${SCRATCH}/docs"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program ended with ${rc}:\n${out}${err}")
endif()
string(FIND "${err}" "1 of " one)
string(FIND "${err}" "files missing in ${moved}/share/tunevale (${gone})" named)
if(one EQUAL -1 OR named EQUAL -1)
  message(FATAL_ERROR "the installed program did not read its own folder:\n${out}${err}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")

# Installs the menu entry with the program's full path, so that it starts without PREFIX/bin on
# PATH: ENTRY (the entry as written, "Exec=tunevale") is written to OUT with the prefix of this
# install (not DESTDIR's staging folder, which file(INSTALL) adds) and installed from there.
foreach(var ENTRY OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(READ "${ENTRY}" text)
# Quoted as one argument of Exec, then escaped as a string of the entry; % is Exec's own.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${CMAKE_INSTALL_PREFIX}/bin/tunevale")
string(REPLACE "\\" "\\\\" program "${program}")
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "\nExec=tunevale\n" "\nExec=\"${program}\"\n" installed "${text}")
if(installed STREQUAL text)
  message(FATAL_ERROR "${ENTRY} has no line Exec=tunevale")
endif()
file(WRITE "${OUT}" "${installed}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${OUT}")

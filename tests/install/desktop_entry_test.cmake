# The menu entry passes desktop-file-validate with nothing to say, and names and describes the
# book in each of its reading languages (English is the entry's own).
#   cmake -DENTRY=file.desktop -P desktop_entry_test.cmake
if(NOT DEFINED ENTRY)
  message(FATAL_ERROR "ENTRY is not set")
endif()
find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  message("SKIP: desktop-file-validate is not installed (desktop-file-utils)")
  return()
endif()

execute_process(COMMAND "${VALIDATE}" "${ENTRY}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${ENTRY} (${rc}):\n${out}")
endif()

file(READ "${ENTRY}" text)
set(missing "")
foreach(language ca es fr it pt)
  foreach(key Name Comment)
    if(NOT text MATCHES "\n${key}\\[${language}\\]=[^\n]")
      list(APPEND missing "${key}[${language}]")
    endif()
  endforeach()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${ENTRY} lacks ${missing}")
endif()

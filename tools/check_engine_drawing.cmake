# Fails when engine code (base, core, numeric, algebra, inttable, derive) calls a drawing
# function: the engine reports what changed and the view invalidates; only a window's paint
# draws. A drawing function is one whose name starts with Draw, Redraw, Paint or Erase (not
# Invert: the algebra inverts functions), a port method named draw..., paint..., erase... or
# invert... and a capital (drawString, not a container's erase), or UpdateWindow. Comments are
# not read. Run with -DROOT=<source folder>.
set(engine base core numeric algebra inttable derive)
cmake_policy(SET CMP0007 NEW)
set(call "(^|[^A-Za-z0-9_])(Redraw|Draw|Paint|Erase|(redraw|draw|paint|erase|invert)[A-Z])[A-Za-z0-9_]*[ \t]*\\(")
set(update "(^|[^A-Za-z0-9_])UpdateWindow[ \t]*\\(")
set(violations "")
foreach(folder ${engine})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      string(REGEX REPLACE "//.*$" "" code "${line}")
      string(REPLACE ";" "," code "${code}")
      if(code MATCHES "${call}" OR code MATCHES "${update}")
        file(RELATIVE_PATH rel ${ROOT} ${source})
        string(STRIP "${code}" code)
        list(APPEND violations "${rel}:${number}: ${code}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Engine code that draws (record the change and let the view invalidate):\n${text}")
endif()

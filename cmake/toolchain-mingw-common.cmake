# What the mingw-w64 cross builds share; the including file sets CMAKE_SYSTEM_PROCESSOR and
# lumora_mingw_triple first (the posix thread variant throughout).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${lumora_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${lumora_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${lumora_mingw_triple}-windres)
set(CMAKE_DLLTOOL ${lumora_mingw_triple}-dlltool)
set(CMAKE_OBJDUMP ${lumora_mingw_triple}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${lumora_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

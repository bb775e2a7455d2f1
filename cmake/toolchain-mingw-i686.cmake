# Cross build for i686 Windows with Debian's mingw-w64 (the posix thread variant throughout).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(lumora_mingw_triple i686-w64-mingw32)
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
# SSE2 arithmetic instead of the x87 unit, whose extended precision would change truncations
# and make this build compute differently from the 64-bit ones.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Cross-compiling for 64-bit Windows from Linux with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64-posix: the posix thread model, so std::thread and std::mutex work).
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#         -DKORVANE_TESTS=OFF -DKORVANE_UI=OFF
#
# scripts/cross-windows.sh does this, including pointing CMake at the header-only JSON library.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVANE_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVANE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANE_MINGW_TARGET}-windres)

# Libraries and packages come from the Windows side only; tools run on Linux.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVANE_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and the threads library go into the executables, so they run without
# any MinGW DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

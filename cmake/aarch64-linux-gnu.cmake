# Cross build for aarch64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The arm64
# libraries the project links are found only under ZUV_AARCH64_SYSROOT (a folder filled by
# scripts/aarch64-sysroot), and the build's programs (the tests among them, as ctest and
# gtest_discover_tests run them) run under qemu-aarch64 with that folder as their root.
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DZUV_AARCH64_SYSROOT=$PWD/build-aarch64/sysroot
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GCC notes at every pair of doubles passed by value that GCC 10 changed how it passes them; the
# whole build is compiled by one compiler, so the note says nothing about this build.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# The checks CMake compiles while it configures read this file again and need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUV_AARCH64_SYSROOT)
if(NOT ZUV_AARCH64_SYSROOT)
  message(FATAL_ERROR "ZUV_AARCH64_SYSROOT is not set: give -DZUV_AARCH64_SYSROOT=<folder of the arm64 "
                      "libraries> (scripts/aarch64-sysroot <folder> fills it)")
endif()
if(NOT EXISTS "${ZUV_AARCH64_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  message(FATAL_ERROR "${ZUV_AARCH64_SYSROOT} holds no arm64 libraries: run scripts/aarch64-sysroot "
                      "${ZUV_AARCH64_SYSROOT}")
endif()

# The compiler keeps its own C and C++ libraries; every other library, header and package
# configuration comes from the folder alone, the programs CMake runs from the machine.
set(CMAKE_FIND_ROOT_PATH "${ZUV_AARCH64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZUV_AARCH64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${ZUV_AARCH64_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:${ZUV_AARCH64_SYSROOT}/usr/share/pkgconfig")
# The libraries those libraries need in turn, looked up by the linker in the same folder.
foreach(dir lib/${CMAKE_LIBRARY_ARCHITECTURE} usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
            usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-serial)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${ZUV_AARCH64_SYSROOT}/${dir}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -Wl,-rpath-link,${ZUV_AARCH64_SYSROOT}/${dir}")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${ZUV_AARCH64_SYSROOT}/${dir}")
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${ZUV_AARCH64_SYSROOT}")

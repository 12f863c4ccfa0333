# 32-bit Linux build against the simulated platform. Its binaries run natively
# where the kernel starts 32-bit programs, under TRV_I686_EMULATOR otherwise
# (scripts/build sets it: empty or qemu-i386).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# pkg-config finds the i386 libraries' .pc files (cairo, pango, fontconfig).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
if(NOT DEFINED TRV_I686_EMULATOR)
  set(TRV_I686_EMULATOR qemu-i386)
endif()
if(TRV_I686_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRV_I686_EMULATOR})
endif()

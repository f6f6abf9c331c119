# The nearest thing to a PSP on a desktop: 32-bit pointers, and a bus error on a misaligned load.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
# -mplt gives absolute addresses, as on the PSP. scripts/fit reads the call graphs, with the frames'
# sizes, to bound the 60 Hz thread's stack.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi -mplt -fcallgraph-info=su")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel)

# The core indexes static tables on every instruction. As on the PSP, they lie at fixed addresses.
add_compile_options(-fno-pie)
add_link_options(-no-pie)

if(NOT CMAKE_CROSSCOMPILING)
    # The run loop and most handlers fit one cache line, and are slower if they straddle two.
    add_compile_options(-falign-functions=64 -falign-loops=64)

    # The core reverses the bytes of nearly everything that it loads, which most x86 processors can
    # do in the load itself. That saves about one host instruction in twenty, and makes the build
    # one for this machine alone: on a processor without MOVBE it stops on an illegal instruction.
    # To choose at run time would cost a call on every access, or a second copy of the core.
    include(CheckCXXSourceRuns)
    check_cxx_source_runs([[
        #include <cpuid.h>
        int main() { unsigned a, b, c, d; return !(__get_cpuid(1, &a, &b, &c, &d) && c & bit_MOVBE); }
    ]] THIS_MACHINE_HAS_MOVBE)
    if(THIS_MACHINE_HAS_MOVBE)
        add_compile_options(-mmovbe)
    endif()
endif()

# The core indexes static tables on every instruction. As on the PSP, they lie at fixed addresses.
add_compile_options(-fno-pie)
add_link_options(-no-pie)

# It also reverses the bytes of nearly everything that it loads, which most x86 processors can do
# in the load itself.
if(NOT CMAKE_CROSSCOMPILING)
    include(CheckCXXSourceRuns)
    check_cxx_source_runs([[
        #include <cpuid.h>
        int main() { unsigned a, b, c, d; return !(__get_cpuid(1, &a, &b, &c, &d) && c & bit_MOVBE); }
    ]] THIS_MACHINE_HAS_MOVBE)
    if(THIS_MACHINE_HAS_MOVBE)
        add_compile_options(-mmovbe)
    endif()
endif()

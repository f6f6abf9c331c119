# m68k_binary(name CPU cpu ADDRESS address SOURCES files...
#             [FPU] [OPTIONS flags...] [LINKER_SCRIPT file])
#
# Adds a target that compiles freestanding C and assembly into a flat 68k binary, and sets
# name_FILE to its path. FPU allows 68881 instructions. OPTIONS come after the default, -O2.
#
# The linker script finds ADDRESS in the symbol LOAD_ADDRESS. The default script puts the function
# named "entry" there, and the rest of the program, zeroed variables included, behind it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/compile_objects.cmake)

find_program(M68K_CC m68k-linux-gnu-gcc REQUIRED)
find_program(M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)

function(m68k_binary name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "FPU" "CPU;ADDRESS;LINKER_SCRIPT" "SOURCES;OPTIONS")
    set(support ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/m68k)
    set(stem ${CMAKE_CURRENT_BINARY_DIR}/${name})

    if(NOT arg_LINKER_SCRIPT)
        set(arg_LINKER_SCRIPT ${support}/flat.ld)
    endif()
    cmake_path(ABSOLUTE_PATH arg_LINKER_SCRIPT)

    set(flags -mcpu=${arg_CPU} -O2 -ffreestanding -fno-pic -ffunction-sections
        -fno-asynchronous-unwind-tables -Wall -Wextra -Werror)
    if(arg_FPU)
        list(APPEND flags -m68881)
    else()
        list(APPEND flags -msoft-float)
    endif()

    set(sources ${arg_SOURCES} ${support}/string.c)
    if(arg_CPU LESS 68020)
        # The toolchain's libgcc is 68020 code.
        list(APPEND flags -mstrict-align)
        list(APPEND sources ${support}/arithmetic.c)
        set(libraries)
    else()
        set(libraries -lgcc)
    endif()

    compile_objects(objects COMPILER ${M68K_CC} FOLDER ${stem}.dir
        SOURCES ${sources} FLAGS ${flags} ${arg_OPTIONS})

    add_custom_command(OUTPUT ${stem}.bin ${stem}.elf
        COMMAND ${M68K_CC} -nostdlib -static -Wl,--defsym=LOAD_ADDRESS=${arg_ADDRESS}
            -Wl,--build-id=none,-z,noexecstack,--no-warn-rwx-segments
            -T ${arg_LINKER_SCRIPT} ${objects} ${libraries} -o ${stem}.elf
        COMMAND ${M68K_OBJCOPY} -O binary ${stem}.elf ${stem}.bin
        DEPENDS ${objects} ${arg_LINKER_SCRIPT}
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${stem}.bin)
    set(${name}_FILE ${stem}.bin PARENT_SCOPE)
endfunction()

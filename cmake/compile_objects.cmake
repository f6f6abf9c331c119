# compile_objects(variable COMPILER compiler FOLDER folder SOURCES files... [FLAGS flags...])
#
# Adds a command for each source that compiles it into an object in FOLDER, with a compiler other
# than the project's, and sets variable to the objects. The compiler's own list of the headers that
# a source includes decides when it is compiled again, so that no list of them goes stale.
include_guard(GLOBAL)

function(compile_objects variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPILER;FOLDER" "SOURCES;FLAGS")
    file(MAKE_DIRECTORY ${arg_FOLDER})
    set(objects)
    foreach(source IN LISTS arg_SOURCES)
        cmake_path(ABSOLUTE_PATH source)
        list(LENGTH objects number)
        cmake_path(GET source STEM source_name)
        set(object ${arg_FOLDER}/${number}-${source_name}.o)
        add_custom_command(OUTPUT ${object}
            COMMAND ${arg_COMPILER} ${arg_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
            DEPENDS ${source}
            DEPFILE ${object}.d
            VERBATIM)
        list(APPEND objects ${object})
    endforeach()
    set(${variable} ${objects} PARENT_SCOPE)
endfunction()

# Reads the include lines of src/ and fails naming every include that points up the order
# of the folders (docs/ARCHITECTURE.md, Layers). Run as a script:
#   cmake -DSRC=<src folder> "-DLAYERS=platform;core;..." [-DFOLDERS=<checked folders>] -P CheckLayers.cmake
# LAYERS lists the folders of src/ lowest first; a folder may include its own headers and
# those of the folders listed before it, never one listed after it. A folder of src/ that is
# not in LAYERS fails too: where it stands must be decided, not found out later. FOLDERS
# (default: every folder of LAYERS) narrows the files read, so each library checks its own.
cmake_minimum_required(VERSION 3.25)

if(NOT SRC OR NOT LAYERS)
    message(FATAL_ERROR "usage: cmake -DSRC=<src> -DLAYERS=<folders, lowest first> [-DFOLDERS=...] -P CheckLayers.cmake")
endif()
if(NOT FOLDERS)
    set(FOLDERS ${LAYERS})
endif()

set(_rank 0)
foreach(_layer IN LISTS LAYERS)
    set(_rank_${_layer} ${_rank})
    math(EXPR _rank "${_rank} + 1")
endforeach()

set(_faults "")
file(GLOB _present LIST_DIRECTORIES true RELATIVE "${SRC}" "${SRC}/*")
foreach(_dir IN LISTS _present)
    if(IS_DIRECTORY "${SRC}/${_dir}" AND NOT DEFINED _rank_${_dir})
        list(APPEND _faults "src/${_dir} is not in the order of the folders: add it where it belongs")
    endif()
endforeach()

foreach(_dir IN LISTS FOLDERS)
    file(GLOB_RECURSE _files "${SRC}/${_dir}/*.h" "${SRC}/${_dir}/*.cpp")
    list(SORT _files)
    foreach(_file IN LISTS _files)
        file(RELATIVE_PATH _name "${SRC}" "${_file}")
        get_filename_component(_here "${_file}" DIRECTORY)
        file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(_line IN LISTS _lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _include "${_line}")
            # An include resolves beside the file first, then from src/ (the one include root).
            if(EXISTS "${_here}/${_include}")
                get_filename_component(_target "${_here}/${_include}" ABSOLUTE)
            else()
                get_filename_component(_target "${SRC}/${_include}" ABSOLUTE)
            endif()
            file(RELATIVE_PATH _target_rel "${SRC}" "${_target}")
            if(_target_rel MATCHES "^\\.\\./" OR NOT _target_rel MATCHES "/")
                continue()  # outside src/ (the standard library, third-party headers)
            endif()
            string(REGEX REPLACE "/.*$" "" _to "${_target_rel}")
            if(_to STREQUAL _dir OR NOT DEFINED _rank_${_to})
                continue()
            endif()
            if(_rank_${_to} GREATER _rank_${_dir})
                list(APPEND _faults "src/${_name} includes \"${_include}\": ${_dir} may not use ${_to}, which is above it")
            endif()
        endforeach()
    endforeach()
endforeach()

if(_faults)
    list(LENGTH _faults _count)
    set(_what "faults")
    if(_count EQUAL 1)
        set(_what "fault")
    endif()
    string(REPLACE ";" "\n  " _list "${_faults}")
    string(REPLACE ";" " < " _order "${LAYERS}")
    message(FATAL_ERROR
        "${_count} ${_what} in the order of the folders:\n  ${_list}\n"
        "The order, lowest first: ${_order}. A lower folder reaches a higher one through an event "
        "it raises or an interface it declares, or the work moves above both (docs/ARCHITECTURE.md, Layers).")
endif()

# Which library a source file belongs to is written down, folder by folder, never guessed
# from its name. Each folder holds a sources.cmake that sets two lists:
#   RULES    plain C++ without widgets: built into tolva_rules (tests: the folder's rules
#            test program, which links tolva_rules only)
#   WINDOWS  windows and other widgets: built into tolva_gui (tests: the folder's window
#            test program)
# A source folder names each unit once, without extension: `checkin` stands for checkin.h
# and checkin.cpp, whichever exist. A test folder names its test files (`checkin_test.cpp`);
# headers of a test folder are helpers and are not listed.
# A file of the folder listed nowhere, a name listed twice or a listed name with no file
# stops the configure run with the line to write.

# The lists of `dir`/sources.cmake, checked against the folder's files, into
# <prefix>_RULES and <prefix>_WINDOWS of the caller (absolute paths) and <prefix>_VARS
# (every other variable the file sets that the caller asked for in ARGN).
function(tolva_read_sources dir kind prefix)
  set(list_file ${dir}/sources.cmake)
  if(kind STREQUAL "sources")
    file(GLOB present CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  else()
    file(GLOB present CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(NOT EXISTS ${list_file})
    if(present)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
      message(FATAL_ERROR "${rel}/ has source files but no ${rel}/sources.cmake. List them there:\n"
        "  set(RULES name ...)    # no widgets\n  set(WINDOWS name ...)  # widgets")
    endif()
    set(${prefix}_RULES "" PARENT_SCOPE)
    set(${prefix}_WINDOWS "" PARENT_SCOPE)
    foreach(v ${ARGN})
      set(${prefix}_${v} "" PARENT_SCOPE)
    endforeach()
    return()
  endif()
  set(RULES)
  set(WINDOWS)
  set(PROGRAM)
  foreach(v ${ARGN})
    set(${v})
  endforeach()
  include(${list_file})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${list_file})

  set(listed)
  foreach(group RULES WINDOWS PROGRAM)
    set(files)
    foreach(name ${${group}})
      if(name IN_LIST listed)
        message(FATAL_ERROR "${rel} lists '${name}' twice.")
      endif()
      list(APPEND listed ${name})
      if(kind STREQUAL "sources")
        set(found)
        foreach(ext h cpp)
          if(EXISTS ${dir}/${name}.${ext})
            list(APPEND found ${dir}/${name}.${ext})
          endif()
        endforeach()
        if(NOT found)
          message(FATAL_ERROR "${rel} lists '${name}', but neither ${name}.h nor ${name}.cpp is there.")
        endif()
        list(APPEND files ${found})
      else()
        if(NOT EXISTS ${dir}/${name})
          message(FATAL_ERROR "${rel} lists '${name}', which is not there.")
        endif()
        list(APPEND files ${dir}/${name})
      endif()
    endforeach()
    set(${prefix}_${group} "${files}" PARENT_SCOPE)
  endforeach()

  foreach(f ${present})
    get_filename_component(file_name ${f} NAME)
    get_filename_component(base ${f} NAME_WE)
    if(kind STREQUAL "sources")
      set(key ${base})
    else()
      set(key ${file_name})
    endif()
    if(NOT key IN_LIST listed)
      message(FATAL_ERROR "${file_name} is in no list of ${rel}. Add the line\n  ${key}\n"
        "to RULES (no widgets) or to WINDOWS (widgets) there.")
    endif()
  endforeach()

  foreach(v ${ARGN})
    set(${prefix}_${v} "${${v}}" PARENT_SCOPE)
  endforeach()
endfunction()

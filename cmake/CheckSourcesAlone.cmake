# Checks what the unity build's batches hide (CMakeLists.txt): that every source and every
# header of a batched folder compiles on its own, so each includes what it uses whichever
# file a batch puts before it; and that all the sources of a library compile as one, so no
# two of them define one name local to a file, whichever way the batches fall (another
# CMake release, a file added, the batch size). Each file is only parsed (-fsyntax-only),
# with the flags of the batch it is built in, by a Ninja file written into the build
# folder, so a later run checks again only what changed.
# Run with -DSOURCE_DIR=<checkout> -DBUILD_DIR=<build folder> -DNINJA=<ninja> [-DJOBS=<n>].
cmake_minimum_required(VERSION 3.25)

set(check_dir ${BUILD_DIR}/sources-alone)
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

set(edges "")
set(targets "")
set(folders "")
# Writes content to path only where it differs, so that Ninja sees only what changed.
function(write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()
# Ninja's escapes for a path or a variable's value.
function(ninja_escape out text)
  string(REPLACE "$" "$$" text "${text}")
  string(REPLACE " " "$ " text "${text}")
  string(REPLACE ":" "$:" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(add_edge name source flags)
  ninja_escape(out "${name}.ok")
  ninja_escape(in "${source}")
  string(REPLACE "$" "$$" flags "${flags}")
  set(edges "${edges}build ${out}: parse ${in}\n  flags = ${flags}\n" PARENT_SCOPE)
endfunction()

foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON command GET "${commands}" ${i} command)
  # The compiler and its flags, without what this one file makes.
  string(REGEX REPLACE " -o [^ ]+ -c [^ ]+$" "" flags "${command}")
  if(file MATCHES "/CMakeFiles/([^/]+)\\.dir/Unity/unity_[0-9]+_cxx\\.cxx$")
    set(target ${CMAKE_MATCH_1})
    file(STRINGS ${file} lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" source "${line}")
      cmake_path(IS_PREFIX BUILD_DIR "${source}" generated)
      if(generated)
        continue()
      endif()
      list(APPEND sources_${target} ${source})
      set(flags_${target} "${flags}")
      cmake_path(GET source PARENT_PATH folder)
      if(NOT DEFINED flags_of_${folder})
        set(flags_of_${folder} "${flags}")
        list(APPEND folders ${folder})
      endif()
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      add_edge("sources/${name}" ${source} "${flags}")
      # A header a source includes first is parsed alone with it.
      file(STRINGS ${source} first LIMIT_COUNT 1 REGEX "^#include ")
      if(first MATCHES "^#include \"(.*)\"")
        foreach(header ${SOURCE_DIR}/${CMAKE_MATCH_1} ${folder}/${CMAKE_MATCH_1})
          if(EXISTS ${header})
            cmake_path(NORMAL_PATH header)
            set(first_in_${header} TRUE)
          endif()
        endforeach()
      endif()
    endforeach()
    list(APPEND targets ${target})
  endif()
endforeach()
list(REMOVE_DUPLICATES targets)

# Each other header alone, as the first thing a file includes.
foreach(folder IN LISTS folders)
  file(GLOB headers ${folder}/*.h)
  foreach(header IN LISTS headers)
    if(first_in_${header})
      continue()
    endif()
    file(RELATIVE_PATH name ${SOURCE_DIR} ${header})
    set(stub ${check_dir}/headers/${name}.cpp)
    write_if_changed(${stub} "#include \"${header}\"\n")
    add_edge("headers/${name}" ${stub} "${flags_of_${folder}}")
  endforeach()
endforeach()

# Each library's batched sources as one batch.
foreach(target IN LISTS targets)
  set(content "")
  foreach(source IN LISTS sources_${target})
    string(APPEND content "#include \"${source}\"\n")
  endforeach()
  set(batch ${check_dir}/batches/${target}.cpp)
  write_if_changed(${batch} "${content}")
  add_edge("batches/${target}" ${batch} "${flags_${target}}")
endforeach()

write_if_changed(${check_dir}/build.ninja
  "rule parse\n  command = $flags -fsyntax-only -MD -MF $out.d -MT $out $in && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = $in\n\n${edges}")
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${NINJA} -C ${check_dir} -k 0 -j ${JOBS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A file does not compile alone, or two files of one library define one name local "
                      "to a file (the errors above): include what each file uses; give a file's local "
                      "names ones no other file of its folder has.")
endif()

# Checks that includes and links run one way only through the layers of src/ and tools/.
#
#   cmake -DDW_SOURCE_DIR=<source tree> [-DDW_STAMP=<file>] -P cmake/CheckLayering.cmake
#
# Every #include "layer/..." in a .h or .cpp file under src/ and tools/ and every dw_ library a
# target_link_libraries() of src/ or tools/ names must belong to the file's own layer or to one
# the table below allows. Each offence is printed with its file, line and rule, and the script
# fails. With DW_STAMP it touches that file when everything is in order, so the build reruns it
# only when a source changes.
#
# The layers, bottom to top:
#   model <- platform <- transport <- protocol <- keyboard, mouse, headset
#   model <- profiles <- macros
#   platform <- ui <- widgets (widgets use the small platform services too)
#   all of these <- device <- shell <- app, and tools on top.
# The emulator is a second HID backend beside transport; its firmware answers the shared
# commands from protocol.

cmake_minimum_required(VERSION 3.25)

if(NOT DW_SOURCE_DIR)
  message(FATAL_ERROR "CheckLayering: pass -DDW_SOURCE_DIR=<source tree>")
endif()

set(_dw_layers model platform ui transport protocol emulator keyboard mouse headset profiles macros widgets
  device shell app tools)

# What each layer may use besides itself. A key with a slash names a folder that may use more
# than its layer: the key is matched as a path prefix and the longest match wins.
set(_dw_device_may model platform ui transport protocol keyboard mouse headset profiles macros widgets)
set(_allow_model "")
set(_allow_platform model)
set(_allow_ui platform)
set(_allow_transport model platform)
set(_allow_protocol model platform transport)
set(_allow_emulator model platform transport protocol)
set(_allow_keyboard model platform transport protocol)
set(_allow_mouse model platform transport protocol)
set(_allow_headset model platform transport protocol)
set(_allow_profiles model platform)
# The macro files share the document utilities of the profile code.
set(_allow_macros model platform profiles)
# The macro editor shows and changes the macro documents, the recoil editor the pattern files.
set(_allow_widgets model platform ui macros profiles)
set(_allow_device ${_dw_device_may})
set(_allow_shell ${_dw_device_may} device)
set(_allow_app ${_dw_device_may} device shell emulator)
set(_allow_tools ${_dw_device_may} device shell app emulator)

# The rule that applies to `relPath` (a path below the source tree): its key and layer.
function(_dw_rule_of relPath outKey outLayer)
  set(key "")
  set(layer "")
  string(REGEX MATCH "^(src|tools)/" top "${relPath}")
  if(top STREQUAL "tools/")
    set(key tools)
    set(layer tools)
  elseif(top STREQUAL "src/")
    string(REGEX REPLACE "^src/" "" inner "${relPath}")
    string(REGEX MATCH "^[^/]+" layer "${inner}")
    set(key "${layer}")
    string(REGEX MATCH "^[^/]+/[^/]+" sub "${inner}")
    if(sub AND DEFINED _allow_${sub})
      set(key "${sub}")
    endif()
  endif()
  set(${outKey} "${key}" PARENT_SCOPE)
  set(${outLayer} "${layer}" PARENT_SCOPE)
endfunction()

# Whether a file under rule `key` of layer `layer` may use layer `used`.
function(_dw_may_use key layer used out)
  if(used STREQUAL layer)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  list(FIND _allow_${key} "${used}" at)
  if(at GREATER -1)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The line of `file` on which `text` first stands after the first `anchor` (both taken
# literally).
function(_dw_line_of file anchor text out)
  file(READ "${file}" content)
  string(FIND "${content}" "${anchor}" from)
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${content}" ${from} -1 rest)
  string(FIND "${rest}" "${text}" at)
  if(at LESS 0)
    set(at 0)
  endif()
  math(EXPR at "${from} + ${at}")
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

set(_dw_offences "")

# --- Includes ---------------------------------------------------------------------------------
file(GLOB_RECURSE _dw_sources RELATIVE "${DW_SOURCE_DIR}"
  "${DW_SOURCE_DIR}/src/*.h" "${DW_SOURCE_DIR}/src/*.cpp"
  "${DW_SOURCE_DIR}/tools/*.h" "${DW_SOURCE_DIR}/tools/*.cpp")
list(SORT _dw_sources)
foreach(rel IN LISTS _dw_sources)
  _dw_rule_of("${rel}" key layer)
  if(NOT key OR NOT DEFINED _allow_${key})
    list(APPEND _dw_offences "${rel}: the folder '${layer}' is no layer, add it to cmake/CheckLayering.cmake")
    continue()
  endif()
  file(STRINGS "${DW_SOURCE_DIR}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(includeLine IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${includeLine}")
    string(REGEX MATCH "^[^/]+" used "${included}")
    if(included STREQUAL used)
      continue()  # beside the file itself
    endif()
    list(FIND _dw_layers "${used}" isLayer)
    if(isLayer EQUAL -1)
      continue()
    endif()
    _dw_may_use("${key}" "${layer}" "${used}" allowed)
    if(NOT allowed)
      _dw_line_of("${DW_SOURCE_DIR}/${rel}" "${includeLine}" "${includeLine}" line)
      string(REPLACE ";" " " mayUse "${_allow_${key}}")
      list(APPEND _dw_offences
        "${rel}:${line}: includes \"${included}\": ${key} must not use ${used} (it may use: ${mayUse})")
    endif()
  endforeach()
endforeach()

# --- Links ------------------------------------------------------------------------------------
# Each dw_ target belongs to the layer of the CMakeLists.txt that defines it.
file(GLOB_RECURSE _dw_lists RELATIVE "${DW_SOURCE_DIR}"
  "${DW_SOURCE_DIR}/src/*CMakeLists.txt" "${DW_SOURCE_DIR}/tools/*CMakeLists.txt")
list(SORT _dw_lists)
foreach(rel IN LISTS _dw_lists)
  file(READ "${DW_SOURCE_DIR}/${rel}" content)
  string(REGEX MATCHALL "add_(library|executable)\\([ \t\n]*[A-Za-z0-9_-]+" defined "${content}")
  foreach(definition IN LISTS defined)
    string(REGEX REPLACE "^add_(library|executable)\\([ \t\n]*" "" target "${definition}")
    _dw_rule_of("${rel}" key layer)
    set(_dw_key_of_${target} "${key}")
    set(_dw_layer_of_${target} "${layer}")
    set(_dw_list_of_${target} "${rel}")
  endforeach()
endforeach()
foreach(rel IN LISTS _dw_lists)
  file(READ "${DW_SOURCE_DIR}/${rel}" content)
  string(REGEX REPLACE "#[^\n]*" "" content "${content}")
  string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" links "${content}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^target_link_libraries\\(|\\)$" "" link "${link}")
    string(REGEX REPLACE "[ \t\n]+" ";" words "${link}")
    list(FILTER words EXCLUDE REGEX "^$")
    list(POP_FRONT words target)
    if(NOT DEFINED _dw_key_of_${target})
      continue()
    endif()
    set(key "${_dw_key_of_${target}}")
    set(layer "${_dw_layer_of_${target}}")
    foreach(dependency IN LISTS words)
      if(NOT DEFINED _dw_layer_of_${dependency})
        continue()  # keywords and outside libraries
      endif()
      set(used "${_dw_layer_of_${dependency}}")
      _dw_may_use("${key}" "${layer}" "${used}" allowed)
      if(NOT allowed)
        _dw_line_of("${DW_SOURCE_DIR}/${rel}" "target_link_libraries(${target}" "${dependency}" line)
        string(REPLACE ";" " " mayUse "${_allow_${key}}")
        list(APPEND _dw_offences
          "${rel}:${line}: ${target} links ${dependency} (${_dw_list_of_${dependency}}): ${key} must not use ${used} (it may use: ${mayUse})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_dw_offences)
  list(LENGTH _dw_offences count)
  list(JOIN _dw_offences "\n" report)
  message("${report}")
  message(FATAL_ERROR "${count} uses above run against the layers (the rules are in cmake/CheckLayering.cmake)")
endif()
if(DW_STAMP)
  file(TOUCH "${DW_STAMP}")
endif()
list(LENGTH _dw_sources sourceCount)
list(LENGTH _dw_lists listCount)
message(STATUS "Layering: the includes of ${sourceCount} files and the links of ${listCount} CMakeLists.txt run one way")

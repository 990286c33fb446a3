# The product's Windows libraries and programs parse <windows.h> and the standard
# headers they share once per tree, through a precompiled header they reuse; their
# code compiles as it would without it. The platform-neutral libraries (*_core, the
# decoders, the MP3 parts) stay without it: they must not see <windows.h>.
add_library(sonvelo_windows_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/WindowsPch.cpp)
target_precompile_headers(sonvelo_windows_pch PRIVATE
  <windows.h> <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)

function(sonvelo_windows_pch_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND target MATCHES "^(classlib|net(_[a-z]+)?|monitor_[a-z]+|Monitor|player_(audio|com|control|fault_switches|mp3)(_faults)?|SonveloXControl1.*|mp3decdr|crashreport(_[a-z]+)?|controls(_[a-z]+)?)$"
        AND NOT target MATCHES "_core$|_resources$")
      target_precompile_headers(${target} REUSE_FROM sonvelo_windows_pch)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    sonvelo_windows_pch_targets(${subdirectory})
  endforeach()
endfunction()

foreach(dir classlib controls net crashreport monitor player)
  sonvelo_windows_pch_targets(${PROJECT_SOURCE_DIR}/${dir})
endforeach()

# The library pair of a layer folder: <name>_core from the platform-neutral sources (no
# windows.h, built natively and for Windows) and, on Windows, <name> from the rest, over its
# core. Both expose the folder's headers by folder name ("lists/Xktcont_items.h",
# cmake/FolderHeaders.cmake); each links what it is given, PUBLIC unless said.
#   sonvelo_layer_libraries(<name>
#     [CORE <sources>...] [CORE_LINKS <libraries>...] [CORE_PRIVATE_LINKS <libraries>...]
#     [WIN <sources>...] [WIN_LINKS <libraries>...])
# A folder without CORE sources builds only <name>.
function(sonvelo_layer_libraries name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "CORE;CORE_LINKS;CORE_PRIVATE_LINKS;WIN;WIN_LINKS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sonvelo_layer_libraries(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(arg_CORE)
    add_library(${name}_core STATIC ${arg_CORE})
    sonvelo_folder_headers(${name}_core ${dir})
    target_link_libraries(${name}_core PUBLIC ${arg_CORE_LINKS} PRIVATE ${arg_CORE_PRIVATE_LINKS})
  endif()
  if(WIN32 AND arg_WIN)
    add_library(${name} STATIC ${arg_WIN})
    sonvelo_folder_headers(${name} ${dir})
    if(arg_CORE)
      target_link_libraries(${name} PUBLIC ${name}_core)
    endif()
    target_link_libraries(${name} PUBLIC ${arg_WIN_LINKS})
  endif()
endfunction()

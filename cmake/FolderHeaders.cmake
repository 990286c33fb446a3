# A component's folders are libraries stacked lowest first. Every include
# names the folder of the file it includes, from the component's root
# ("audio/WaveOut.h"); each folder has an include root of its own in the build
# tree that holds only a link to the folder, so its headers are found only by
# the targets that link it and an include that runs up the stack does not build.
# A component's root is named the same way, by the component
# ("crashreport/CrashReporter.h", "controls/RegisterClasses.h").
# The folder is the current source folder, or the one given after the target.
get_filename_component(sonvelo_source_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
function(sonvelo_folder_headers target)
  set(folder_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 1)
    set(folder_dir ${ARGV1})
  endif()
  get_filename_component(folder ${folder_dir} NAME)
  get_filename_component(component_dir ${folder_dir} DIRECTORY)
  get_filename_component(component ${component_dir} NAME)
  if(component_dir STREQUAL sonvelo_source_root)
    set(component root)
  endif()
  set(include_root ${CMAKE_BINARY_DIR}/folders/${component}/${folder})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${folder_dir} ${include_root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${include_root})
  else()
    target_include_directories(${target} PUBLIC ${include_root})
  endif()
endfunction()

# Debug information beside the build: after the link of a deliverable, its debug
# sections go to DEBUG_DIR/<file>.debug and the shipped file is stripped of
# them and of its symbol table, with a link to the .debug file (.gnu_debuglink).
function(sonvelo_split_debug target debug_dir)
  set(debug_file ${debug_dir}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debug_dir}
    COMMAND ${MINGW_TRIPLE}-objcopy --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${MINGW_TRIPLE}-strip --strip-all $<TARGET_FILE:${target}>
    COMMAND ${MINGW_TRIPLE}-objcopy --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
    COMMENT "Splitting the debug information of ${target}"
    VERBATIM)
endfunction()

# embed_text_files(<target> <function> FILES <file>...)
# Compiles the given text files into <target> as raw string literals.
# Generates `std::string_view <function>(std::string_view base_name)`, declared in
# the header <function>.h in the target's generated include folder; it returns the
# text of the file with that base name (file name without folders), or an empty view.
function(embed_text_files target func)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/embed_${target})
  set(out_cpp ${gen_dir}/${func}.cpp)
  set(out_h ${gen_dir}/${func}.h)
  set(abs_files)
  foreach(f ${ARG_FILES})
    get_filename_component(af ${f} ABSOLUTE)
    list(APPEND abs_files ${af})
  endforeach()
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND ${CMAKE_COMMAND} -DOUT_CPP=${out_cpp} -DOUT_H=${out_h} -DFUNC=${func}
            "-DFILES=${abs_files}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedTextGen.cmake
    DEPENDS ${abs_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedTextGen.cmake
    COMMENT "Embedding text files for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp} ${out_h})
  target_include_directories(${target} PRIVATE ${gen_dir})
endfunction()

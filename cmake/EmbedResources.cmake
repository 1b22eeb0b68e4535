# embed_resources(target file...) compiles each file into a static library as a byte array and a
# table of them by file name, returned by quiz::BuiltInResources() (resources/built_in.h).
function(embed_resources target)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources)
  set(entries "")
  set(decls "")
  set(index 0)
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    # A path in the source tree, or an absolute one (a file made by the build).
    get_filename_component(src ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(cpp ${out_dir}/res_${index}.cpp)
    add_custom_command(OUTPUT ${cpp}
      COMMAND ${CMAKE_COMMAND} -DIN=${src} -DOUT=${cpp} -DSYMBOL=resource_${index}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFile.cmake
      DEPENDS ${src} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFile.cmake
      VERBATIM)
    list(APPEND sources ${cpp})
    string(APPEND decls "extern const unsigned char resource_${index}[]; extern const unsigned long resource_${index}_size;\n")
    string(APPEND entries "    {\"${name}\", {resource_${index}, resource_${index}_size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(table ${out_dir}/table.cpp)
  file(WRITE ${table}.in
    "#include \"resources/built_in.h\"\n${decls}\nnamespace quiz {\nconst tk::ResourceList& BuiltInResources() {\n  static const tk::ResourceList list{{\n${entries}  }};\n  return list;\n}\n}  // namespace quiz\n")
  configure_file(${table}.in ${table} COPYONLY)
  add_library(${target} STATIC ${sources} ${table})
  target_link_libraries(${target} PUBLIC toolkit)
endfunction()

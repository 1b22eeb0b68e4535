# quiz_windows_resources(target): gives the Windows program its resources (packaging/windows/
# logic-quiz.rc.in): the 32 x 32 16-colour icon, made from resources/icon-32.png at build time by
# icoutils' icotool, and the manifest (per-monitor density awareness, no elevation).
enable_language(RC)
find_program(QUIZ_ICOTOOL icotool REQUIRED)

function(quiz_windows_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/windows)
  set(QUIZ_ICO ${out}/logic-quiz.ico)
  set(QUIZ_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/logic-quiz.exe.manifest)
  string(REPLACE "." "," QUIZ_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
  add_custom_command(OUTPUT ${QUIZ_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${QUIZ_ICOTOOL} --create --bit-depth=4 --output=${QUIZ_ICO} ${PROJECT_SOURCE_DIR}/resources/icon-32.png
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/icon-32.png
    VERBATIM)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/logic-quiz.rc.in ${out}/logic-quiz.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/logic-quiz.rc)
  # windres reads the files the script names; the build knows them only through this.
  set_source_files_properties(${out}/logic-quiz.rc PROPERTIES OBJECT_DEPENDS "${QUIZ_ICO};${QUIZ_MANIFEST}")
endfunction()

# quiz_windows_installer(program): the target logic-quiz-msi, the installer (logic-quiz.msi in the
# build tree) made by msitools' wixl from packaging/windows/logic-quiz.wxs.in with the program and its
# icon. wixl takes file names relative to where it runs only: they are put beside the script first.
find_program(QUIZ_WIXL wixl REQUIRED)

function(quiz_windows_installer program)
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/msi)
  set(msi ${CMAKE_CURRENT_BINARY_DIR}/logic-quiz.msi)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/generated/windows/logic-quiz.ico)
  set(QUIZ_MSI_NAME "Logic Quiz")
  set(QUIZ_MSI_COMMENT "Twenty questions on the basics of logic")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/logic-quiz.wxs.in ${stage}/logic-quiz.wxs @ONLY)
  add_custom_command(OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${stage}/logic-quiz.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${ico} ${stage}/logic-quiz.ico
    COMMAND ${QUIZ_WIXL} --arch x86 --output ${msi} logic-quiz.wxs
    WORKING_DIRECTORY ${stage}
    DEPENDS ${program} ${ico} ${stage}/logic-quiz.wxs
    VERBATIM)
  add_custom_target(logic-quiz-msi ALL DEPENDS ${msi})
endfunction()

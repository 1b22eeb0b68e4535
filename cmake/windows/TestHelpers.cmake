# Windows programs the Linux-side tests run under Wine beside the quiz (tests/wine/helpers/): they ask
# Windows what the tests cannot see from X. Console programs, static like the quiz.
file(GLOB QUIZ_WINE_HELPERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/wine/helpers/*.cpp)
set(QUIZ_WINE_HELPER_TARGETS)
foreach(source IN LISTS QUIZ_WINE_HELPERS)
  get_filename_component(name ${source} NAME_WE)
  string(REPLACE "_" "-" name "quiz-${name}")
  add_executable(${name} ${source})
  target_compile_definitions(${name} PRIVATE UNICODE _UNICODE)
  target_link_libraries(${name} PRIVATE shell32)
  target_link_options(${name} PRIVATE -static)
  list(APPEND QUIZ_WINE_HELPER_TARGETS ${name})
endforeach()
add_custom_target(wine-test-helpers DEPENDS ${QUIZ_WINE_HELPER_TARGETS})

# UI Automation on the quiz's own window, checked in its own process (tests/windows/uia_on_the_quiz.cpp):
# the whole program with a client thread beside its loop; a console program, so that the test that
# runs it reads what it prints.
add_executable(quiz-uia-on-the-quiz ${PROJECT_SOURCE_DIR}/tests/windows/uia_on_the_quiz.cpp)
target_link_libraries(quiz-uia-on-the-quiz PRIVATE quiz_app)
target_link_options(quiz-uia-on-the-quiz PRIVATE -static -static-libgcc -static-libstdc++)
add_dependencies(wine-test-helpers quiz-uia-on-the-quiz)

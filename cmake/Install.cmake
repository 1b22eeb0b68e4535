include(GNUInstallDirs)
install(TARGETS logic-quiz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

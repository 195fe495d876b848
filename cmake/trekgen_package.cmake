# The package that other CMake projects find with find_package(trekgen CONFIG):
# one imported target per layer, trekgen::<layer>, each carrying the layers
# below it, FLTK and Xlib where the dialogs come in, and FlexLexer.h for the
# BLIF scanner's header.
include(CMakePackageConfigHelpers)

set(TREKGEN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/trekgen)
install(EXPORT trekgen_targets NAMESPACE trekgen:: FILE trekgenTargets.cmake
        DESTINATION ${TREKGEN_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/trekgenConfig.cmake.in
  ${PROJECT_BINARY_DIR}/trekgenConfig.cmake
  INSTALL_DESTINATION ${TREKGEN_PACKAGE_DIR})
# 0.2.x releases keep their interfaces; another minor version may not.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/trekgenConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/trekgenConfig.cmake
              ${PROJECT_BINARY_DIR}/trekgenConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/trekgen_fltk.cmake
        DESTINATION ${TREKGEN_PACKAGE_DIR})

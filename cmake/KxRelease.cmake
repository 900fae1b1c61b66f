# The release a musician downloads, KXRarAveda-<version>.zip, packed by CPack
# from the Windows build (`./kx package`): the plug-in without its debug
# information, the debug information beside it, the user guide (Markdown and
# HTML), the licence, the changelog and the SHA-256 checksums of all of them.
if(NOT KX_WIN32)
  return()
endif()

install(FILES $<TARGET_FILE:KXRarAveda> DESTINATION .)
# The debug information goes into a file of its own, which the stripped
# module names (with its checksum) for a debugger to find. A build that
# strips the module itself leaves that file beside it; otherwise the release
# splits its copy here.
install(CODE "
  set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(built \"$<TARGET_FILE_DIR:KXRarAveda>/KXRarAveda.fxt.debug\")
  if(EXISTS \"\${built}\")
    file(COPY \"\${built}\" DESTINATION \"\${dir}\")
  else()
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=0 \"${CMAKE_OBJCOPY}\" --only-keep-debug KXRarAveda.fxt KXRarAveda.fxt.debug
                    WORKING_DIRECTORY \"\${dir}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=0 \"${CMAKE_OBJCOPY}\" --strip-all --add-gnu-debuglink=KXRarAveda.fxt.debug KXRarAveda.fxt
                    WORKING_DIRECTORY \"\${dir}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
# The guide as a page most Windows users can open, made from the Markdown
# at build time so the two never differ.
find_program(KX_CMARK cmark REQUIRED)
file(GLOB kx_guide_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/guide-*.svg)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/user-guide.html
  COMMAND ${CMAKE_COMMAND} -DCMARK=${KX_CMARK} -DGUIDE=${PROJECT_SOURCE_DIR}/docs/user-guide.md
          -DOUT=${PROJECT_BINARY_DIR}/user-guide.html -P ${PROJECT_SOURCE_DIR}/cmake/UserGuideHtml.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${kx_guide_pictures}
          ${PROJECT_SOURCE_DIR}/cmake/UserGuideHtml.cmake
  COMMENT "Writing the user guide as HTML"
  VERBATIM)
add_custom_target(user-guide-html ALL DEPENDS ${PROJECT_BINARY_DIR}/user-guide.html)

install(FILES
  ${PROJECT_BINARY_DIR}/user-guide.html
  ${PROJECT_SOURCE_DIR}/docs/user-guide.md
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION .)
# Last, so it sums every file above.
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/ReleaseChecksums.cmake)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME KXRarAveda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME KXRarAveda-${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)

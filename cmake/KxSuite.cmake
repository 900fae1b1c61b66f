# Test suites run twice: natively under CTest, and as Windows executables
# under Wine. A Windows suite must be the process executable FINALE.EXE,
# because that is the module the binding layer looks for, so each one gets a
# folder of its own under wine/.

if(KX_WIN32)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(KX_GTEST_MAIN gtest_main)
else()
  find_package(GTest REQUIRED)
  set(KX_GTEST_MAIN GTest::gtest_main)
endif()

# kx_add_suite(<name> SOURCES ... [LIBS ...] [DEFINES ...] [HOST_LACKING FX_a FX_b ...])
#
# HOST_LACKING builds the suite against a substitute host that does not
# export the named functions. Lookups are cached for the life of a process,
# so such a suite is its own executable.
function(kx_add_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 S "" "" "SOURCES;LIBS;DEFINES;HOST_LACKING")
  add_executable(${name} ${S_SOURCES})
  target_link_libraries(${name} PRIVATE ${S_LIBS} ${KX_GTEST_MAIN})
  if(S_DEFINES)
    target_compile_definitions(${name} PRIVATE ${S_DEFINES})
  endif()
  kx_link_simhost(${name} "${S_HOST_LACKING}")
  if(KX_WIN32)
    set_target_properties(${name} PROPERTIES
      OUTPUT_NAME FINALE SUFFIX ".EXE"
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/wine/${name})
    set_property(GLOBAL APPEND PROPERTY KX_WINE_SUITES "${name}")
  else()
    add_test(NAME ${name}
      COMMAND ${name} --gtest_output=xml:${CMAKE_BINARY_DIR}/results/${name}.xml)
  endif()
endfunction()

# Lists the Windows suites, one folder per line, for the Wine runner.
function(kx_write_wine_suite_list)
  if(KX_WIN32)
    get_property(suites GLOBAL PROPERTY KX_WINE_SUITES)
    list(JOIN suites "\n" text)
    file(WRITE ${CMAKE_BINARY_DIR}/wine-suites.txt "${text}\n")
  endif()
endfunction()

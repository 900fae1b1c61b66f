# Includes are spelled from the repository root ("framework/layout/measure.h"),
# but a library sees only the folders it may use: each gets an include root of
# its own in the build tree, holding links to just the paths it names. A target
# finds the headers of what it links through those targets' roots, so an
# include the layer table forbids does not compile.
#
# kx_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <path>...): <path> is a
# folder or a header of the source tree, relative to the repository root.
function(kx_include_root target scope)
  string(TOLOWER "${scope}" kind)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target}-${kind})
  # Made afresh at each configure, so a path taken off the list is gone.
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "kx_include_root(${target}): no ${path} in the source tree")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

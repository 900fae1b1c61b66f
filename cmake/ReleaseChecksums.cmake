# Install step of the release: SHA256SUMS beside the files, one line per file
# in name order, in the form `sha256sum -c` reads.
set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(GLOB files RELATIVE "${dir}" "${dir}/*")
list(REMOVE_ITEM files SHA256SUMS)
list(SORT files)
set(sums "")
foreach(name IN LISTS files)
  file(SHA256 "${dir}/${name}" hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE "${dir}/SHA256SUMS" "${sums}")

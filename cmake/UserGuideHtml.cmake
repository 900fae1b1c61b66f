# Turns the user guide into one HTML page a musician can open in any browser,
# offline: cmark writes the body, the pictures the guide names under images/
# are put into the page itself, and the style sits in the page's head.
#
#   cmake -DCMARK=cmark -DGUIDE=docs/user-guide.md -DOUT=user-guide.html -P UserGuideHtml.cmake
foreach(var CMARK GUIDE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "UserGuideHtml.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(guide_dir "${GUIDE}" DIRECTORY)

execute_process(COMMAND "${CMARK}" --to html "${GUIDE}"
                OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark could not read ${GUIDE}")
endif()

# CMake's lists are strings split at semicolons, which HTML entities and SVG
# styles are full of: they wait under another name until the page is written.
set(semicolon "@KX_SEMICOLON@")
string(REPLACE ";" "${semicolon}" body "${body}")

# A picture standing alone in its paragraph becomes a figure holding the SVG
# itself, its text the caption, so the page needs no file beside it.
string(REGEX MATCHALL "<p><img src=\"images/[^\"]+\\.svg\" alt=\"[^\"]*\" /></p>" pictures "${body}")
foreach(picture IN LISTS pictures)
  string(REGEX REPLACE "^<p><img src=\"([^\"]+)\" alt=\"([^\"]*)\" /></p>$" "\\1" file "${picture}")
  string(REGEX REPLACE "^<p><img src=\"([^\"]+)\" alt=\"([^\"]*)\" /></p>$" "\\2" caption "${picture}")
  if(NOT EXISTS "${guide_dir}/${file}")
    message(FATAL_ERROR "${GUIDE} shows ${file}, which is not there")
  endif()
  file(READ "${guide_dir}/${file}" svg)
  string(REPLACE ";" "${semicolon}" svg "${svg}")
  string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" svg "${svg}")
  string(REGEX REPLACE "<!DOCTYPE[^>]*>" "" svg "${svg}")
  string(STRIP "${svg}" svg)
  string(REPLACE "<svg" "<svg role=\"img\" aria-label=\"${caption}\"" svg_labelled "${svg}")
  string(REPLACE "${picture}" "<figure>${svg_labelled}<figcaption>${caption}</figcaption></figure>" body "${body}")
endforeach()
if(body MATCHES "<img ")
  message(FATAL_ERROR "${GUIDE} shows a picture that is not an SVG under images/ on a line of its own")
endif()

string(REPLACE "${semicolon}" ";" body "${body}")
string(REGEX MATCH "<h1>([^<]*)</h1>" heading "${body}")
set(title "${CMAKE_MATCH_1}")

file(WRITE "${OUT}" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { font: 17px/1.55 system-ui, -apple-system, \"Segoe UI\", sans-serif; color: #1d1d1f;
       max-width: 46em; margin: 0 auto; padding: 1.5em 1.2em 4em; }
h1 { font-size: 1.9em; line-height: 1.2; }
h2 { margin-top: 2em; border-bottom: 1px solid #d8d8dc; padding-bottom: .2em; }
code { font-family: Consolas, \"DejaVu Sans Mono\", monospace; font-size: .92em;
       background: #f2f2f5; padding: .05em .3em; border-radius: 3px; }
figure { margin: 1.5em 0; }
figure svg { display: block; width: 100%; height: auto; border: 1px solid #d8d8dc; background: #fff; }
figcaption { font-size: .9em; color: #55555a; margin-top: .4em; }
@media print {
  body { max-width: none; font-size: 11pt; padding: 0; }
  h2 { break-after: avoid; }
  figure { break-inside: avoid; }
}
</style>
</head>
<body>
<main>
${body}</main>
</body>
</html>
")

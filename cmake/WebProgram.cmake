# The browser's program: tessera.js, tessera.wasm and tessera.data (the data files and the fonts,
# preloaded into the page's file system), with the page, in ${CMAKE_BINARY_DIR}/site.
tessera_library(tessera_audio platform/audio PUBLIC tessera_engine)
tessera_library(tessera_gles platform/gles PUBLIC tessera_engine tessera_web_headers)
# The letterbox speaks no SDL; the page fits its picture the desktop's way.
tessera_library(tessera_web platform/web PUBLIC tessera_engine tessera_gles tessera_audio tessera_headless
                EXTRA ${CMAKE_SOURCE_DIR}/platform/sdl/Letterbox.cpp)

set(TESSERA_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${TESSERA_SITE})

# The fonts cut down to the scripts of the languages shipped with the page (Latin, Greek and
# Cyrillic, and the game's symbols), by fontTools from Debian.
find_program(TESSERA_PYFTSUBSET pyftsubset REQUIRED)
set(TESSERA_FONT_SOURCE /usr/share/fonts/truetype/dejavu)
set(TESSERA_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
set(TESSERA_FONT_UNICODES "U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-045F,U+0490-0491,U+1E00-1EFF,U+2000-206F,U+20AC,U+2100-215F,U+2190-21FF,U+2212,U+25A0-25FF,U+2600-26FF,U+2713-2718,U+FFFD")
set(font_outputs "")
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(
    OUTPUT ${TESSERA_WEB_FONTS}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSERA_WEB_FONTS}
    COMMAND ${TESSERA_PYFTSUBSET} ${TESSERA_FONT_SOURCE}/${face}.ttf --unicodes=${TESSERA_FONT_UNICODES}
            --layout-features=kern,liga --no-hinting --desubroutinize --output-file=${TESSERA_WEB_FONTS}/${face}.ttf
    DEPENDS ${TESSERA_FONT_SOURCE}/${face}.ttf
    COMMENT "Cutting ${face} down for the page")
  list(APPEND font_outputs ${TESSERA_WEB_FONTS}/${face}.ttf)
endforeach()
add_custom_target(tessera_web_fonts DEPENDS ${font_outputs})

file(GLOB TESSERA_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
tessera_program(tessera-web SOURCES app/web/main.cpp LIBS tessera_web tessera_driver)
add_dependencies(tessera-web tessera_web_fonts)
set_target_properties(tessera-web PROPERTIES OUTPUT_NAME tessera SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${TESSERA_SITE}
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/pre.js;${font_outputs};${TESSERA_ASSET_FILES}")
target_link_options(tessera-web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=[ccall]
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TESSERA_WEB_FONTS}@/fonts")
add_custom_command(TARGET tessera-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/index.html ${TESSERA_SITE}/index.html)

# The browser's program: tessera.js, tessera.wasm and tessera.data (the data files and the fonts,
# preloaded into the page's file system), with the page, in ${CMAKE_BINARY_DIR}/site.
tessera_library(tessera_audio platform/audio PUBLIC tessera_engine)
tessera_library(tessera_gles platform/gles PUBLIC tessera_engine tessera_web_headers
                PRIVATE PkgConfig::HARFBUZZ PkgConfig::FRIBIDI PkgConfig::LIBTHAI)
# The letterbox and the pointer tracker speak no SDL; the page fits its picture and follows its
# pointers the desktop's way.
tessera_library(tessera_web platform/web PUBLIC tessera_engine tessera_gles tessera_audio tessera_common
                EXTRA ${CMAKE_SOURCE_DIR}/platform/sdl/Letterbox.cpp ${CMAKE_SOURCE_DIR}/platform/sdl/PointerTracker.cpp)

set(TESSERA_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${TESSERA_SITE})

# The fonts the build cut for the renderer (see the fonts in CMakeLists.txt), split for the page:
# the Latin group in the first download, the other scripts' beside the page.
set(TESSERA_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
# Thai's word dictionary goes beside them, fetched with the Thai fonts.
add_custom_command(
  OUTPUT ${TESSERA_WEB_FONTS}/fonts.tsv
  COMMAND ${CMAKE_COMMAND} -DFONTS=${TESSERA_FONTS_DIR} -DPRELOAD=${TESSERA_WEB_FONTS} -DSITE=${TESSERA_SITE}/fonts
          -P ${CMAKE_SOURCE_DIR}/cmake/WebFonts.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${TESSERA_THAI_DICTIONARY} ${TESSERA_SITE}/fonts/thbrk.tri
  DEPENDS ${TESSERA_FONTS_DIR}/fonts.tsv ${CMAKE_SOURCE_DIR}/cmake/WebFonts.cmake ${TESSERA_THAI_DICTIONARY}
  COMMENT "Splitting the fonts for the page")
add_custom_target(tessera_web_fonts DEPENDS ${TESSERA_WEB_FONTS}/fonts.tsv)
set(font_outputs ${TESSERA_WEB_FONTS}/fonts.tsv)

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
# The page, its <noscript> line written in several languages from the localization table.
add_custom_command(
  OUTPUT ${TESSERA_SITE}/index.html
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/page-html --table ${CMAKE_SOURCE_DIR}/assets/localization.tsv
          --page ${CMAKE_SOURCE_DIR}/app/web/index.html --out ${TESSERA_SITE}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/page-html ${CMAKE_SOURCE_DIR}/app/web/index.html
          ${CMAKE_SOURCE_DIR}/assets/localization.tsv
  COMMENT "Writing the page"
  VERBATIM)
add_custom_target(tessera_web_page ALL DEPENDS ${TESSERA_SITE}/index.html)

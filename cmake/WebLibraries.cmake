# The browser build's libraries. Emscripten's sysroot has none of the Debian packages the desktop
# links, so SQLite, pugixml, HarfBuzz, FriBidi, libthai and libdatrie are compiled here from
# Debian's source packages (unpacked by `scripts/setup --web`, SQLite's amalgamation made from its
# source tree), and the
# header-only libraries (nlohmann/json, CLI11, stb_truetype) come from Debian's headers through a
# folder that holds only them, never the host's whole /usr/include.
set(TESSERA_WEB_SOURCES "" CACHE PATH "Folder of the unpacked Debian sources (scripts/setup --web)")
foreach(source sqlite3/sqlite3.c pugixml/src/pugixml.cpp harfbuzz/src/harfbuzz.cc fribidi/lib/fribidi-config.h
               libthai/src/thbrk/thbrk.c libdatrie/datrie/trie.c)
  if(NOT TESSERA_WEB_SOURCES OR NOT EXISTS "${TESSERA_WEB_SOURCES}/${source}")
    message(FATAL_ERROR "the browser build needs Debian's SQLite, pugixml, HarfBuzz, FriBidi, libthai and libdatrie sources in "
                        "TESSERA_WEB_SOURCES (now '${TESSERA_WEB_SOURCES}', without ${source}); scripts/build-web "
                        "fetches and prepares them")
  endif()
endforeach()

# SQLite for one thread, without loadable extensions (nothing in a page may load code) and
# without WAL: the page's file system has no shared memory, and the rollback journal keeps the
# store whole there.
add_library(tessera_sqlite STATIC ${TESSERA_WEB_SOURCES}/sqlite3/sqlite3.c)
target_include_directories(tessera_sqlite SYSTEM PUBLIC ${TESSERA_WEB_SOURCES}/sqlite3)
target_compile_definitions(tessera_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
                           SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_AUTHORIZATION SQLITE_DQS=0)
target_compile_options(tessera_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS tessera_sqlite)

add_library(tessera_pugixml STATIC ${TESSERA_WEB_SOURCES}/pugixml/src/pugixml.cpp)
target_include_directories(tessera_pugixml SYSTEM PUBLIC ${TESSERA_WEB_SOURCES}/pugixml/src)
target_compile_options(tessera_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS tessera_pugixml)

# HarfBuzz in one unit, as its own amalgamated build makes it; one thread, no FreeType, ICU or GLib
# (the game gives it the font's bytes). Only the shaping API is kept.
add_library(tessera_harfbuzz STATIC ${TESSERA_WEB_SOURCES}/harfbuzz/src/harfbuzz.cc)
target_include_directories(tessera_harfbuzz SYSTEM PUBLIC ${TESSERA_WEB_SOURCES}/harfbuzz/src)
target_compile_definitions(tessera_harfbuzz PRIVATE HB_NO_MT HB_LEAN)
target_compile_options(tessera_harfbuzz PRIVATE -w -fno-rtti)
add_library(PkgConfig::HARFBUZZ ALIAS tessera_harfbuzz)

# FriBidi's library, without its character-set converters (the game speaks UTF-32 to it).
file(GLOB fribidi_sources ${TESSERA_WEB_SOURCES}/fribidi/lib/fribidi*.c)
list(FILTER fribidi_sources EXCLUDE REGEX "fribidi-char-sets")
add_library(tessera_fribidi STATIC ${fribidi_sources})
target_include_directories(tessera_fribidi SYSTEM PUBLIC ${TESSERA_WEB_SOURCES}/fribidi/lib)
target_compile_definitions(tessera_fribidi PRIVATE FRIBIDI_BUILD HAVE_STDLIB_H=1 HAVE_STRING_H=1 HAVE_STRINGIZE=1
                           FRIBIDI_NO_CHARSETS=1)
target_compile_options(tessera_fribidi PRIVATE -w)
add_library(PkgConfig::FRIBIDI ALIAS tessera_fribidi)

# libthai's word breaker over libdatrie's tries, in C as they are. Its own default place for the
# dictionary is never used in the page: the platform names the one fetched beside the Thai fonts.
file(GLOB datrie_sources ${TESSERA_WEB_SOURCES}/libdatrie/datrie/*.c)
add_library(tessera_datrie STATIC ${datrie_sources})
target_include_directories(tessera_datrie SYSTEM PUBLIC ${TESSERA_WEB_SOURCES}/libdatrie)
target_compile_options(tessera_datrie PRIVATE -w)
file(GLOB thai_sources ${TESSERA_WEB_SOURCES}/libthai/src/*/*.c)
add_library(tessera_libthai STATIC ${thai_sources})
target_include_directories(tessera_libthai SYSTEM PUBLIC ${TESSERA_WEB_SOURCES}/libthai/include)
target_include_directories(tessera_libthai PRIVATE ${TESSERA_WEB_SOURCES}/libthai/src)
target_compile_definitions(tessera_libthai PRIVATE DICT_DIR="/fonts")
target_compile_options(tessera_libthai PRIVATE -w)
target_link_libraries(tessera_libthai PUBLIC tessera_datrie)
add_library(PkgConfig::LIBTHAI ALIAS tessera_libthai)

# The Thai dictionary the page fetches with the Thai fonts: Debian's libthai-data, the one the
# desktop reads.
set(TESSERA_THAI_DICTIONARY /usr/share/libthai/thbrk.tri CACHE FILEPATH "libthai's word dictionary (libthai-data)")
if(NOT EXISTS ${TESSERA_THAI_DICTIONARY})
  message(FATAL_ERROR "${TESSERA_THAI_DICTIONARY} is missing: scripts/setup installs libthai-data")
endif()

set(TESSERA_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${TESSERA_WEB_HEADERS})
foreach(dir nlohmann stb CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup installs nlohmann-json3-dev, libcli11-dev and libstb-dev")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TESSERA_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
# stb's headers are found here, not in Emscripten's sysroot.
set(STB_INCLUDE_DIR ${TESSERA_WEB_HEADERS} CACHE PATH "stb's headers" FORCE)
add_library(tessera_web_headers INTERFACE)
target_include_directories(tessera_web_headers SYSTEM INTERFACE ${TESSERA_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS tessera_web_headers)
add_library(CLI11::CLI11 ALIAS tessera_web_headers)

# One thread in the page: nothing to link for it.
add_library(Threads::Threads INTERFACE IMPORTED)

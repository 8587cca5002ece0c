# The browser build's libraries. Emscripten's sysroot has none of the Debian packages the desktop
# links, so SQLite and pugixml are compiled here from Debian's source packages (unpacked by
# `scripts/setup --web`, SQLite's amalgamation made from its source tree), and the header-only
# libraries (nlohmann/json, stb_truetype) come from Debian's headers through a folder that holds
# only them, never the host's whole /usr/include.
set(TESSERA_WEB_SOURCES "" CACHE PATH "Folder of the unpacked Debian sources (scripts/setup --web)")
if(NOT TESSERA_WEB_SOURCES OR NOT EXISTS "${TESSERA_WEB_SOURCES}/sqlite3/sqlite3.c"
   OR NOT EXISTS "${TESSERA_WEB_SOURCES}/pugixml/src/pugixml.cpp")
  message(FATAL_ERROR "the browser build needs Debian's SQLite and pugixml sources in TESSERA_WEB_SOURCES "
                      "(now '${TESSERA_WEB_SOURCES}'); scripts/build-web fetches and prepares them")
endif()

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

set(TESSERA_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${TESSERA_WEB_HEADERS})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup installs nlohmann-json3-dev and libstb-dev")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TESSERA_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(tessera_web_headers INTERFACE)
target_include_directories(tessera_web_headers SYSTEM INTERFACE ${TESSERA_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS tessera_web_headers)

# One thread in the page: nothing to link for it.
add_library(Threads::Threads INTERFACE IMPORTED)

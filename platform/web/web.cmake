# The game in a browser: engine, game and the web platform compiled to
# WebAssembly by Debian's emscripten, the assets packed beside it. Included
# by the top CMakeLists.txt when the toolchain is emscripten's
# (scripts/web.sh); nothing of the desktop, the tests or the tools is built.

# Header-only libraries from Debian, which the emscripten sysroot does not
# see: only their folders are put on the include path.
set(ZK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${ZK_WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${ZK_WEB_INCLUDE}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${ZK_WEB_INCLUDE}/stb SYMBOLIC)

add_compile_definitions(ZK_DEBUG_TOOLS=0 ZK_PNG_STB=1)
set(ZK_DEBUG_TOOLS OFF)

zk_glob(WEB_GAME_SRC engine state persistence core physics player stage enemies play frontend services)
list(FILTER WEB_GAME_SRC EXCLUDE REGEX "/play/debug/")
# No HTTP client in the browser: the desktop's online board stays the local one.
list(FILTER WEB_GAME_SRC EXCLUDE REGEX "/services/leaderboards/http_transport\\.cpp$")
add_executable(zarkenly-web
  ${WEB_GAME_SRC}
  ${CMAKE_SOURCE_DIR}/platform/platform.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/web_platform.cpp
  ${CMAKE_SOURCE_DIR}/app/web_main.cpp)
target_include_directories(zarkenly-web PRIVATE ${CMAKE_SOURCE_DIR} ${ZK_WEB_INCLUDE} ${ZK_WEB_INCLUDE}/stb)
target_compile_definitions(zarkenly-web PRIVATE ZK_ASSET_DIR="/assets" ZK_INSTALLED_ASSET_DIR="/assets")
set_target_properties(zarkenly-web PROPERTIES OUTPUT_NAME zarkenly SUFFIX ".js")
target_link_options(zarkenly-web PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=268435456"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','FS','IDBFS','addRunDependency','removeRunDependency']"
  "SHELL:-s MODULARIZE=0"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s TOTAL_STACK=1048576"
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")

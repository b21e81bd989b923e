# The compiler cache, shared by the desktop build (CMakeLists.txt) and the browser build
# (web/CMakeLists.txt).
#
# Every compile goes through ccache when it is installed. The cache lives outside the tree
# ($VIALS_CCACHE_DIR, else $XDG_CACHE_HOME/vials-ccache, else ~/.cache/vials-ccache) and paths
# are hashed relative to the tree, so a fresh clone in any folder builds from what an earlier
# clone compiled. -DVIALS_CCACHE=OFF, or CCACHE_DISABLE=1 in the environment, compiles directly.
option(VIALS_CCACHE "Compile through ccache when it is installed" ON)

# ROOT is the top of the source tree: paths below it are what the cache sees as relative.
function(vials_compiler_cache root)
  if(NOT VIALS_CCACHE OR CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  find_program(VIALS_CCACHE_PROGRAM ccache)
  if(NOT VIALS_CCACHE_PROGRAM)
    return()
  endif()
  if(DEFINED ENV{VIALS_CCACHE_DIR})
    set(dir "$ENV{VIALS_CCACHE_DIR}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(dir "$ENV{XDG_CACHE_HOME}/vials-ccache")
  else()
    set(dir "$ENV{HOME}/.cache/vials-ccache")
  endif()
  # A launcher script rather than `cmake -E env`: it starts ten times faster, once per compile.
  # hash_dir off and base_dir at the root keep the clone's folder out of the hash; the object's
  # debug information then names the folder of the clone that first compiled it.
  set(launcher ${CMAKE_BINARY_DIR}/compiler-cache)
  file(WRITE ${launcher}.in "#!/bin/sh
CCACHE_DIR='${dir}' CCACHE_BASEDIR='${root}' CCACHE_NOHASHDIR=1 exec '${VIALS_CCACHE_PROGRAM}' \"$@\"
")
  file(COPY_FILE ${launcher}.in ${launcher} ONLY_IF_DIFFERENT)
  file(CHMOD ${launcher} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  message(STATUS "Compiler cache: ${dir}")
endfunction()


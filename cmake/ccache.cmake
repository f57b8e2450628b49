# Compiles through Debian's ccache when it is installed, with the cache in the
# machine's build cache (scripts/cache.sh prints its folder), shared by every
# checkout on the machine and by the native, sanitizer, fuzz, browser and
# Windows builds: a clean clone of an unchanged tree compiles from the cache.
# Paths under the checkout are hashed relative to it (CCACHE_BASEDIR), and the
# compiling folder is left out of the hash (CCACHE_NOHASHDIR), so that another
# clone's build finds the same entries. POLONGA_CCACHE=OFF compiles directly.
option(POLONGA_CCACHE "Compile through ccache when it is installed" ON)
find_program(CCACHE_PROGRAM ccache)
if(POLONGA_CCACHE AND CCACHE_PROGRAM)
  get_filename_component(_polonga_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
  execute_process(COMMAND ${_polonga_root}/scripts/cache.sh
                  OUTPUT_VARIABLE _polonga_cache OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _polonga_cache_status)
  if(_polonga_cache_status EQUAL 0 AND _polonga_cache)
    set(_launcher env CCACHE_DIR=${_polonga_cache}/ccache CCACHE_BASEDIR=${_polonga_root}
        CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=8G ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  endif()
endif()

# Use ccache when it is installed. The base directory is the source tree, so
# a clone in another folder hits the same cache entries.
find_program(TN_CCACHE ccache)
if(TN_CCACHE)
  # One sanitised build needs about 14 GB of cache; the default 5 GB would
  # evict it while it builds.
  set(_tn_ccache_size CCACHE_MAXSIZE=24G)
  if(DEFINED ENV{CCACHE_MAXSIZE})
    set(_tn_ccache_size CCACHE_MAXSIZE=$ENV{CCACHE_MAXSIZE})
  endif()
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${_tn_ccache_size} ${TN_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

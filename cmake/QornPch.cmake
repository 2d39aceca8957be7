# Precompiled headers of the Windows build. <windows.h>, the class library's headers
# and GoogleTest take most of each object's compile time; each set below is compiled
# once, by a small target of its own, and reused by every object that fits it:
#   qorn_pch_win        the folders' *.win.cpp and the *.win.cpp test tools
#   qorn_pch_wintests   the *.win.cpp test programs
#   qorn_pch_tests      the portable test programs (GoogleTest and the standard library only)
# Portable sources of the folders (FOLDER/*.cpp) take none: no Win32 reaches them, and
# the standard headers alone do not pay. The native build (clang, sanitizers, fuzzing)
# uses none either. A file still includes what it uses: a build with -DQORN_PCH=OFF
# must compile as well.
# The headers are named as the sources name them ("vcl/Win.h", found through the
# source folder). The precompiled headers themselves are compiled in each checkout
# (qorn_pch_target); the objects using one are cached by ccache
# (CCACHE_SLOPPINESS=pch_defines,time_macros, set in CMakeLists.txt).
if(WIN32)
  option(QORN_PCH "Precompiled headers for the Windows build" ON)
else()
  set(QORN_PCH OFF)
endif()

# CMake opens the header with "#pragma GCC system_header", under which GCC treats every
# header it includes as the system's: the warnings in our own headers would vanish.
set(CMAKE_PCH_PROLOGUE "")

# GCC 12 keeps no "#pragma GCC diagnostic" of a header in its precompiled form: the
# warnings the headers turn off come back in every object using it, by the hundred.
# Those objects turn them off on the command line instead: libstdc++'s
# (bits/char_traits.h) and vcl/Classes.h's (-Wmismatched-new-delete, for TObject's
# destroying delete). The portable sources, compiled without, and the native build
# keep the first three.
set(QORN_PCH_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-mismatched-new-delete)

set(QORN_PCH_STD <algorithm> <cstring> <functional> <filesystem> <memory> <string> <vector>)
set(QORN_PCH_WIN [["vcl/Win.h"]] [["vcl/ScopeGuards.h"]] [["vcl/Trace.h"]] [["vcl/System.h"]]
    [["vcl/Forms.h"]])

# A target whose only work is the precompiled header: the reusing targets must be
# compiled with the same flags (GCC otherwise ignores the header with a warning,
# -Winvalid-pch, and compiles the text).
function(qorn_pch_target name)
  set(src ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Generated: the target that compiles the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${src})
  target_compile_options(${name} PRIVATE ${QORN_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE qorn_deps)
  # Never from ccache: a precompiled header records the paths of the headers it read,
  # and one compiled in another checkout (the hash is relative to the source folder)
  # makes every "#pragma once" header of this checkout count as new, so each object
  # using it fails with "multiple definition". Three compiles a checkout.
  set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
endfunction()

function(qorn_make_pch_targets)
  if(NOT QORN_PCH)
    return()
  endif()
  qorn_pch_target(qorn_pch_win)
  target_precompile_headers(qorn_pch_win PRIVATE ${QORN_PCH_WIN} ${QORN_PCH_STD})

  # The test programs' flags: those of qorn_folder_tests.
  foreach(name qorn_pch_wintests qorn_pch_tests)
    qorn_pch_target(${name})
    target_link_libraries(${name} PRIVATE qorn_testing qorn_gtest)
    target_compile_definitions(${name} PRIVATE
      QORN_SOURCE_DIR="${QORN_PATH_PREFIX}${CMAKE_SOURCE_DIR}"
      QORN_BINARY_DIR="${QORN_PATH_PREFIX}${CMAKE_BINARY_DIR}")
  endforeach()
  target_precompile_headers(qorn_pch_wintests PRIVATE ${QORN_PCH_WIN} [["testing/WinTesting.h"]]
    [["testing/PumpApplication.h"]] [["testing/TempDir.h"]] [["vcl/Clock.h"]] <gtest/gtest.h> <chrono> <thread>
    ${QORN_PCH_STD})
  target_precompile_headers(qorn_pch_tests PRIVATE <gtest/gtest.h> <chrono> <sstream> ${QORN_PCH_STD})
endfunction()

# A folder library or a program made of `sources`: its *.win.cpp use the header of
# Win32 `win_kind`, its portable sources `portable_kind`, or none when that is empty.
# A library holds both kinds, a test program one.
function(qorn_use_pch target sources win_kind portable_kind)
  if(NOT QORN_PCH)
    return()
  endif()
  set(win ${sources})
  list(FILTER win INCLUDE REGEX "\\.win\\.cpp$")
  set(portable ${sources})
  list(FILTER portable EXCLUDE REGEX "\\.win\\.cpp$")
  if(win)
    set(kind ${win_kind})
    set(users ${win})
    if(portable)
      set_source_files_properties(${portable} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  elseif(portable_kind)
    set(kind ${portable_kind})
    set(users ${portable})
  else()
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM qorn_pch_${kind})
  set_property(SOURCE ${users} APPEND PROPERTY COMPILE_OPTIONS ${QORN_PCH_WARNINGS})
endfunction()

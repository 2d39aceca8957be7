# The outside libraries as two interface targets: qorn_deps (zlib, libpng,
# libjpeg, giflib, libcrypto, TagLib) and qorn_gtest (GoogleTest; with its main
# natively, while Windows test programs start in testing/TestMain.win.cpp).
add_library(qorn_deps INTERFACE)
add_library(qorn_gtest INTERFACE)

if(WIN32)
  # The prefix of the Windows libraries (include/ and lib/): -DQORN_DEPS=<prefix>, else
  # the environment's QORN_DEPS, else the libraries scripts/setup.sh cross-builds into
  # its cache, which it marks .complete once every one is there.
  set(QORN_DEPS "$ENV{QORN_DEPS}" CACHE PATH "Prefix holding include/ and lib/ of the Windows libraries")
  set(deps "${QORN_DEPS}")
  if(deps STREQUAL "")
    if(DEFINED ENV{QORN_CACHE})
      set(cache_deps $ENV{QORN_CACHE}/deps-current)
    else()
      set(cache_deps $ENV{HOME}/.cache/qorn/deps-current)
    endif()
    if(NOT EXISTS ${cache_deps}/.complete)
      message(FATAL_ERROR "The cross-built libraries are missing in ${cache_deps}: run scripts/setup.sh, "
                          "or name a prefix of your own with -DQORN_DEPS=<prefix>")
    endif()
    set(deps ${cache_deps})
  endif()
  # Each library as a static archive of the prefix; zlib may also come with the
  # compiler (Debian's mingw-w64 and MSYS2 ship one), so it is looked for there too.
  set(missing "")
  foreach(lib IN ITEMS tag png16 jpeg gif crypto gmock gtest z)
    set(var QORN_LIB_${lib})
    unset(${var} CACHE)  # looked for again at each configure: the prefix may have changed
    find_library(${var} NAMES lib${lib}.a PATHS ${deps}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${var} AND lib STREQUAL "z")
      find_library(${var} NAMES libz.a)
    endif()
    if(NOT ${var})
      list(APPEND missing lib${lib}.a)
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "Not found in ${deps}/lib: ${missing}")
  endif()
  target_include_directories(qorn_deps SYSTEM INTERFACE ${deps}/include)
  target_compile_definitions(qorn_deps INTERFACE TAGLIB_STATIC UNICODE _UNICODE)
  target_link_libraries(qorn_deps INTERFACE
    ${QORN_LIB_tag} ${QORN_LIB_png16} ${QORN_LIB_jpeg} ${QORN_LIB_gif} ${QORN_LIB_crypto} ${QORN_LIB_z})
  target_link_libraries(qorn_gtest INTERFACE ${QORN_LIB_gmock} ${QORN_LIB_gtest})

  # The Win32 libraries any folder may call.
  add_library(qorn_win32_libs INTERFACE)
  target_link_libraries(qorn_win32_libs INTERFACE
    comctl32 comdlg32 uxtheme shell32 shlwapi ole32 oleaut32 uuid winmm ws2_32 wininet version
    msimg32 wtsapi32 psapi dwmapi crypt32 bcrypt gdi32 user32 advapi32 kernel32)
  target_link_libraries(qorn_deps INTERFACE qorn_win32_libs)
  # Windows paths for tests: wine maps the Unix root to Z:.
  set(QORN_PATH_PREFIX "Z:")
else()
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(GIF REQUIRED)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  find_package(ZLIB REQUIRED)
  find_package(GTest REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
  # The picture libraries: the system's, except in the fuzz targets (cmake/QornFuzz.cmake
  # sets QORN_FUZZ_TARGET on them), which link the same releases built with fuzzer
  # instrumentation by scripts/build-fuzz-deps.sh, so that a fuzz run is steered by the
  # coverage inside the decoders. Both builds compile against the system's headers.
  # They come first in the link: TagLib names the system's zlib too.
  target_include_directories(qorn_deps SYSTEM INTERFACE
    ${PNG_INCLUDE_DIRS} ${JPEG_INCLUDE_DIRS} ${GIF_INCLUDE_DIRS} ${ZLIB_INCLUDE_DIRS})
  set(system_picture_libs PNG::PNG JPEG::JPEG GIF::GIF ZLIB::ZLIB)
  set(fuzz_target "$<BOOL:$<TARGET_PROPERTY:QORN_FUZZ_TARGET>>")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    if(DEFINED ENV{QORN_FUZZ_DEPS})
      set(QORN_FUZZ_DEPS $ENV{QORN_FUZZ_DEPS})
    elseif(DEFINED ENV{QORN_CACHE})
      set(QORN_FUZZ_DEPS $ENV{QORN_CACHE}/fuzzdeps-current)
    else()
      set(QORN_FUZZ_DEPS $ENV{HOME}/.cache/qorn/fuzzdeps-current)
    endif()
    if(NOT EXISTS ${QORN_FUZZ_DEPS}/.complete)
      message(FATAL_ERROR "The instrumented picture libraries are missing in ${QORN_FUZZ_DEPS}: run scripts/setup.sh")
    endif()
    set(f ${QORN_FUZZ_DEPS}/lib)
    # libpng calls zlib: zlib last.
    set(fuzz_picture_libs ${f}/libpng16.a ${f}/libjpeg.a ${f}/libgif.a ${f}/libz.a)
    target_link_libraries(qorn_deps INTERFACE
      "$<${fuzz_target}:${fuzz_picture_libs}>" "$<$<NOT:${fuzz_target}>:${system_picture_libs}>")
  else()
    target_link_libraries(qorn_deps INTERFACE ${system_picture_libs})
  endif()
  target_link_libraries(qorn_deps INTERFACE OpenSSL::Crypto PkgConfig::TAGLIB)
  target_link_libraries(qorn_gtest INTERFACE GTest::gmock GTest::gtest_main GTest::gtest)
  set(QORN_PATH_PREFIX "")

  option(QORN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(QORN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Coverage for libFuzzer in every library, so the fuzz targets are steered by
    # what they reach inside our parsers and decoders, not by their own few lines.
    # Programs without libFuzzer get the sanitizer runtime's empty hooks.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
  endif()
endif()

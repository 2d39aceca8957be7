# Conventions for the subsystem folders:
#   FOLDER/*.cpp           built everywhere (no <windows.h>; native tests and fuzzing use them)
#   FOLDER/*.win.cpp       built for Windows only
#   FOLDER/*.form          form resources, compiled into every Windows program as RCDATA
#                          named after the file (MainForm.form -> resource "MAINFORM")
#   FOLDER/tests/*.cpp     one GoogleTest program each; *.win.cpp ones run under wine only
#   FOLDER/tests/*.form    the tests' form resources, in the test programs only
#   FOLDER/tests/*.win.sh  a test driven from the Linux side (Windows build)
#   FOLDER/tests/tools/*.cpp  helper programs of tests
#   FOLDER/tests/dlls/*.cpp   libraries tests load, in bin/testdlls
#   FOLDER/fuzz/*.cpp      one libFuzzer target each (native build only)
# A test file may name locks it must hold alone ("// ctest-lock: main-window", "// ctest-serial").
# Each folder becomes the static library qorn_<folder>, e.g. qorn_controls_visual.

set(QORN_WARNINGS -Wall -Wextra)
set(QORN_ALL_LIBS "")
set(QORN_FORM_FILES "")
set(QORN_TEST_FORM_FILES "")

function(qorn_lib_name folder out)
  string(REGEX REPLACE "[/-]" "_" n "${folder}")
  set(${out} qorn_${n} PARENT_SCOPE)
endfunction()

function(qorn_folder folder)
  qorn_lib_name(${folder} lib)
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  # A program's entry point (wWinMain) is its executable's own, never in the library.
  list(FILTER all EXCLUDE REGEX "/core/program/Qorn\\.win\\.cpp$")
  set(sources "")
  foreach(f IN LISTS all)
    if(f MATCHES "\\.win\\.cpp$")
      if(WIN32)
        list(APPEND sources ${f})
      endif()
    else()
      list(APPEND sources ${f})
    endif()
  endforeach()
  if(WIN32)
    file(GLOB forms CONFIGURE_DEPENDS ${dir}/*.form)
    set(QORN_FORM_FILES ${QORN_FORM_FILES} ${forms} PARENT_SCOPE)
    # The forms of the tests live with them and go into the test programs only.
    file(GLOB test_forms CONFIGURE_DEPENDS ${dir}/tests/*.form)
    set(QORN_TEST_FORM_FILES ${QORN_TEST_FORM_FILES} ${test_forms} PARENT_SCOPE)
  endif()
  if(sources)
    add_library(${lib} STATIC ${sources})
  else()
    add_library(${lib} INTERFACE)
  endif()
  set(scope PUBLIC)
  if(NOT sources)
    set(scope INTERFACE)
  endif()
  target_include_directories(${lib} ${scope} ${CMAKE_SOURCE_DIR})
  if(sources)
    target_compile_options(${lib} PRIVATE ${QORN_WARNINGS})
    qorn_use_pch(${lib} "${sources}" win "")
  endif()
  # Every folder may use every library; the final link resolves what is used.
  target_link_libraries(${lib} ${scope} qorn_deps)
  set(QORN_ALL_LIBS ${QORN_ALL_LIBS} ${lib} PARENT_SCOPE)
  # A folder's class registration (vcl/ClassRegistry.h): called by the generated
  # RegisterAllClasses() of every program.
  set(registration ${dir}/Registration.cpp)
  if(WIN32 AND EXISTS ${dir}/Registration.win.cpp)
    set(registration ${dir}/Registration.win.cpp)
  endif()
  if(EXISTS ${registration})
    string(REGEX REPLACE "[/-]" "_" id "${folder}")
    set(QORN_REGISTRATIONS ${QORN_REGISTRATIONS} ${id} PARENT_SCOPE)
  endif()
endfunction()

# RegisterAllClasses(): one call of each folder's registration function, compiled into
# every program, so a class a form names only in its text is always found.
function(qorn_make_class_registry)
  set(src ${CMAKE_BINARY_DIR}/generated/ClassRegistry.cpp)
  set(text "// Generated: every folder's class registration (vcl/ClassRegistry.h).\n")
  string(APPEND text "#include \"vcl/ClassRegistry.h\"\n\n")
  foreach(id IN LISTS QORN_REGISTRATIONS)
    string(APPEND text "void RegisterClassesOf_${id}();\n")
  endforeach()
  string(APPEND text "\nvoid RegisterAllClasses() {\n  static bool done = false;\n  if (done) return;\n  done = true;\n")
  foreach(id IN LISTS QORN_REGISTRATIONS)
    string(APPEND text "  RegisterClassesOf_${id}();\n")
  endforeach()
  string(APPEND text "}\n\n// Before main: test programs and tools get every class without a call of their own.\n")
  string(APPEND text "[[maybe_unused]] static const bool qornAllClassesRegistered = (RegisterAllClasses(), true);\n")
  file(CONFIGURE OUTPUT ${src} CONTENT "${text}")
  # Compiled in every program, which may use a precompiled header it does not need.
  set_source_files_properties(${src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set(QORN_CLASS_REGISTRY ${src} PARENT_SCOPE)
endfunction()

# All subsystem libraries in one link group, so their mutual references resolve.
function(qorn_link_all target)
  set(group "")
  foreach(l IN LISTS QORN_ALL_LIBS)
    get_target_property(type ${l} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND group ${l})
    endif()
  endforeach()
  string(REPLACE ";" "," joined "${group}")
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>" qorn_deps)
  if(QORN_CLASS_REGISTRY)
    target_sources(${target} PRIVATE ${QORN_CLASS_REGISTRY})
  endif()
  if(WIN32)
    if(QORN_FORMS_RC)
      target_sources(${target} PRIVATE ${QORN_FORMS_RC})
      # Source properties belong to a directory: a program made in another folder
      # (Qorn.exe) must hear of changed forms too, or it keeps the old resources.
      set_source_files_properties(${QORN_FORMS_RC} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
                                  "${QORN_FORM_FILES}")
    endif()
    if(QORN_PICTURES_RC)
      target_sources(${target} PRIVATE ${QORN_PICTURES_RC})
    endif()
    if(QORN_ICON_RC)
      target_sources(${target} PRIVATE ${QORN_ICON_RC})
      set_source_files_properties(${QORN_ICON_RC} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
                                  ${CMAKE_BINARY_DIR}/generated/icon/Qorn.ico)
    endif()
    target_link_libraries(${target} PRIVATE qorn_win32_libs)
  endif()
endfunction()

# Windows forms resources: one RCDATA per .form file, built once and linked into
# the programs (resources in a static library would be dropped): the folders' forms
# into every program, the tests' forms (FOLDER/tests/*.form) into the test programs.
function(qorn_forms_rc files name out)
  set(rc ${CMAKE_BINARY_DIR}/generated/${name}.rc)
  set(text "// Generated: form resources (${name}).\n")
  foreach(f IN LISTS files)
    get_filename_component(base ${f} NAME_WE)
    string(TOUPPER ${base} id)
    string(APPEND text "${id} RCDATA \"${f}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${rc} CONTENT "${text}")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${files}")
  set(${out} ${rc} PARENT_SCOPE)
endfunction()

function(qorn_make_forms_rc)
  if(QORN_FORM_FILES)
    qorn_forms_rc("${QORN_FORM_FILES}" forms rc)
    set(QORN_FORMS_RC ${rc} PARENT_SCOPE)
  endif()
  if(QORN_TEST_FORM_FILES)
    qorn_forms_rc("${QORN_TEST_FORM_FILES}" test-forms rc)
    set(QORN_TEST_FORMS_RC ${rc} PARENT_SCOPE)
  endif()
endfunction()

# The controls' stock bitmaps and cursors, drawn by our own script into the build
# folder and linked into every program like the forms.
function(qorn_make_pictures_rc)
  set(script ${CMAKE_SOURCE_DIR}/vcl/pictures/draw_pictures.py)
  set(out ${CMAKE_BINARY_DIR}/generated/pictures)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${out} RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "Drawing the stock pictures failed (${script})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  set(QORN_PICTURES_RC ${out}/pictures.rc PARENT_SCOPE)
endfunction()

# The program's icon (MAINICON, the tray's "on" key at the system's icon sizes), drawn by
# our own script and linked into every program like the forms: every form's window class
# takes it, in Qorn.exe and in the tests that show its windows alike.
function(qorn_make_program_icon_rc)
  set(script ${CMAKE_SOURCE_DIR}/core/mainwindow/pictures/draw_program_icon.py)
  set(out ${CMAKE_BINARY_DIR}/generated/icon)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${out} RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "Drawing the program's icon failed (${script})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script}
               ${CMAKE_SOURCE_DIR}/core/mainwindow/pictures/draw_tray_pictures.py)
  set(QORN_ICON_RC ${out}/icon.rc PARENT_SCOPE)
endfunction()

# The popup skins the program ships: pictures drawn by our own script beside their
# descriptions, in build/<preset>/generated/skins/Popup/NAME/, laid into the program
# folder's "skins" by the dist target; tests read them there.
function(qorn_make_popup_skins)
  set(script ${CMAKE_SOURCE_DIR}/displays/skins/draw_skins.py)
  set(out ${CMAKE_BINARY_DIR}/generated/skins)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${out} RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "Drawing the popup skins failed (${script})")
  endif()
  file(GLOB descriptions ${CMAKE_SOURCE_DIR}/displays/skins/*/config.skin)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${descriptions})
endfunction()

# The flags of the shipped languages (the first run's chooser shows them), drawn by
# our own script into build/<preset>/generated/lang and laid into the program
# folder's "lang" by the dist target.
function(qorn_make_language_flags)
  set(script ${CMAKE_SOURCE_DIR}/core/language/pictures/draw_flags.py)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${CMAKE_BINARY_DIR}/generated/lang RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "Drawing the language flags failed (${script})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
endfunction()

# The picture the plug-in chooser shows for a plug-in without its own, drawn by our
# own script into build/<preset>/generated/plugins and laid into the program
# folder's "plugins" by the dist target.
function(qorn_make_plugin_pictures)
  set(script ${CMAKE_SOURCE_DIR}/core/plugins/pictures/draw_plugin_pictures.py)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${CMAKE_BINARY_DIR}/generated/plugins RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "Drawing the plug-in pictures failed (${script})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
endfunction()

# The program's help, "Help_ru.chm", compiled by chmcmd from the pages in
# core/mainwindow/help into build/<preset>/generated/help and laid beside Qorn.exe
# by the dist target. The compiler stamps the time into the file, so it runs only
# when the pages changed (a stamp of their digest), and a warm run rebuilds nothing.
function(qorn_make_help)
  set(src ${CMAKE_SOURCE_DIR}/core/mainwindow/help)
  set(out ${CMAKE_BINARY_DIR}/generated/help)
  file(GLOB pages ${src}/*)
  list(SORT pages)
  set(digest "")
  foreach(page IN LISTS pages)
    file(SHA256 ${page} one)
    get_filename_component(name ${page} NAME)
    string(APPEND digest "${name}:${one};")
  endforeach()
  set(stamp ${out}/pages.sha256)
  set(before "")
  if(EXISTS ${stamp} AND EXISTS ${out}/Help_ru.chm)
    file(READ ${stamp} before)
  endif()
  if(NOT before STREQUAL digest)
    find_program(CHMCMD chmcmd REQUIRED)
    set(work ${CMAKE_BINARY_DIR}/help-work)
    file(REMOVE_RECURSE ${work})
    file(COPY ${pages} DESTINATION ${work})
    execute_process(COMMAND ${CHMCMD} --verbosity 0 Help_ru.hhp WORKING_DIRECTORY ${work}
                    RESULT_VARIABLE compiled OUTPUT_QUIET)
    if(NOT compiled EQUAL 0 OR NOT EXISTS ${work}/Help_ru.chm)
      message(FATAL_ERROR "Compiling the help failed (${src})")
    endif()
    file(MAKE_DIRECTORY ${out})
    file(COPY ${work}/Help_ru.chm DESTINATION ${out})
    file(WRITE ${stamp} "${digest}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pages})
endfunction()

# Helper programs of tests (a key injector, a fake server...): FOLDER/tests/tools/*.cpp,
# one program each, named after its file, in the bin folder beside the tests.
function(qorn_test_tools folder)
  file(GLOB tools CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/tools/*.cpp)
  foreach(t IN LISTS tools)
    if(t MATCHES "\\.win\\.cpp$" AND NOT WIN32)
      continue()
    endif()
    get_filename_component(name ${t} NAME)
    string(REGEX REPLACE "(\\.win)?\\.cpp$" "" name "${name}")
    add_executable(${name} ${t})
    # A tool that says "test-tool: no-console" is a windows program: started from
    # Qorn it opens no console window, which would take the activation from the
    # window a test types into.
    file(STRINGS ${t} no_console REGEX "test-tool: no-console" LIMIT_COUNT 1)
    if(no_console AND WIN32)
      set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE TRUE)
    endif()
    target_compile_options(${name} PRIVATE ${QORN_WARNINGS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    # A tool that says "test-tool: testing helpers" uses the tests' helpers
    # (testing/: a typing program, keys typed through X, temporary folders).
    file(STRINGS ${t} uses_testing REGEX "test-tool: testing helpers" LIMIT_COUNT 1)
    if(uses_testing)
      target_link_libraries(${name} PRIVATE qorn_testing qorn_gtest)
    endif()
    set_property(GLOBAL APPEND PROPERTY QORN_TEST_TOOLS ${name})
    qorn_use_pch(${name} "${t}" win "")
    qorn_link_all(${name})
    if(WIN32)
      # Every program holds every class (vcl/ClassRegistry.h), the main window's too,
      # which calls the hook library directly.
      target_link_libraries(${name} PRIVATE Tenvora)
    endif()
  endforeach()
endfunction()

# A test file names what it must hold alone in comments: "ctest-lock: NAME" for a
# resource (the one TMainForm window, the fixed server port), "ctest-serial" when
# it needs the whole session (it sends real input, or needs the foreground window,
# which any other test showing a window could take).
function(qorn_test_locks file test)
  file(STRINGS ${file} lock_lines REGEX "ctest-lock: ")
  foreach(line IN LISTS lock_lines)
    # The lock is the word after the colon; a comment may go on after it.
    string(REGEX REPLACE ".*ctest-lock: *([^ )]+).*" "\\1" lock "${line}")
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${lock})
  endforeach()
  # Keyboard and focus tests need the foreground window, which any other test that
  # shows a window could take: they run alone. So do the tests that type through the
  # X server: their keys go to the X keyboard focus, wherever another test put it, and
  # the tests that put the real cursor somewhere or ask which window is at a point
  # (a hover, a drop, a click by the cursor): any other test's window shown there
  # meanwhile takes the cursor or answers instead of theirs.
  file(STRINGS ${file} serial_lines REGEX "ctest-serial|ctest-lock: keyboard|testing/XKeys.h|SetCursorPos|WindowFromPoint")
  if(serial_lines)
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
  endif()
  # A test of the share that never answers (it includes actions/tests/UnansweringShare.h
  # or starts its helper unanswering_share.py) runs alone too: its mount lives in the
  # mount namespace of its shard's own (scripts/wine-test.sh), where every program start
  # and open of a volume waits on it. The label lists them: ctest -N -L unanswering-share.
  file(STRINGS ${file} share_lines REGEX "UnansweringShare\\.h|unanswering_share\\.py" LIMIT_COUNT 1)
  if(share_lines)
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE LABELS unanswering-share)
  endif()
endfunction()

# Tests driven from the Linux side (a real server started beside a program under
# wine): FOLDER/tests/NAME.win.sh, run by bash in the Windows build with
# QORN_BIN (the bin folder), QORN_WINE_RUN (the wine runner) and QORN_CONFIG (the
# build type) set.
function(qorn_script_tests folder)
  if(NOT WIN32)
    return()
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.win.sh)
  string(REPLACE "/" "_" prefix "${folder}")
  foreach(t IN LISTS scripts)
    get_filename_component(name ${t} NAME)
    string(REGEX REPLACE "\\.win\\.sh$" "" name "${name}")
    add_test(NAME ${prefix}/${name} COMMAND bash ${t} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${prefix}/${name} PROPERTIES TIMEOUT 300
      ENVIRONMENT "QORN_BIN=${CMAKE_BINARY_DIR}/bin;QORN_WINE_RUN=${CMAKE_SOURCE_DIR}/scripts/wine-run.sh;QORN_CONFIG=$<CONFIG>")
    qorn_test_locks(${t} ${prefix}/${name})
  endforeach()
endfunction()

# Libraries tests load (fake plug-ins...): FOLDER/tests/dlls/NAME.cpp -> bin/testdlls/NAME.dll.
function(qorn_test_dlls folder)
  if(NOT WIN32)
    return()
  endif()
  file(GLOB dlls CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/dlls/*.cpp)
  foreach(d IN LISTS dlls)
    get_filename_component(name ${d} NAME_WE)
    add_library(${name} SHARED ${d})
    set_target_properties(${name} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/testdlls)
    target_compile_options(${name} PRIVATE ${QORN_WARNINGS})
    set_property(GLOBAL APPEND PROPERTY QORN_TEST_DLLS ${name})
  endforeach()
endfunction()

# Tests: one program per file. Windows ones run under wine through the emulator.
function(qorn_folder_tests folder)
  qorn_test_dlls(${folder})
  qorn_test_tools(${folder})
  qorn_script_tests(${folder})
  set(dir ${CMAKE_SOURCE_DIR}/${folder}/tests)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*.cpp)
  string(REPLACE "/" "_" prefix "${folder}")
  foreach(t IN LISTS tests)
    if(t MATCHES "\\.win\\.cpp$" AND NOT WIN32)
      continue()
    endif()
    get_filename_component(name ${t} NAME)
    string(REGEX REPLACE "(\\.win)?\\.cpp$" "" name "${name}")
    set(exe test_${prefix}_${name})
    add_executable(${exe} ${t})
    target_compile_options(${exe} PRIVATE ${QORN_WARNINGS})
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR})
    qorn_link_all(${exe})
    target_link_libraries(${exe} PRIVATE qorn_testing qorn_gtest)
    # A Windows test whose own stand-ins bear names of the class library ("// pch: portable")
    # takes the precompiled header free of it.
    file(STRINGS ${t} portable_pch REGEX "// pch: portable" LIMIT_COUNT 1)
    if(portable_pch)
      qorn_use_pch(${exe} "${t}" tests tests)
    else()
      qorn_use_pch(${exe} "${t}" wintests tests)
    endif()
    if(QORN_TEST_FORMS_RC)
      target_sources(${exe} PRIVATE ${QORN_TEST_FORMS_RC})
      set_source_files_properties(${QORN_TEST_FORMS_RC} TARGET_DIRECTORY ${exe} PROPERTIES OBJECT_DEPENDS
                                  "${QORN_TEST_FORM_FILES}")
    endif()
    target_compile_definitions(${exe} PRIVATE
      QORN_SOURCE_DIR="${QORN_PATH_PREFIX}${CMAKE_SOURCE_DIR}"
      QORN_BINARY_DIR="${QORN_PATH_PREFIX}${CMAKE_BINARY_DIR}")
    if(WIN32)
      # Tests may load the hook library, the plug-in or start the real program.
      add_dependencies(${exe} Tenvora Ranlowe Qorn)
      # The main window calls the hook library directly; a test that makes one links it as the program does.
      target_link_libraries(${exe} PRIVATE Tenvora)
      # The test tools and libraries of every folder come with it (qorn_test_helpers_first).
      set_property(GLOBAL APPEND PROPERTY QORN_TEST_PROGRAMS ${exe})
    endif()
    add_test(NAME ${prefix}/${name} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    # GoogleTest counts a skip as a pass and a program with no test in it as green:
    # both fail here, so a test that cannot check what it names is seen.
    set_tests_properties(${prefix}/${name} PROPERTIES TIMEOUT 300
      FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\];\\[==========\\] 0 tests from")
    # Tests that move the one mouse cursor of the display, inject input, say they
    # move the activation around ("desktop-input" in a comment), or read the screen
    # (a screenshot lifts its window above the others for a moment) take turns.
    file(STRINGS ${t} moves_input REGEX "SetCursorPos|SendInput|mouse_event|keybd_event|desktop-input|SaveWindowShot|SaveScreenshot|ClientAreaPixels" LIMIT_COUNT 1)
    if(moves_input)
      set_tests_properties(${prefix}/${name} PROPERTIES RESOURCE_LOCK desktop_input)
    endif()
    qorn_test_locks(${t} ${prefix}/${name})
  endforeach()
endfunction()

# Every Windows test program depends on every folder's test tools and test libraries,
# which a test may start or load from the bin folder (a folder's tests use those of
# others: the typing window of displays/tests/tools, the plug-ins of
# core/plugins/tests/dlls): building one test builds what it may need. Called once
# every folder's tests are made.
function(qorn_test_helpers_first)
  get_property(programs GLOBAL PROPERTY QORN_TEST_PROGRAMS)
  get_property(tools GLOBAL PROPERTY QORN_TEST_TOOLS)
  get_property(dlls GLOBAL PROPERTY QORN_TEST_DLLS)
  if(NOT programs OR NOT (tools OR dlls))
    return()
  endif()
  foreach(exe IN LISTS programs)
    add_dependencies(${exe} ${tools} ${dlls})
  endforeach()
endfunction()

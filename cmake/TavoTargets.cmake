# Every target of ours is made through tavo_library or tavo_executable, so
# warnings, the include folder and the sanitizers are set on each target, not
# globally: a target of someone else's (Qt's generated ones) is left alone.

option(TAVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report" OFF)

# Recovering after a report would let one fault hide behind the next; the
# frame pointers keep the reports' stacks whole at any optimisation.
set(TAVO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The sanitizer runtimes' options, for whatever runs a sanitized binary (the
# tests' environment): stop at the first report, leaks included.
set(TAVO_SANITIZE_ENVIRONMENT
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")

# gold links a test program in a quarter of the time the default linker
# takes; where it is missing the default serves.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold TAVO_HAVE_GOLD)

function(tavo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TAVO_HAVE_GOLD)
    target_link_options(${target} PRIVATE -fuse-ld=gold)
  endif()
  if(TAVO_SANITIZE)
    target_compile_options(${target} PRIVATE ${TAVO_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${TAVO_SANITIZE_FLAGS})
  endif()
  set_property(TARGET ${target} PROPERTY TAVO_DEFAULTS ON)
endfunction()

# add_library with our defaults. The src folder is public: whoever links a
# library includes its headers as "folder/file.h".
function(tavo_library name)
  add_library(${name} ${ARGN})
  tavo_target_defaults(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# add_executable with our defaults; headers come through the libraries it links.
function(tavo_executable name)
  add_executable(${name} ${ARGN})
  tavo_target_defaults(${name})
endfunction()

# Stops the configure when a target under dir was made without the defaults,
# so a new folder cannot quietly build without warnings or sanitizers.
function(tavo_check_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(done ${target} TAVO_DEFAULTS)
    if(NOT type MATCHES "^(UTILITY|INTERFACE_LIBRARY)$" AND NOT done)
      message(FATAL_ERROR "${target} in ${dir} is made without tavo_library or tavo_executable")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tavo_check_targets(${subdir})
  endforeach()
endfunction()

# Build speed. The test programs' own code is compiled without optimisation:
# they spend their time in the program's libraries, which keep the build
# type's flags, and optimising their long test functions doubled the build.
set(TAVO_TEST_COMPILE_OPTIONS -O0 CACHE STRING "Compile options of the test programs' own code, after the build type's")

# A library's sources are compiled a few at a time as one unit: each unit
# pays once for the headers and for the inline code they instantiate, which
# halved the libraries' compile. So the names a source keeps to itself (its
# anonymous namespace) must differ from those of the other sources of its
# library.
option(TAVO_UNITY "Compile each library's sources in batches" ON)
set(TAVO_UNITY_BATCH 8 CACHE STRING "Sources per batch of a library")

# Precompiled headers: the Qt and standard headers nearly every source
# includes are parsed once per kind of target and reused by every target of
# that kind. A precompiled header is valid only for the same flags, so each
# kind has its own host target built with its consumers' flags.
option(TAVO_PCH "Precompile the common Qt and standard headers" ON)
set(TAVO_PCH_STD <algorithm> <functional> <map> <memory> <optional> <stdexcept> <vector>)
set(TAVO_PCH_CORE ${TAVO_PCH_STD} <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QLocale> <QObject> <QRegularExpression> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString>
  <QStringList> <QTemporaryDir> <QVariant>)
set(TAVO_PCH_GUI ${TAVO_PCH_CORE} <QAbstractItemView> <QApplication> <QCheckBox> <QComboBox> <QDialog>
  <QFont> <QFrame> <QGridLayout> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea>
  <QMdiSubWindow> <QMessageBox> <QPainter> <QPixmap> <QPointer> <QPushButton> <QTableWidget> <QTextEdit>
  <QTimer> <QTreeWidget> <QVBoxLayout> <QWidget>)

# The Qt modules a target reaches through its links, ours followed.
function(tavo_qt_modules target out)
  set(seen "")
  set(pending ${target})
  set(modules "")
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST seen OR t MATCHES "^\\$<")
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6::(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    elseif(TARGET ${t})
      get_target_property(imported ${t} IMPORTED)
      if(NOT imported)
        get_target_property(direct ${t} LINK_LIBRARIES)
        get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
        foreach(l IN LISTS direct interface)
          if(l AND NOT l MATCHES "NOTFOUND$")
            list(APPEND pending ${l})
          endif()
        endforeach()
      endif()
    endif()
  endwhile()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

function(tavo_pch_host name modules headers)
  list(TRANSFORM modules PREPEND Qt6:: OUTPUT_VARIABLE libs)
  # Written only when it differs, so a configure with nothing changed leaves
  # the build as it was.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "// holds the precompiled header of its kind\n")
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}.cpp)
  tavo_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${libs})
  target_precompile_headers(${name} PRIVATE ${headers})
  if(ARGN)
    target_compile_options(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# Gives every target under dir its test flags and its kind's precompiled
# header. Called once, after every target is made.
function(tavo_apply_build_speed dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(UTILITY|INTERFACE_LIBRARY)$" OR target MATCHES "^tavo_pch_")
      continue()
    endif()
    set(test_code OFF)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/tests/" at)
    if(at EQUAL 0)
      set(test_code ON)
      target_compile_options(${target} PRIVATE ${TAVO_TEST_COMPILE_OPTIONS})
    endif()
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/src/" at)
    if(TAVO_UNITY AND at EQUAL 0)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVO_UNITY_BATCH})
    endif()
    if(TAVO_PCH)
      tavo_qt_modules(${target} modules)
      set(host "")
      if(test_code)
        if("Widgets" IN_LIST modules AND "Sql" IN_LIST modules)
          set(host tavo_pch_test)
        endif()
      elseif("Widgets" IN_LIST modules AND "Sql" IN_LIST modules)
        set(host tavo_pch_gui)
      elseif("Sql" IN_LIST modules)
        set(host tavo_pch_core)
      endif()
      if(host)
        target_precompile_headers(${target} REUSE_FROM ${host})
        # A test or benchmark includes its own moc output, so the moc
        # compilation of its target holds nothing: loading the precompiled
        # header for it would cost more than the file.
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc AND (test_code OR target MATCHES "^bench_"))
          get_target_property(bin ${target} BINARY_DIR)
          set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tavo_apply_build_speed(${subdir})
  endforeach()
endfunction()

function(tavo_build_speed)
  if(TAVO_PCH)
    tavo_pch_host(tavo_pch_core "Core;Sql" "${TAVO_PCH_CORE}")
    tavo_pch_host(tavo_pch_gui "Core;Sql;Gui;Widgets" "${TAVO_PCH_GUI}")
    # The test programs' own: the same headers under the test flags. Without
    # QTest, whose macros read QT_TESTCASE_BUILDDIR: it differs per test
    # program, and a header compiled under another value of it is refused.
    tavo_pch_host(tavo_pch_test "Core;Sql;Gui;Widgets" "${TAVO_PCH_GUI}" ${TAVO_TEST_COMPILE_OPTIONS})
  endif()
  tavo_apply_build_speed(${PROJECT_SOURCE_DIR})
endfunction()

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

function(tavo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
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

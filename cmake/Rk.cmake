# Shared build rules. Each library folder calls rk_library() once and, when it has tests,
# rk_tests() once; sources are the folder's own .cpp files (tests live in <folder>/tests/).

set(RK_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(RK_WERROR)
  list(APPEND RK_WARNINGS -Werror)
endif()

# Linking: lld where it is installed. The test executables each hold most of the client, and
# lld links them about three times faster than the default linker; executables are linked
# without position independence and with compressed debug sections, which takes about a third
# off each one's size on disk.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" RK_HAVE_LLD)
if(RK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie -Wl,--compress-debug-sections=zlib")
endif()

# The libraries' kind (RK_LIBRARY_KIND, for every add_library of the tree): static, or shared
# with RK_SHARED_LIBS (off in every preset). Shared, the sanitizer build's folder holds 7.7 GB
# instead of about 32 GB and its test links are a third as long, but each test process then binds
# the symbols of some fifty instrumented libraries as it starts (about a second under load where a
# static one takes 0.13 s), and the sanitizer tests run one process a test: the whole CI run was
# slower (docs/layout.md, "Cold run, ninth round"). It stays for a developer short of disk. The
# shared libraries are compiled position-independent (CMake does so for every SHARED library) and
# found from the build folder through the executables' run path.
option(RK_SHARED_LIBS "Build the libraries as shared libraries" OFF)
if(RK_SHARED_LIBS)
  set(RK_LIBRARY_KIND SHARED)
  if(RK_HAVE_LLD)
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--compress-debug-sections=zlib")
  endif()
else()
  set(RK_LIBRARY_KIND STATIC)
endif()

set(RK_SANITIZER_FLAGS)
if(RK_SANITIZE)
  set(RK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14's function-type check cannot be emitted for coroutine bodies ("Cannot represent a
    # difference across sections"); it only guards calls through mistyped function pointers.
    list(APPEND RK_SANITIZER_FLAGS -fno-sanitize=function)
  endif()
  add_compile_options(${RK_SANITIZER_FLAGS})
  add_link_options(${RK_SANITIZER_FLAGS})
  # Unoptimised under the sanitizers, each test executable that links most of the client was up
  # to 390 MB, and the build about 41 GB. Each function and object in a section of its own, and
  # the sections no code reaches dropped at the link, keep only what a test calls.
  if(RK_HAVE_LLD)
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections)
  endif()
endif()
# ThreadSanitizer (the tsan preset) cannot be combined with AddressSanitizer.
# It instruments the threaded code only: the platform layers (the HTTP workers, the content
# store's HTTP rows, the task scheduler, the room relay and clients, the room transport), the
# message catalogue they carry, the test support (the fake servers) and the game-server
# connection (RK_TSAN_CLIENT_FOLDERS), and every test executable; those compile at -O1 with
# assertions on. The single-threaded rest (the tables, the simulation, the other client
# libraries) compiles with exactly the optimised build's command (the preset's flags are that
# build's), so the compiler cache gives their objects from the optimised build of the same run
# instead of compiling them a third time. Their memory accesses are then invisible to the
# sanitizer, which sees every access of the threads that share state.
set(RK_TSAN_COMPILE_FLAGS)
set(RK_TSAN_CLIENT_FOLDERS client/System/Managers)
if(RK_SANITIZE_THREAD)
  if(RK_SANITIZE)
    message(FATAL_ERROR "RK_SANITIZE_THREAD and RK_SANITIZE exclude each other")
  endif()
  set(RK_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(${RK_SANITIZER_FLAGS})
  # asio's handler completion issues std::atomic_thread_fence, which g++ warns that
  # ThreadSanitizer does not model; the fence orders nothing the tests rely on.
  # At -O1 g++ 12 loses track of a moved-from table string's owner flag and warns that its
  # destructor could delete the empty literal it points at; the flag is false there, and the
  # optimised builds, which see through it, do not warn.
  set(RK_TSAN_COMPILE_FLAGS ${RK_SANITIZER_FLAGS} -O1 -UNDEBUG -Wno-tsan -Wno-free-nonheap-object)
endif()
function(rk_tsan_instrument target)
  if(NOT RK_SANITIZE_THREAD)
    return()
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARGN OR folder MATCHES "^(platform|protocol|tests)/" OR folder IN_LIST RK_TSAN_CLIENT_FOLDERS)
    target_compile_options(${target} PRIVATE ${RK_TSAN_COMPILE_FLAGS})
  endif()
endfunction()

# In the fuzz build every library is compiled with coverage and the sanitizers, so that the
# fuzzers are guided by the code they test and catch bad memory accesses and undefined
# behaviour inside it. In the sanitizer build with the fuzzers beside the tests (RK_FUZZERS) the
# sanitizers are already on everywhere and the libraries add coverage. clang 14 cannot emit the
# function-type check for coroutine bodies, so clang builds leave that one check out (see
# RK_SANITIZER_FLAGS above).
# Beside the tests the coverage goes only where a fuzzer reaches: the libraries below the client
# and the client libraries the fuzzers drive (RK_FUZZ_CLIENT_FOLDERS). The screens and the match
# views are linked by no fuzzer, and the coverage would cost them about a third of their compile
# time for nothing.
set(RK_FUZZ_CLIENT_FOLDERS client/User client/System/Managers)
function(rk_fuzz_instrument target)
  if(RK_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize=function -fno-omit-frame-pointer)
  elseif(RK_FUZZERS)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    if(folder MATCHES "^(platform|tables|sim|protocol)/" OR folder IN_LIST RK_FUZZ_CLIENT_FOLDERS)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endif()
endfunction()

# Unity build: each library and test executable compiles its .cpp files in batches, one unit
# per batch, so the heavy headers every client file includes (the engine, the message catalogue,
# the protocol core, nlohmann-json, asio) are parsed and instantiated once a batch instead of once
# a file. The batches are written here rather than by CMake's UNITY_BUILD, which names each file
# by its absolute path: a batch of ours includes its files by their path from the source root
# ("client/Game/Player.cpp", found through the source root's include directory), so that the same
# batch of a clone at another path has the same text and the compiler cache hits it.
# Files of one batch share a unit, so their file-local names (anonymous namespaces, static
# functions, using-directives, macros) must not clash (docs/layout.md, "Unity build"). A file
# compiles alone when it has options of its own (COMPILE_DEFINITIONS or COMPILE_OPTIONS on the
# file), when its folder says so (SKIP_UNITY_BUILD_INCLUSION, with the reason beside it), or when
# it lies outside the source root or is generated.
option(RK_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(RK_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unit of the unity build")
function(rk_unity target)
  if(NOT RK_UNITY_BUILD)
    return()
  endif()
  # The folder may still set its files' properties after the call: the batches are made once its
  # CMakeLists.txt is read.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL rk_unity_batches [[${target}]])")
endfunction()

# g++ 12 takes a file included into a batch for a header, and warns (-Wsubobject-linkage) that a
# coroutine's frame holds a type without linkage wherever a coroutine keeps a lambda or a local
# type across a suspension. The warning guards headers that several units share, which the
# included .cpp files are not, so a batch holding a coroutine leaves it out.
function(rk_unity_batches target)
  get_target_property(srcs ${target} SOURCES)
  set(batched)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    get_source_file_property(defs "${src}" COMPILE_DEFINITIONS)
    get_source_file_property(opts "${src}" COMPILE_OPTIONS)
    get_source_file_property(skip "${src}" SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated "${src}" GENERATED)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${src}")
    file(RELATIVE_PATH in_build "${PROJECT_BINARY_DIR}" "${src}")
    if(defs OR opts OR skip OR generated OR rel MATCHES "^\\.\\./" OR NOT in_build MATCHES "^\\.\\./")
      continue()
    endif()
    list(APPEND batched "${src}")
  endforeach()
  # A target of one file gains nothing from a batch, and compiled as itself it keeps its
  # compile command and its cache entries.
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  # A target may take smaller batches (the target property RK_UNITY_BATCH_SIZE), where its files
  # are template-heavy enough that one batch of eight would be the long tail of a cold build.
  get_target_property(size ${target} RK_UNITY_BATCH_SIZE)
  if(NOT size)
    set(size ${RK_UNITY_BATCH_SIZE})
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
  set(batches)
  set(index 0)
  set(in_batch 0)
  set(content "")
  set(coroutine FALSE)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET batched ${i} src)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${src}")
    string(APPEND content "#include \"${rel}\"\n")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT coroutine)
      file(STRINGS "${src}" co REGEX "co_(await|return|yield)" LIMIT_COUNT 1)
      if(co)
        set(coroutine TRUE)
      endif()
    endif()
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL size OR i EQUAL last)
      set(batch "${dir}/batch_${index}.cpp")
      # Written only when its text changes, so a re-configure rebuilds nothing.
      file(CONFIGURE OUTPUT "${batch}"
           CONTENT "// The unity batch ${index} of ${target} (cmake/Rk.cmake, rk_unity).\n${content}"
           @ONLY)
      if(coroutine)
        set_source_files_properties("${batch}" PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      endif()
      list(APPEND batches "${batch}")
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(content "")
      set(coroutine FALSE)
    endif()
  endforeach()
  # A batch left from a larger target or batch size would only linger: it is removed.
  file(GLOB old "${dir}/*.cpp")
  foreach(file IN LISTS old)
    if(NOT file IN_LIST batches)
      file(REMOVE "${file}")
    endif()
  endforeach()
  # The files stay in the target, so that editors and the depfiles know them, but only the
  # batches are compiled.
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# Which folders build and register their GoogleTest executables: "ALL", or a list of folders
# relative to the source root (empty: none). CI compiles each test once: the sanitizer build
# builds and runs them, the optimised build makes the apps, the content and the benchmarks
# and runs the end-to-end tests of the apps.
set(RK_TEST_FOLDERS "ALL" CACHE STRING "Folders whose tests are built (ALL, or a list)")
function(rk_tests_wanted out)
  set(${out} FALSE PARENT_SCOPE)
  if(RK_FUZZ)
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(RK_TEST_FOLDERS STREQUAL "ALL" OR folder IN_LIST RK_TEST_FOLDERS)
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# rk_library(<target> [DEPS <targets>...] [SOURCES <extra>...] [EXCLUDE <regex>] [HEADER_ONLY])
# Builds the .cpp files of the calling folder (not its subfolders) into <target>; EXCLUDE leaves
# out the files whose path matches (a second library of the same folder builds them).
function(rk_library target)
  cmake_parse_arguments(ARG "HEADER_ONLY" "EXCLUDE" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  list(APPEND srcs ${ARG_SOURCES})
  if(ARG_HEADER_ONLY OR NOT srcs)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    target_compile_features(${target} INTERFACE cxx_std_20)
  else()
    add_library(${target} ${RK_LIBRARY_KIND} ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE ${RK_WARNINGS})
    target_compile_features(${target} PUBLIC cxx_std_20)
    rk_fuzz_instrument(${target})
    rk_tsan_instrument(${target})
    rk_unity(${target})
  endif()
endfunction()

# rk_test_executable(<exe> DIR <subfolder> [DEPS <targets>...])
# A GoogleTest executable from <folder>/<subfolder>/*.cpp, linked with DEPS; nothing when the
# folder's tests are not wanted (RK_TEST_FOLDERS) or the subfolder holds no test.
function(rk_test_executable exe)
  rk_tests_wanted(wanted)
  if(NOT wanted)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${exe} ${srcs})
  set_property(GLOBAL APPEND PROPERTY RK_TEST_EXECUTABLES ${exe})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${exe} PRIVATE ${RK_WARNINGS})
  rk_tsan_instrument(${exe} ALWAYS)
  rk_unity(${exe})
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A shared precompiled header for test executables (clang builds: the sanitizer build, which
# compiles every test). The lobby's screens and popups each have a test executable of one file
# that parses GoogleTest, GoogleMock and the lobby's test fixture (most of the client's headers)
# alone: 43.6 s a unit under the sanitizers, 7.6 s with the header precompiled once, templates
# instantiated in it (docs/layout.md, "What CI costs").
# rk_test_pch(<name> HEADER <header> DEPS <targets>... [FOLDERS <regex>]), called once every
# folder is read: the header (GoogleTest, GoogleMock and <header>) is compiled once in the target
# <name>, which links DEPS, and every test executable whose files all include <header>, or whose
# folder (relative to the source root) matches FOLDERS, and whose usage requirements give the same
# definitions and options takes it as its first include. FOLDERS serves the tests that reach the
# header through fixtures of their own, or that use only part of it: loading the whole header costs
# them a few seconds where parsing their own includes cost forty (docs/layout.md, "Cold run, ninth
# round"). Their files still have to include what they use: the g++ builds, which compile them
# without the header, check that. A test whose definitions differ (a library with a public
# definition of its own) keeps compiling without it, since clang refuses a header made with other
# definitions.
# Why not CMake's own REUSE_FROM: with clang it passes the header's absolute path behind -Xclang,
# where the compiler cache does not make it relative, so a clone at a new path would miss every
# user. Here the users name the header with a plain -include, which the cache rewrites relative to
# the checkout, and clang takes the <header>.pch beside it. The header is compiled outside the
# cache and a checksum of its inputs written beside it stands for it in the users' keys
# (cmake/pch-launcher.sh), so the users hit from any clone path. g++ builds compile without it:
# they build the lobby's tests only in developer builds, and they check that each test file
# includes what it uses, which the header given to every unit would hide.
option(RK_TEST_PCH "Precompile the header shared by the lobby's test executables (clang)" ON)
function(rk_usage_requirements target out)
  set(seen)
  set(queue ${target})
  set(found)
  while(queue)
    list(POP_FRONT queue t)
    if(t MATCHES "^\\$<" OR t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    set(props INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_LINK_LIBRARIES)
    if(t STREQUAL target)
      list(APPEND props COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    endif()
    foreach(prop IN LISTS props)
      get_target_property(values ${t} ${prop})
      if(NOT values)
        continue()
      endif()
      if(prop MATCHES "LINK_LIBRARIES$")
        list(APPEND queue ${values})
      else()
        list(APPEND found ${values})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# rk_pch_target(<name> ORIGIN <text> HEADERS <headers>... DEPS <targets>...): the target <name>
# that compiles the headers once (a header in angle brackets as a system one), linked with DEPS
# for their usage requirements, through cmake/pch-launcher.sh (outside the cache, with the
# checksum of its inputs beside it). ORIGIN names the rule that made it, in its one small unit.
function(rk_pch_target name)
  cmake_parse_arguments(ARG "" "ORIGIN" "HEADERS;DEPS" ${ARGN})
  set(dir "${PROJECT_BINARY_DIR}/${name}")
  file(CONFIGURE OUTPUT "${dir}/${name}.cpp"
       CONTENT "// The unit that carries the precompiled header ${name} (${ARG_ORIGIN}).\n")
  add_library(${name} STATIC "${dir}/${name}.cpp")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${RK_WARNINGS})
  set(headers)
  foreach(h IN LISTS ARG_HEADERS)
    if(h MATCHES "^<")
      list(APPEND headers "${h}")
    else()
      list(APPEND headers "\"${h}\"")
    endif()
  endforeach()
  target_precompile_headers(${name} PRIVATE ${headers})
  set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER
               "${PROJECT_SOURCE_DIR}/cmake/pch-launcher.sh" "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
endfunction()

# rk_pch_take(<target> <name>): <target> takes the precompiled header of rk_pch_target <name> as
# its first include, named by a plain -include (which the compiler cache makes relative).
function(rk_pch_take target name)
  set(header "${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx")
  target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
  add_dependencies(${target} ${name})
  get_target_property(srcs ${target} SOURCES)
  set_source_files_properties(${srcs} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${header}.pch")
  if(CCACHE_PROGRAM)
    # The cache takes a unit that uses a precompiled header only with these two sloppinesses
    # (the header's macros and __TIME__ are not in the unit's preprocessed text), and hashes
    # the checksum beside the header instead of the header itself.
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
                 CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=true
                 ${CCACHE_PROGRAM})
  endif()
endfunction()

# rk_pch_possible(<out> <switch> <targets>...): TRUE when a shared precompiled header can be made
# here: the option <switch> on, a clang build, and every target it links defined.
function(rk_pch_possible out switch)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT ${switch} OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

function(rk_test_pch name)
  cmake_parse_arguments(ARG "" "HEADER;FOLDERS" "DEPS" ${ARGN})
  rk_pch_possible(possible RK_TEST_PCH ${ARG_DEPS})
  if(NOT possible)
    return()
  endif()
  get_property(candidates GLOBAL PROPERTY RK_TEST_EXECUTABLES)
  string(REPLACE "." "\\." header_regex "${ARG_HEADER}")
  set(users)
  foreach(exe IN LISTS candidates)
    if(ARG_FOLDERS)
      get_target_property(folder ${exe} SOURCE_DIR)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
      if(folder MATCHES "${ARG_FOLDERS}")
        list(APPEND users ${exe})
        continue()
      endif()
    endif()
    get_target_property(srcs ${exe} SOURCES)
    set(all TRUE)
    foreach(src IN LISTS srcs)
      # The unity batches (in the build folder) only include the files checked here.
      if(NOT src MATCHES "\\.cpp$" OR src MATCHES "_unity/batch_[0-9]+\\.cpp$")
        continue()
      endif()
      file(STRINGS "${src}" hit REGEX "^#include \"${header_regex}\"" LIMIT_COUNT 1)
      if(NOT hit)
        set(all FALSE)
        break()
      endif()
    endforeach()
    if(all)
      list(APPEND users ${exe})
    endif()
  endforeach()
  if(NOT users)
    return()
  endif()
  rk_pch_target(${name} ORIGIN "cmake/Rk.cmake, rk_test_pch"
                HEADERS <gtest/gtest.h> <gmock/gmock.h> "${ARG_HEADER}"
                DEPS ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  rk_usage_requirements(${name} wanted)
  set(taken 0)
  foreach(exe IN LISTS users)
    rk_usage_requirements(${exe} have)
    if(NOT have STREQUAL wanted)
      continue()
    endif()
    math(EXPR taken "${taken} + 1")
    rk_pch_take(${exe} ${name})
  endforeach()
  list(LENGTH users count)
  message(STATUS "${name}: ${taken} of ${count} test executables that include ${ARG_HEADER} or lie in its folders")
endfunction()

# rk_tests(<library> [DEPS <targets>...])
# One GoogleTest executable per library from <folder>/tests/*.cpp, named <library>_tests.
function(rk_tests library)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  rk_test_executable(${library}_tests DIR tests DEPS ${library} ${ARG_DEPS})
endfunction()

# rk_bench(<name> <sources...> DEPS <targets...>): a Google Benchmark executable under bench/.
function(rk_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_options(${name} PRIVATE ${RK_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY RK_BENCHES ${name})
endfunction()

# rk_fuzz(<name> <sources...> DEPS <targets...>): a libFuzzer target under fuzz/ (clang only).
function(rk_fuzz name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=function)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

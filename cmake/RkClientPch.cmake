# rk_client_pch(<name> HEADERS <headers>... DEPS <targets>...), called once every folder is read
# and after rk_test_pch: the headers (the ones most client units include, and for the tests
# GoogleTest's) are compiled once, with their templates instantiated, in the target <name>, which
# links DEPS; every library and test executable of a client folder whose usage requirements give
# the same definitions and options, whose files have none of their own, and which takes no other
# precompiled header, takes it as its first include. Called once for the libraries and once for
# each kind of test executable (with GoogleTest; with GoogleTest and the test support), since
# clang takes a precompiled header only with the definitions it was made with. Clang builds only (the sanitizer build): there a client unit spends nine
# tenths of its time in the front end, and a batch of the match views compiles in 9 s with the
# header where it took 40 s without. g++ gains nothing from it (its precompiled headers keep no
# instantiations: a batch was slower with one), and the g++ builds, which compile every unit
# without it, are the ones that check that each file includes what it uses.
# The users name the header with a plain -include and the compiler cache hashes the checksum of
# its inputs in its place, as for rk_test_pch (cmake/Rk.cmake, cmake/pch-launcher.sh).
option(RK_CLIENT_PCH "Precompile the headers most client units include (clang)" ON)
function(rk_client_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  rk_pch_possible(possible RK_CLIENT_PCH ${ARG_DEPS})
  if(NOT possible)
    return()
  endif()
  rk_pch_target(${name} ORIGIN "cmake/RkClientPch.cmake" HEADERS ${ARG_HEADERS} DEPS ${ARG_DEPS})
  rk_usage_requirements(${name} wanted)
  set(taken 0)
  set(considered 0)
  foreach(folder IN LISTS RK_FOLDERS)
    if(NOT folder MATCHES "^client/" OR NOT EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      continue()
    endif()
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "EXECUTABLE")
        continue()
      endif()
      math(EXPR considered "${considered} + 1")
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(options MATCHES "-include ")
        continue()  # the lobby tests' own header
      endif()
      rk_usage_requirements(${t} have)
      if(NOT have STREQUAL wanted)
        if(RK_CLIENT_PCH_DEBUG)
          set(extra ${have})
          list(REMOVE_ITEM extra ${wanted})
          set(missing ${wanted})
          list(REMOVE_ITEM missing ${have})
          message(STATUS "rk_client_pch: ${t}: extra [${extra}] missing [${missing}]")
        endif()
        continue()
      endif()
      get_target_property(srcs ${t} SOURCES)
      set(own FALSE)
      set(dirs)
      foreach(src IN LISTS srcs)
        get_source_file_property(defs "${src}" TARGET_DIRECTORY ${t} COMPILE_DEFINITIONS)
        get_source_file_property(opts "${src}" TARGET_DIRECTORY ${t} COMPILE_OPTIONS)
        if(defs OR opts)
          set(own TRUE)
          break()
        endif()
        if(src MATCHES "\\.cpp$" AND NOT src MATCHES "_unity/batch_[0-9]+\\.cpp$")
          get_filename_component(d "${src}" DIRECTORY)
          list(APPEND dirs "${d}")
        endif()
      endforeach()
      # A file (or a header beside it) that defines a switch before its first include needs to
      # be the first to include the headers the switch changes, which a header given ahead of
      # every file would include first (the test messages' filing switch).
      list(REMOVE_DUPLICATES dirs)
      foreach(d IN LISTS dirs)
        if(own)
          break()
        endif()
        file(GLOB near "${d}/*.cpp" "${d}/*.h")
        foreach(f IN LISTS near)
          file(STRINGS "${f}" first REGEX "^#[ \t]*(define|include)" LIMIT_COUNT 1)
          if(first MATCHES "^#[ \t]*define")
            set(own TRUE)
            break()
          endif()
        endforeach()
      endforeach()
      if(own)
        continue()
      endif()
      math(EXPR taken "${taken} + 1")
      rk_pch_take(${t} ${name})
    endforeach()
  endforeach()
  message(STATUS "${name}: ${taken} of ${considered} client targets")
endfunction()

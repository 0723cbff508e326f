# Qt's moc only for the targets that declare a meta-object. Every target with AUTOMOC
# gets a step of its own before its first compile (a compiler run for the predefined
# macros, a scan of each source and its header) and one more file to compile; most
# tests and benchmarks declare none, and for them the step was most of the build's
# time spent outside the compiler. A target is left alone as soon as one of its
# sources, or the header beside a source, names a meta-object.

set(kronalt_moc_pattern "Q_OBJECT|Q_GADGET|Q_NAMESPACE")

function(kronalt_declares_meta_object target result_var)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      # A generated or conditional source cannot be read now: keep moc.
      set(${result_var} TRUE PARENT_SCOPE)
      return()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    set(candidates ${source})
    if(source MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
      list(APPEND candidates ${header})
    endif()
    foreach(candidate IN LISTS candidates)
      if(candidate MATCHES "\\.(cpp|h)$" AND EXISTS ${candidate})
        file(STRINGS ${candidate} found REGEX "${kronalt_moc_pattern}" LIMIT_COUNT 1)
        if(found)
          set(${result_var} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${result_var} FALSE PARENT_SCOPE)
endfunction()

# kronalt_moc_only_where_needed(DIRECTORY): AUTOMOC off for every target of DIRECTORY
# and the folders below it that declares no meta-object.
function(kronalt_moc_only_where_needed directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR NOT automoc)
      continue()
    endif()
    kronalt_declares_meta_object(${target} declares)
    if(NOT declares)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    kronalt_moc_only_where_needed(${subdirectory})
  endforeach()
endfunction()

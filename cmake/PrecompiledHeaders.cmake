# Precompiled headers. Most of a translation unit's compile time here goes into the
# Qt, standard library and test framework headers, which every file parses again
# (results/ResultsWindow.cpp: 4.5 of its 6.0 s of CPU before code generation; 3.8 s
# with the Widgets header precompiled, which itself takes 13.5 s once).
#
# One precompiled header per set of Qt modules (Qt Core; Qt Widgets; Qt Widgets with
# GoogleTest and GoogleMock), each compiled once in a target of its own and reused by
# every target of its set, since a header compiled per target would cost more than it
# saves. A library marked Qt Core takes the Qt Core one, so a widget stays out of its
# reach. GCC uses a precompiled header only with the flags and macros it was made with,
# and the owners link the same Qt modules, warnings and test frameworks as the targets
# that reuse them; the -Winvalid-pch CMake adds turns a mismatch into an error (with
# KRONALT_WERROR) instead of a silent slow build. QTest stays out: it depends on each
# test folder's QT_TESTCASE_BUILDDIR.
#
# ccache caches a compile with a precompiled header only with the sloppiness
# pch_defines,time_macros (no file here uses __DATE__ or __TIME__); without it, as on a
# machine with no ccache configuration, every compile would run uncached. The launcher
# adds both to whatever sloppiness the user's configuration holds.
#
# The test framework's header is compiled as the tests' own code is (kronalt_test_code),
# since GCC also refuses a precompiled header made at another optimisation level. The
# feature modules are built with hidden visibility and take no precompiled header.
option(KRONALT_PCH "Precompile the Qt, standard library and test framework headers" ON)

set(kronalt_pch_standard
  <algorithm> <array> <atomic> <chrono> <cstdint> <functional> <map> <memory>
  <mutex> <optional> <string> <utility> <vector>)
set(kronalt_pch_core
  ${kronalt_pch_standard}
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QObject> <QString> <QStringList> <QTimer>)
set(kronalt_pch_widgets
  ${kronalt_pch_core}
  <QAction> <QApplication> <QDialog> <QLabel> <QLineEdit> <QMessageBox> <QPainter>
  <QPushButton> <QSpinBox> <QVBoxLayout> <QWidget>)
set(kronalt_pch_test
  ${kronalt_pch_widgets}
  <gtest/gtest.h> <gmock/gmock.h>)

if(KRONALT_PCH)
  # Some libraries bring -pthread with them (GLib's, the threads package), which
  # defines _REENTRANT, and a precompiled header is refused with another set of
  # macros: every file is compiled with it, as the standard library expects anyway.
  add_compile_options(-pthread)

  if(KRONALT_CCACHE_ENVIRONMENT)
    execute_process(COMMAND ${KRONALT_CCACHE} --get-config sloppiness
      OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" sloppiness "${sloppiness}")
    string(REPLACE "," ";" sloppiness "${sloppiness}")
    list(APPEND sloppiness pch_defines time_macros)
    list(REMOVE_DUPLICATES sloppiness)
    list(REMOVE_ITEM sloppiness "")
    list(JOIN sloppiness "," sloppiness)
    list(APPEND KRONALT_CCACHE_ENVIRONMENT CCACHE_SLOPPINESS=${sloppiness})
    set(CMAKE_CXX_COMPILER_LAUNCHER env ${KRONALT_CCACHE_ENVIRONMENT} ${KRONALT_CCACHE})
  endif()

  # kronalt_add_pch(NAME HEADERS ... LIBS ...): the owner of one precompiled header.
  function(kronalt_add_pch name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} kronalt_warnings)
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endfunction()

  kronalt_add_pch(kronalt_pch_core HEADERS ${kronalt_pch_core} LIBS Qt6::Core)
  kronalt_add_pch(kronalt_pch_widgets HEADERS ${kronalt_pch_widgets} LIBS Qt6::Widgets)
  if(KRONALT_BUILD_TESTS OR KRONALT_BUILD_BENCHMARKS)
    find_package(GTest REQUIRED)
    kronalt_add_pch(kronalt_pch_test HEADERS ${kronalt_pch_test}
      LIBS Qt6::Widgets GTest::gtest GTest::gmock kronalt_test_code)
  endif()
endif()

# kronalt_use_pch(TARGET Core|Widgets|Test): the target reuses the precompiled header
# of that set, when KRONALT_PCH is on.
function(kronalt_use_pch target set)
  if(KRONALT_PCH)
    string(TOLOWER ${set} set)
    target_precompile_headers(${target} REUSE_FROM kronalt_pch_${set})
  endif()
endfunction()

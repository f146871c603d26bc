# How the tree builds fast: the compiler cache shared by every checkout, precompiled headers and unity
# builds. Included by the top-level CMakeLists.txt before any target; gvb_library() and the test and
# benchmark folders call gvb_build_speed() on their targets.
#
#   -DGVB_CCACHE=OFF       compile without ccache
#   -DGVB_UNITY=OFF        one object per source file (what a developer editing one file may prefer)
#   -DGVB_UNITY_BATCH=n    source files per unity unit (default 32)
#   -DGVB_PCH=ON           precompiled headers (off by default, see below)
#
# What ./run builds (the console, the service, the simulator), from an empty cache on 8 cores (GCC 12):
# 238 s with CMake's AUTOMOC, whose moc step of a library waits until every library it links is built
# (the libraries then compile one after another) and follows every Qt header (about a second of CPU a
# header); 103 s with the moc steps of gvb_moc() below; 74 s with line tables only (-g1, CMakeLists.txt);
# 61 s with 32 files a unit (72 s with 16) and the largest subsystems defined first, so that their units
# start first. A precompiled header made it slower (551 s of CPU against 510 s with -g1 and 16 files a
# unit; with -g, on 2 cores, 10% more with unity units and 20% more file by file): GCC loads the header
# file into each unit nearly as slowly as it parses the headers. The header sets below stay ready for a
# compiler or a tree where that changes; the compiler cache hits with them as well.

option(GVB_CCACHE "compile through ccache when it is installed" ON)
option(GVB_UNITY "compile the libraries' and tests' sources in batches (unity build)" ON)
set(GVB_UNITY_BATCH 32 CACHE STRING "source files per unity unit")
option(GVB_PCH "precompiled headers for the Qt and standard headers the sources share" OFF)
set(GVB_USE_PCH ${GVB_PCH})

# --- Compiler cache -------------------------------------------------------------------------------
# A fresh clone in another folder must hit the cache that an earlier clone filled (CI builds a new clone
# each time). ccache rewrites every absolute path under its base folder into a path relative to the
# compiler's working folder, so the key does not depend on where the clone is; the debug info is
# relocated the same way, so the working folder need not be hashed either. The cache folder itself is
# the user's own (ccache's default or CCACHE_DIR). The settings travel with each compile through `env`,
# so they do not depend on a configuration file of the machine.
#
# Nothing else on a compile line may carry the clone's path: such values (the source and state folders
# of the tests) live in a generated header included by one small source, tests/support/BuildPaths.cpp.
find_program(GVB_CCACHE_PROGRAM ccache)
find_program(GVB_ENV_PROGRAM env)
if(GVB_CCACHE AND GVB_CCACHE_PROGRAM AND GVB_ENV_PROGRAM
   AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$"))
  # The base folder: the deepest folder holding both the sources and the build tree (the sources' own
  # folder when the build tree sits inside it, as scripts/setup puts it).
  set(_base "${CMAKE_SOURCE_DIR}")
  string(FIND "${CMAKE_BINARY_DIR}/" "${_base}/" _at)
  while(NOT _at EQUAL 0)
    get_filename_component(_up "${_base}" DIRECTORY)
    if(_up STREQUAL _base)
      break()
    endif()
    set(_base "${_up}")
    string(FIND "${CMAKE_BINARY_DIR}/" "${_base}/" _at)
  endwhile()
  if(_base STREQUAL "/")
    set(_base "${CMAKE_SOURCE_DIR}")  # unrelated folders: only the sources become relative
  endif()
  set(GVB_CCACHE_BASEDIR "${_base}")
  # pch_defines,time_macros: ccache cannot see inside a precompiled header; include_file_mtime/ctime:
  # the precompiled header and the unity units are written moments before their first use.
  set(CMAKE_CXX_COMPILER_LAUNCHER "${GVB_ENV_PROGRAM}" "CCACHE_BASEDIR=${GVB_CCACHE_BASEDIR}" CCACHE_NOHASHDIR=1
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${GVB_CCACHE_PROGRAM}")
  add_compile_options("-fdebug-prefix-map=${GVB_CCACHE_BASEDIR}=.")
  if(GVB_USE_PCH)
    add_compile_options(-fpch-preprocess)  # so the preprocessor fallback of ccache keeps the PCH
  endif()
endif()

# --- Linker -----------------------------------------------------------------------------------------
# lld links the test binaries with their debug info several times faster than the default linker.
option(GVB_LLD "link with lld when it is installed" ON)
find_program(GVB_LLD_PROGRAM ld.lld)
if(GVB_LLD AND GVB_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# --- Precompiled headers --------------------------------------------------------------------------
# One PCH per set of compile flags, built by the first target of the set and reused (REUSE_FROM) by the
# others; a PCH only serves sources compiled with the same definitions, so the sets follow the Qt
# modules a target sees:
#   base     Qt Core and the standard library (the pieces without widgets, the configuration service)
#   widgets  base + Qt Widgets (the kit, core, reports, the subsystems, the console, the benchmarks)
#   tests    widgets + Qt Test and GoogleTest (the test binaries)
# Only <...> names: the generated header then holds no path of the clone, which keeps the cache's key
# the same in every folder.
set(GVB_PCH_base
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
  <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash>
  <QList> <QLocale> <QMap> <QObject> <QPointer> <QSaveFile> <QSet> <QSettings> <QString> <QStringList>
  <QThread> <QTime> <QTimer> <QVariant>)
set(GVB_PCH_widgets ${GVB_PCH_base}
  <QAbstractButton> <QAbstractTableModel> <QAction> <QApplication> <QCheckBox> <QColor> <QComboBox>
  <QDateEdit> <QDialog> <QFont> <QFormLayout> <QFrame> <QGridLayout> <QGroupBox> <QGuiApplication>
  <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMenuBar>
  <QMessageBox> <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton> <QRadioButton> <QStyle>
  <QTableView> <QTextEdit> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(GVB_PCH_tests ${GVB_PCH_widgets} <QSignalSpy> <QTemporaryDir> <QTest> <gtest/gtest.h> <gmock/gmock.h>)

# gvb_build_speed(<target> [PCH base|widgets|tests] [UNITY] [UNITY_SKIP files...])
#   PCH: use the named precompiled header (the first target asking for it builds it).
#   UNITY: compile the target's .cpp files in batches of GVB_UNITY_BATCH. A file that cannot share a
#   unit (its own moc include, a name that clashes inside an anonymous namespace) is listed in
#   UNITY_SKIP (names relative to the source root) and compiled alone; files including a .moc or
#   GeneratedPaths.h (which differs in every clone, so its file never hits another clone's cache) are
#   compiled alone without being named.
function(gvb_build_speed target)
  cmake_parse_arguments(ARG "UNITY" "PCH" "UNITY_SKIP" ${ARGN})
  # Which files declare a Qt meta-object. A target whose sources (.cpp) declare one keeps CMake's
  # AUTOMOC (such a source includes its own .moc). Otherwise the headers that declare one go through
  # gvb_moc(), and a target with none needs no moc step at all.
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_srcdir ${target} SOURCE_DIR)
  set(_meta_src OFF)
  set(_meta_hdr "")
  set(_headers "")
  foreach(_s ${_sources})
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_srcdir}/${_s}")
    endif()
    if(_s MATCHES "\\.h$")
      list(APPEND _headers "${_s}")
    endif()
    if(EXISTS "${_s}")
      file(STRINGS "${_s}" _hit REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)")
      if(_hit AND _s MATCHES "\\.h$")
        list(APPEND _meta_hdr "${_s}")
      elseif(_hit)
        set(_meta_src ON)
      endif()
    endif()
  endforeach()
  set(GVB_MOC_HEADERS "")
  if(NOT _meta_src)
    # A header that gains or loses a meta-object changes the moc steps: CMake runs again when one of
    # the target's headers changes (about a second).
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_headers})
    set_property(TARGET ${target} PROPERTY AUTOMOC OFF)
    if(_meta_hdr)
      gvb_moc(${target} ${_meta_hdr})
      set(GVB_MOC_HEADERS ${_meta_hdr})
    endif()
  endif()
  if(GVB_USE_PCH AND ARG_PCH)
    if(NOT DEFINED GVB_PCH_${ARG_PCH})
      message(FATAL_ERROR "gvb_build_speed(${target}): no precompiled header set '${ARG_PCH}'")
    endif()
    get_property(_owner GLOBAL PROPERTY GVB_PCH_OWNER_${ARG_PCH})
    if(_owner)
      target_precompile_headers(${target} REUSE_FROM ${_owner})
    else()
      target_precompile_headers(${target} PRIVATE ${GVB_PCH_${ARG_PCH}})
      set_property(GLOBAL PROPERTY GVB_PCH_OWNER_${ARG_PCH} ${target})
    endif()
  endif()
  set(GVB_MOC_LEFT ${GVB_MOC_HEADERS})
  if(GVB_UNITY AND ARG_UNITY)
    gvb_unity(${target} ${ARG_UNITY_SKIP})
  endif()
  # The moc files no unity unit took (no unity build, or a header without its own .cpp in a unit) are
  # compiled together in one unit of their own.
  if(GVB_MOC_LEFT)
    set(_text "")
    foreach(_h ${GVB_MOC_LEFT})
      get_filename_component(_name "${_h}" NAME_WE)
      string(APPEND _text "#include \"moc_${_name}.cpp\"\n")
    endforeach()
    get_target_property(_bin ${target} BINARY_DIR)
    file(CONFIGURE OUTPUT "${_bin}/moc/${target}/mocs.cpp" CONTENT "// generated by gvb_build_speed\n${_text}" @ONLY)
    target_sources(${target} PRIVATE "${_bin}/moc/${target}/mocs.cpp")
  endif()
endfunction()

# gvb_moc(<target> headers...): the meta-object code of the target's headers, one build step per header.
# CMake's AUTOMOC makes a target's moc step wait until every library the target links has been built,
# which chains the libraries one after another; these steps wait for nothing but their header. moc is
# given no include path: it reads the class declarations of the header itself and needs nothing the
# header includes (following every Qt header took it about a second per header). The output names the
# header by its path from the source root and lands in <build>/moc/<target>/, an include folder of the
# target, so a unit includes it as "moc_<name>.cpp" and reads the same in every clone.
function(gvb_moc target)
  get_target_property(_bin ${target} BINARY_DIR)
  set(_dir "${_bin}/moc/${target}")
  set(_out "")
  foreach(_h ${ARGN})
    get_filename_component(_name "${_h}" NAME_WE)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_h}")
    set(_o "${_dir}/moc_${_name}.cpp")
    add_custom_command(OUTPUT "${_o}" COMMAND Qt6::moc "-f${_rel}" "${_h}" -o "${_o}"
                       DEPENDS "${_h}" Qt6::moc COMMENT "moc ${_rel}" VERBATIM)
    list(APPEND _out "${_o}")
  endforeach()
  # A custom command among the target's own sources would wait for the libraries it links, as AUTOMOC
  # does: the steps belong to a target of their own that links nothing.
  add_custom_target(${target}_moc DEPENDS ${_out})
  add_dependencies(${target} ${target}_moc)
  target_include_directories(${target} PRIVATE "${_dir}")
endfunction()

# The unity units include their files by their path from the source root ("core/Menu.cpp"), not by an
# absolute path as CMake's own UNITY_BUILD does, so they read the same in every clone and hit the cache.
function(gvb_unity target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_srcdir ${target} SOURCE_DIR)
  set(_skip "")
  foreach(_s ${ARGN})
    list(APPEND _skip "${CMAKE_SOURCE_DIR}/${_s}")
  endforeach()
  set(_batch "")
  foreach(_s ${_sources})
    if(NOT _s MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_srcdir}/${_s}")
    endif()
    if(_s IN_LIST _skip)
      continue()
    endif()
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_s}")
    if(_rel MATCHES "^\\.\\.")
      continue()  # outside the tree (generated): compiled on its own
    endif()
    file(STRINGS "${_s}" _alone REGEX "^#include \"(.*\\.moc|GeneratedPaths\\.h)\"")
    if(_alone)
      continue()
    endif()
    list(APPEND _batch "${_rel}")
  endforeach()
  list(LENGTH _batch _n)
  if(_n LESS 2)
    return()
  endif()
  list(SORT _batch)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
  set(_unit 0)
  set(_text "")
  set(_in 0)
  set(_units "")
  foreach(_rel ${_batch})
    string(APPEND _text "#include \"${_rel}\"\n")
    # The meta-object code of the file's own header follows it, as if the file included it.
    string(REGEX REPLACE "\\.cpp$" ".h" _h "${CMAKE_SOURCE_DIR}/${_rel}")
    if(_h IN_LIST GVB_MOC_LEFT)
      get_filename_component(_name "${_h}" NAME_WE)
      string(APPEND _text "#include \"moc_${_name}.cpp\"\n")
      list(REMOVE_ITEM GVB_MOC_LEFT "${_h}")
    endif()
    set_source_files_properties("${CMAKE_SOURCE_DIR}/${_rel}" PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR _in "${_in} + 1")
    if(_in EQUAL GVB_UNITY_BATCH)
      file(CONFIGURE OUTPUT "${_dir}/unit_${_unit}.cpp" CONTENT "// generated by gvb_unity\n${_text}" @ONLY)
      list(APPEND _units "${_dir}/unit_${_unit}.cpp")
      math(EXPR _unit "${_unit} + 1")
      set(_text "")
      set(_in 0)
    endif()
  endforeach()
  if(_in GREATER 0)
    file(CONFIGURE OUTPUT "${_dir}/unit_${_unit}.cpp" CONTENT "// generated by gvb_unity\n${_text}" @ONLY)
    list(APPEND _units "${_dir}/unit_${_unit}.cpp")
  endif()
  # Units left over from a larger file list are simply no longer named. Inside a unit every source is
  # an included file, and GCC then takes a test fixture in an anonymous namespace for one in a header.
  set_source_files_properties(${_units} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  target_sources(${target} PRIVATE ${_units})
  set(GVB_MOC_LEFT ${GVB_MOC_LEFT} PARENT_SCOPE)
endfunction()

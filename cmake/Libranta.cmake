# Build helpers shared by every subsystem folder.

set(LIBRANTA_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
# The headers nearly every file uses; a small set keeps the precompiled
# header light (a whole-module header costs more to load than it saves).
set(LIBRANTA_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QVector> <QHash> <QMap> <QDate> <QDateTime>
  <QObject> <QPointer> <QTimer> <QFile> <QDir> <QFileInfo> <QSettings> <QCoreApplication>
  <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QCheckBox>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QFormLayout> <QMessageBox> <QTableView>
  <QAbstractTableModel> <QPainter> <QKeyEvent>
  <QSqlDatabase> <QSqlQuery> <QSqlError> <QSqlRecord>
  <vector> <string> <memory> <optional> <functional> <algorithm>)

function(libranta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

function(libranta_pch_bases)
  file(WRITE ${CMAKE_BINARY_DIR}/pch_base.cpp "// precompiled header base\n")
  add_library(libranta_pch_lib STATIC ${CMAKE_BINARY_DIR}/pch_base.cpp)
  target_link_libraries(libranta_pch_lib PUBLIC ${LIBRANTA_QT_LIBS})
  target_precompile_headers(libranta_pch_lib PRIVATE ${LIBRANTA_PCH_HEADERS})
  set_target_properties(libranta_pch_lib PROPERTIES AUTOMOC OFF)
  libranta_warnings(libranta_pch_lib)
endfunction()

# libranta_library(name SOURCES ... LIBS ...)
# One static library per subsystem folder.
function(libranta_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${LIBRANTA_QT_LIBS} ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM libranta_pch_lib)
  libranta_warnings(${name})
endfunction()

# libranta_test(name SOURCES ... LIBS ... [DATABASE])
# A test executable. With DATABASE it is registered twice, once per engine:
#   <name>-sqlite and <name>-postgresql (the latter needs LIBRANTA_TEST_PG*
#   in the environment, which ./test.sh provides).
function(libranta_test name)
  cmake_parse_arguments(A "DATABASE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${LIBRANTA_QT_LIBS} Qt6::Test libranta_testkit ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM libranta_pch_lib)
  libranta_warnings(${name})
  if(A_DATABASE)
    add_test(NAME ${name}-sqlite COMMAND ${name})
    set_tests_properties(${name}-sqlite PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LIBRANTA_TEST_ENGINE=SQLITE")
    add_test(NAME ${name}-postgresql COMMAND ${name})
    set_tests_properties(${name}-postgresql PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LIBRANTA_TEST_ENGINE=POSTGRESQL")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# libranta_subsystem(<library> LIBS ... [EXCLUDE file ...])
# Builds every *.cpp of the current folder (not sub-folders) into the
# subsystem's static library, and every tests/*.cpp into one test program
# <library>_tests, run on SQLite (all test classes) and on PostgreSQL (the
# classes registered with LIBRANTA_DB_TEST).
function(libranta_subsystem name)
  cmake_parse_arguments(A "" "" "LIBS;EXCLUDE;TESTLIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  libranta_library(${name} SOURCES ${_src} LIBS ${A_LIBS})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(_tests)
    libranta_test(${name}_tests DATABASE SOURCES ${_tests} LIBS ${name} ${A_TESTLIBS})
  endif()
endfunction()

# libranta_en_programa(<library>)
# A library that holds windows. Windows register themselves by name
# (LIBRANTA_VENTANA), so the program takes every object of the library,
# lest a registration be dropped, and what the library needs through the
# library itself. The global property LIBRANTA_VENTANAS lists them for the
# programs that open every window (the whole-program tests in
# shell/programa/, the help's picture tool).
function(libranta_en_programa name)
  target_sources(libranta PRIVATE $<TARGET_OBJECTS:${name}>)
  target_link_libraries(libranta PRIVATE ${name})
  set_property(GLOBAL APPEND PROPERTY LIBRANTA_VENTANAS ${name})
endfunction()

# libranta_objetos_ventanas(<variable of the libraries> <variable of their objects>)
function(libranta_objetos_ventanas libs objetos)
  get_property(_l GLOBAL PROPERTY LIBRANTA_VENTANAS)
  set(_o)
  foreach(_x IN LISTS _l)
    list(APPEND _o $<TARGET_OBJECTS:${_x}>)
  endforeach()
  set(${libs} ${_l} PARENT_SCOPE)
  set(${objetos} ${_o} PARENT_SCOPE)
endfunction()

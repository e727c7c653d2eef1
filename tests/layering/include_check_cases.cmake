# Runs the include checker on small files, one case a line:
cmake_minimum_required(VERSION 3.24)
#   <layer>|<visible folders>|<line of code>|<expect: pass or fail>[|<hidden names>]
# (no semicolons in a case: the list would split it). "@" as the visible
# folders takes the layer's folders as the build configures them
# (REAL_VISIBLE_<layer>, with the build's REAL_FOLDERS), so a folder left out
# of the layer declarations shows here.
set(cases
  "vorlix_ftp|ftp,settings,platform|#include \"ftp/GetReply.h\"|pass"
  "vorlix_ftp|ftp,settings,platform|#include \"platform/Wait.h\"|pass"
  "vorlix_ftp|ftp,settings,platform|#include \"ui/MainWindow.h\"|fail"
  "vorlix_ftp|ftp,settings,platform|#include \"core/Session.h\"|fail"
  "vorlix_ftp|ftp,settings,platform|  #  include \"ui/toolkit/Backend.h\"|fail"
  "vorlix_ftp|ftp,settings,platform|#include <vector>|pass"
  "vorlix_ftp|ftp,settings,platform|#include \"ScriptedServer.h\"|pass"
  "vorlix_toolkit|ui/toolkit,platform|#include \"ui/toolkit/Types.h\"|pass"
  "vorlix_toolkit|ui/toolkit,platform|#include \"ui/LogList.h\"|fail"
  "vorlix_toolkit|ui/toolkit,platform|#include \"ui/toolkit/qt/QtBackend.h\"|fail"
  "vorlix_ui|ui,ui/toolkit,core,platform|#include \"ui/toolkit/Types.h\"|pass"
  "vorlix_ui|ui,ui/toolkit,core,platform|#include \"arexx/ScriptPort.h\"|fail"
  "vorlix_listing|listing,settings,platform|#include \"platform/ListRows.h\"|pass"
  "vorlix_listing|listing,settings,platform|#include \"ui/toolkit/ListView.h\"|fail"
  # The parsers stand without the protocol engine; reading a listing off the
  # data connection sits above both.
  "vorlix_listing|listing,settings,platform|#include \"ftp/DataConnection.h\"|fail"
  "vorlix_listing|listing,settings,platform|#include \"listing/fetch/ReadDirectory.h\"|fail"
  "vorlix_listing_fetch|listing/fetch,listing,ftp,settings,platform|#include \"ftp/DataConnection.h\"|pass"
  "vorlix_listing_fetch|listing/fetch,listing,ftp,settings,platform|#include \"listing/ListingLines.h\"|pass"
  # The protocol engine's record, hidden from the windows and scripts.
  "vorlix_ui|ui,ui/toolkit,core,ftp,platform|if (!ftpConnection.connected) return|fail|ftpConnection"
  "vorlix_arexx|arexx,core,ftp,platform|context.SetRc2(std::to_string(vorlix::ftpConnection.replyCode))|fail|ftpConnection"
  "vorlix_ui|ui,ui/toolkit,core,ftp,platform|return ftpConnection|fail|ftpConnection"
  "vorlix_ui|ui,ui/toolkit,core,ftp,platform|// reads ftpConnection.timedOut|fail|ftpConnection"
  "vorlix_ui|ui,ui/toolkit,core,ftp,platform|if (!SessionConnected()) return|pass|ftpConnection"
  "vorlix_ui|ui,ui/toolkit,core,ftp,platform|const FtpConnection copy{}|pass|ftpConnection"
  "vorlix_ui|ui,ui/toolkit,core,ftp,platform|int ftpConnectionCount = myftpConnection|pass|ftpConnection"
  "vorlix_ftp|ftp,settings,platform|if (!ftpConnection.connected) return|pass"
  # The application's folder sits above every other layer.
  "vorlix_core|@|#include \"app/MainLoop.h\"|fail"
  "vorlix_ui|@|#include \"app/SessionHooks.h\"|fail"
  "vorlix_arexx|@|#include \"app/Shutdown.h\"|fail"
  "vorlix_app|@|#include \"app/Program.h\"|pass"
  "vorlix_app|@|#include \"core/Session.h\"|pass"
  "vorlix_app|@|#include \"ui/MainWindow.h\"|pass"
)
set(folders "ui/toolkit/headless,ui/toolkit/qt,ui/toolkit,listing/fetch,platform,settings,ftp,listing,core,arexx,ui")
file(MAKE_DIRECTORY ${WORK})
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 layer)
  list(GET parts 1 visible)
  list(GET parts 2 line)
  list(GET parts 3 expect)
  set(hidden "")
  list(LENGTH parts fields)
  if(fields GREATER 4)
    list(GET parts 4 hidden)
  endif()
  set(caseFolders ${folders})
  if(visible STREQUAL "@")
    set(visible "${REAL_VISIBLE_${layer}}")
    set(caseFolders "${REAL_FOLDERS}")
  endif()
  math(EXPR index "${index} + 1")
  set(file ${WORK}/case${index}.cpp)
  file(WRITE ${file} "// case ${index}\n${line}\nint f();\n")
  file(REMOVE ${WORK}/case${index}.ok)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DVISIBLE=${visible} -DLAYER_FOLDERS=${caseFolders}
            -DFILES=${file} -DHIDDEN=${hidden} -DTOP=${WORK} -DSTAMP=${WORK}/case${index}.ok -P ${CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
    if(NOT err MATCHES "case${index}.cpp")
      list(APPEND failures "case ${index} (${line}): the refusal does not name the file")
    endif()
  endif()
  if(NOT got STREQUAL expect)
    list(APPEND failures "case ${index} (${layer}: ${line}): expected ${expect}, got ${got}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${index} include check cases as expected")

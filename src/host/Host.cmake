# The two ends of the host command channel.
#  - nimbarra_jni: the native library an Android host loads (JNI bridge and the
#    inbound action entry), linked with the whole core so that the host's one
#    library carries the application.
#  - simhost: SimulatedHost, the desktop stand-in for the host application.

set(HOST_JNI_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/Utf16.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/JniBridge.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/JniEntry.cpp)
set(HOST_SIM_SOURCES ${HOST_SOURCES})
list(REMOVE_ITEM HOST_SIM_SOURCES ${HOST_JNI_SOURCES})

# jni.h of the JDK. JAVA_HOME is not set on these machines, so point at the
# Debian JDK unless the caller chose another; libjvm is never linked (the VM
# that loads the library provides it).
if(NOT DEFINED NIMBARRA_JAVA_HOME)
  if(DEFINED ENV{JAVA_HOME})
    set(NIMBARRA_JAVA_HOME "$ENV{JAVA_HOME}")
  else()
    set(NIMBARRA_JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
  endif()
endif()
set(NIMBARRA_JAVA_HOME "${NIMBARRA_JAVA_HOME}" CACHE PATH "JDK used for jni.h and the JVM round-trip tests")
set(JAVA_HOME "${NIMBARRA_JAVA_HOME}")
find_package(JNI QUIET)

add_library(host_text STATIC ${CMAKE_CURRENT_SOURCE_DIR}/Utf16.cpp)
target_include_directories(host_text PUBLIC ${CMAKE_SOURCE_DIR}/src)
nimbarra_warnings(host_text)

if(JNI_INCLUDE_DIRS)
  add_library(nimbarra_jni SHARED
    ${CMAKE_CURRENT_SOURCE_DIR}/JniBridge.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/JniEntry.cpp)
  target_include_directories(nimbarra_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  target_link_libraries(nimbarra_jni PRIVATE host_text "$<LINK_LIBRARY:WHOLE_ARCHIVE,core>" stage)
  # A symbol left unresolved would only show when the host loads the library.
  # (Clang leaves its sanitizer runtime to the executable, so it cannot check.)
  if(NOT (NIMBARRA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(nimbarra_jni PRIVATE -Wl,--no-undefined)
  endif()
  nimbarra_warnings(nimbarra_jni)
else()
  message(STATUS "jni.h not found under ${NIMBARRA_JAVA_HOME}: the JNI bridge is not built")
endif()

if(HOST_SIM_SOURCES)
  add_library(simhost STATIC ${HOST_SIM_SOURCES})
  target_link_libraries(simhost PUBLIC core stage PRIVATE PkgConfig::QRENCODE PNG::PNG CURL::libcurl)
  nimbarra_warnings(simhost)
endif()

# Turns the list of fixed texts (UTF-8, "Name<TAB>text" per line) into the GBK
# table of the core: TextId.h with one enumerator per name and
# FixedTextTable.cpp with each text's GBK bytes. Run at build time:
#   cmake -DINPUT=FixedTexts.txt -DOUTPUT_DIR=dir -DICONV=/usr/bin/iconv -P GenerateFixedTexts.cmake
# A text that iconv cannot put into GBK stops the build with its line number.

foreach(required INPUT OUTPUT_DIR ICONV)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "GenerateFixedTexts: ${required} is not set")
  endif()
endforeach()

file(READ "${INPUT}" content)
string(ASCII 1 backslashMark)
string(ASCII 9 tab)
set(work "${OUTPUT_DIR}/FixedTexts.work")
file(MAKE_DIRECTORY "${OUTPUT_DIR}" "${work}")

set(enumerators "")
set(arrays "")
set(entries "")
set(names "")
set(index 0)
set(lineNumber 0)
string(LENGTH "${content}" remaining)
while(remaining GREATER 0)
  string(FIND "${content}" "\n" newline)
  if(newline EQUAL -1)
    set(line "${content}")
    set(content "")
  else()
    string(SUBSTRING "${content}" 0 ${newline} line)
    math(EXPR next "${newline} + 1")
    string(SUBSTRING "${content}" ${next} -1 content)
  endif()
  string(LENGTH "${content}" remaining)
  math(EXPR lineNumber "${lineNumber} + 1")
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()

  string(FIND "${line}" "${tab}" tabAt)
  if(tabAt EQUAL -1)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: expected Name<TAB>text")
  endif()
  string(SUBSTRING "${line}" 0 ${tabAt} name)
  math(EXPR textStart "${tabAt} + 1")
  string(SUBSTRING "${line}" ${textStart} -1 text)
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*$" OR name STREQUAL "Count")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: '${name}' is not an upper camel case name")
  endif()
  list(FIND names "${name}" seen)
  if(NOT seen EQUAL -1)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: '${name}' is listed twice")
  endif()
  list(APPEND names "${name}")

  # Escapes: "\\" first, through a mark, so that "\\n" stays a backslash and an n.
  string(REPLACE "\\\\" "${backslashMark}" text "${text}")
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\t" "${tab}" text "${text}")
  string(REPLACE "\\s" " " text "${text}")
  if(text MATCHES "\\\\")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: unknown escape in the text of '${name}'")
  endif()
  string(REPLACE "${backslashMark}" "\\" text "${text}")

  file(WRITE "${work}/utf8.txt" "${text}")
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t GBK
                  INPUT_FILE "${work}/utf8.txt" OUTPUT_FILE "${work}/gbk.bin"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: the text of '${name}' has no GBK form: ${errors}")
  endif()
  file(READ "${work}/gbk.bin" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR byteCount "${hexLength} / 2")
  if(byteCount EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
    string(REGEX REPLACE ", $" "" bytes "${bytes}")
  endif()

  string(APPEND enumerators "    ${name},\n")
  string(APPEND arrays "const unsigned char k${name}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", k${name}, ${byteCount}},\n")
  math(EXPR index "${index} + 1")
endwhile()
file(REMOVE_RECURSE "${work}")

set(header "// Generated from src/app/texts/FixedTexts.txt; edit the list, not this file.
#pragma once

enum class TextId : int {
${enumerators}    Count
};
")
set(source "// Generated from src/app/texts/FixedTexts.txt; edit the list, not this file.
// The GBK bytes of each fixed text, in the order of TextId.
#include \"app/Texts.h\"

namespace {
${arrays}}  // namespace

const Texts::Entry Texts::s_entries[] = {
${entries}};
")

file(WRITE "${OUTPUT_DIR}/TextId.h" "${header}")
file(WRITE "${OUTPUT_DIR}/FixedTextTable.cpp" "${source}")

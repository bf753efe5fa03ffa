# Makes the object catalogue part of the program: run by the build as
#   cmake -DCATALOGUE=... -DNOTICE=... -DOUTPUT=... -P EmbedObjectNames.cmake
# it checks the form of every line of the catalogue (a header, then four
# fields separated by tabs: a kind, a whole number, a name, a category that
# may be empty) and writes OUTPUT, a source holding the catalogue's bytes and
# those of its notice. A line of another form stops the build, naming it;
# level/ObjectNames.cpp reads the bytes, and its test checks what the form
# cannot: that each kind is one the levels have and no ID is listed twice.

foreach(variable CATALOGUE NOTICE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedObjectNames.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ "${CATALOGUE}" rest)
# Line by line, taking each off the front: a list of lines would break at
# the semicolons and brackets a name may hold.
set(number 0)
while(NOT rest STREQUAL "")
  math(EXPR number "${number} + 1")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(number EQUAL 1)
    if(NOT line STREQUAL "kind\tid\tname\tcategory")
      message(FATAL_ERROR "${CATALOGUE}:1: the header is not kind, id, name and category "
                          "separated by tabs")
    endif()
  elseif(NOT line MATCHES "^[A-Za-z0-9]+\t[0-9]+\t[^\t]+\t[^\t]*$")
    message(FATAL_ERROR "${CATALOGUE}:${number}: not a kind, an ID, a name and a category "
                        "separated by tabs: \"${line}\"")
  endif()
endwhile()

# Each file as a list of bytes, sixteen to a line, and a zero after them.
string(REPEAT "0x..," 16 sixteen)
function(byte_array file variable)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()
byte_array("${CATALOGUE}" catalogue_bytes)
byte_array("${NOTICE}" notice_bytes)

get_filename_component(catalogue_name "${CATALOGUE}" NAME)
get_filename_component(notice_name "${NOTICE}" NAME)
set(source "// Made by the build from ${catalogue_name} and ${notice_name}; edit those.
#include <string_view>

#include \"level/ObjectNames.h\"

namespace facetwell {

namespace {

constexpr unsigned char kCatalogue[] = {
    ${catalogue_bytes}0};
constexpr unsigned char kNotice[] = {
    ${notice_bytes}0};

}  // namespace

// Bytes, so that a name beyond ASCII (UTF-8) needs no narrowing; read as characters.
std::string_view ObjectCatalogueText() {
  return {reinterpret_cast<const char*>(kCatalogue), sizeof kCatalogue - 1};
}
std::string_view ObjectCatalogueNotice() {
  return {reinterpret_cast<const char*>(kNotice), sizeof kNotice - 1};
}

}  // namespace facetwell
")
# Written only when it changes, so that a build without a change compiles nothing.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${source}" @ONLY)

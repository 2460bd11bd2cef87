# Reads the module's resource section with the mingw binutils and checks the
# version record and the manifest in it.
#   cmake -DOBJCOPY=... -DMODULE=... -DWORK=... -P check_module_resources.cmake
set(section ${WORK}/rsrc.bin)
execute_process(COMMAND ${OBJCOPY} -O binary --only-section=.rsrc ${MODULE} ${section}
  RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objcopy could not read the resource section of ${MODULE}: ${error}")
endif()
file(READ ${section} bytes HEX)
if(bytes STREQUAL "")
  message(FATAL_ERROR "${MODULE} has no resources")
endif()

function(expect_hex what hex)
  string(FIND "${bytes}" "${hex}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "missing from the resources: ${what}")
  else()
    message(STATUS "found: ${what}")
  endif()
endfunction()

function(expect_utf16 text)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  expect_hex("\"${text}\" (UTF-16)" "${hex}0000")
endfunction()

function(expect_ascii text)
  string(HEX "${text}" hex)
  expect_hex("\"${text}\"" "${hex}")
endfunction()

# VS_FIXEDFILEINFO: signature, structure version 1.0, file version 1.1.0.0,
# product version 1.1.0.0.
expect_hex("fixed file info 1.1.0.0 / 1.1.0.0" "bd04effe0000010001000100000000000100010000000000")
expect_utf16("OriginalFilename")
expect_utf16("VANTVerilune.api")
expect_utf16("FileVersion")
expect_utf16("ProductVersion")
expect_utf16("1.1.0.0")
expect_ascii("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>")
expect_ascii("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>")
